// Reads the resources of arbitrary file contents in every form the kit
// knows (resource files, blocks after ELF files, PowerPC files, our earlier
// container), and writes what it accepted back in both forms. The first
// byte's two low bits pick whether a resource file's table checksum and our
// container's index checksum are made right first, so that damaged tables
// reach the checks behind them.
#include "platform/storage/ResourceBlock.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

static uint32_t get32(const std::vector<char>& b, size_t at)
{
	const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
	return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}

static void fix_checksum(std::vector<char>& image)
{
	const size_t index = 4 + 0x44;
	if (image.size() < index + 128 || memcmp(image.data(), "RS\0\0", 4) != 0)
		return;
	uint64_t offset = 4 + (uint64_t)get32(image, index + 120);
	uint64_t size = get32(image, index + 124);
	if (size < 8 || offset > image.size() || size > image.size() - offset)
		return;
	uint32_t sum = kit::resource_table_checksum(
	    reinterpret_cast<const unsigned char*>(image.data()) + offset, size - 8);
	for (int i = 0; i < 4; i++)
		image[offset + size - 8 + i] = (char)(sum >> (8 * i));
}

// Our earlier container's index checksum (FNV-1a of the index).
static void fix_old_checksum(std::vector<char>& image)
{
	if (image.size() < kit::kResourceTrailerSize)
		return;
	size_t trailer = image.size() - kit::kResourceTrailerSize;
	uint64_t containerSize = get32(image, trailer + 16) | (uint64_t)get32(image, trailer + 20)
	                                                          << 32;
	if (containerSize > image.size())
		return;
	size_t start = image.size() - containerSize;
	uint64_t offset = start + (uint64_t)get32(image, trailer);
	uint64_t size = get32(image, trailer + 4);
	if (offset > image.size() || size > image.size() - offset)
		return;
	uint32_t hash = 2166136261u;
	for (uint64_t i = 0; i < size; i++) {
		hash ^= (unsigned char)image[offset + i];
		hash *= 16777619u;
	}
	for (int i = 0; i < 4; i++)
		image[trailer + 12 + i] = (char)(hash >> (8 * i));
}

static kit::ResourceReader reader_of(const std::vector<char>& image)
{
	return [&image](uint64 offset, void* buffer, size_t length) {
		if (offset > image.size() || length > image.size() - offset)
			return false;
		if (length > 0)
			memcpy(buffer, image.data() + offset, length);
		return true;
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	std::vector<char> image(data + 1, data + size);
	if (data[0] & 1)
		fix_checksum(image);
	if (data[0] & 2)
		fix_old_checksum(image);

	kit::ResourceLayout layout;
	if (kit::read_resource_layout(reader_of(image), image.size(), layout) != B_OK)
		return 0;

	// Whatever was accepted lies inside the image and writes back the same.
	if (layout.keep > image.size())
		abort();
	std::vector<std::vector<char>> contents;
	for (const kit::ResourceRecord& record : layout.records) {
		std::vector<char> bytes(record.size);
		if (!reader_of(image)(record.offset, bytes.data(), bytes.size()))
			abort();
		contents.push_back(std::move(bytes));
	}
	std::vector<kit::ResourceItem> items;
	for (size_t i = 0; i < layout.records.size(); i++) {
		const kit::ResourceRecord& record = layout.records[i];
		items.push_back(
		    {record.type, record.id, record.name, contents[i].data(), contents[i].size()});
	}
	// Both writers: the platform's block in a resource file, our earlier container.
	for (int form = 0; form < 2; form++) {
		std::vector<char> rebuilt;
		if (form == 0) {
			std::vector<char> block;
			if (kit::build_resource_block(items, false, block) != B_OK)
				abort();
			rebuilt.resize(4 + block.size());
			memcpy(rebuilt.data(), "RS\0\0", 4);
			memcpy(rebuilt.data() + 4, block.data(), block.size());
		} else if (kit::build_resource_container(items, rebuilt) != B_OK) {
			abort();
		}
		kit::ResourceLayout again;
		if (kit::read_resource_layout(reader_of(rebuilt), rebuilt.size(), again) != B_OK ||
		    again.records.size() != layout.records.size())
			abort();
		for (size_t i = 0; i < again.records.size(); i++) {
			if (again.records[i].type != layout.records[i].type ||
			    again.records[i].id != layout.records[i].id ||
			    again.records[i].name != layout.records[i].name ||
			    again.records[i].size != layout.records[i].size)
				abort();
		}
	}
	return 0;
}
