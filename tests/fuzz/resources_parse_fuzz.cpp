// Reads the resource index of arbitrary file contents. The first byte picks
// whether the index checksum is made right first, so that damaged indexes
// reach the checks behind it.
#include "platform/storage/ResourceContainer.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

// Works as a round trip: the input's tail becomes a file image, its index is parsed, each accepted
// record is read back, and a container rebuilt from those records must parse to the same list.
// Rejected input ends the run quietly, while a broken promise after acceptance calls abort so that
// the fuzzer reports it. This helper reads a little-endian value without a bounds check, so
// callers must first know that four bytes remain at the offset.
static uint32_t get32(const std::vector<char>& b, size_t at)
{
	const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
	return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}

static void fix_checksum(std::vector<char>& image)
{
	if (image.size() < kit::kResourceTrailerSize)
		return;
	size_t trailer = image.size() - kit::kResourceTrailerSize;
	uint64_t containerSize = get32(image, trailer + 16) | (uint64_t)get32(image, trailer + 20)
	                                                          << 32;
	// Must come before the subtraction below, which would wrap for a larger size. With a 100-byte
	// image and a container size of 60, the container starts at 40, and an index offset of 10
	// means image byte 50.
	if (containerSize > image.size())
		return;
	size_t start = image.size() - containerSize;
	uint64_t offset = start + (uint64_t)get32(image, trailer);
	uint64_t size = get32(image, trailer + 4);
	// The first test keeps the subtraction in the second from wrapping; adding offset and size is
	// avoided.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	std::vector<char> image(data + 1, data + size);
	if (data[0] & 1)
		fix_checksum(image);

	kit::ResourceReader read = [&image](uint64 offset, void* buffer, size_t length) {
		if (offset > image.size() || length > image.size() - offset)
			return false;
		if (length > 0)
			memcpy(buffer, image.data() + offset, length);
		return true;
	};
	kit::ResourceIndex index;
	if (kit::parse_resource_index(read, image.size(), index) != B_OK || !index.present)
		return 0;

	// Whatever was accepted lies inside the image and writes back the same.
	if (index.containerSize > image.size())
		abort();
	uint64 start = image.size() - index.containerSize;
	std::vector<std::vector<char>> contents;
	std::vector<kit::ResourceItem> items;
	for (const kit::ResourceRecord& record : index.records) {
		std::vector<char> bytes(record.size);
		// Record offsets count from the container's start, not from the image's.
		if (!read(start + record.offset, bytes.data(), bytes.size()))
			abort();
		contents.push_back(std::move(bytes));
	}
	for (size_t i = 0; i < index.records.size(); i++) {
		const kit::ResourceRecord& record = index.records[i];
		// Items are given addresses inside contents, so contents must outlive the build call.
		items.push_back(
		    {record.type, record.id, record.name, contents[i].data(), contents[i].size()});
	}
	std::vector<char> rebuilt;
	if (kit::build_resource_container(items, rebuilt) != B_OK)
		abort();
	kit::ResourceReader readRebuilt = [&rebuilt](uint64 offset, void* buffer, size_t length) {
		if (offset > rebuilt.size() || length > rebuilt.size() - offset)
			return false;
		if (length > 0)
			memcpy(buffer, rebuilt.data() + offset, length);
		return true;
	};
	kit::ResourceIndex again;
	if (kit::parse_resource_index(readRebuilt, rebuilt.size(), again) != B_OK || !again.present ||
	    again.records.size() != index.records.size())
		abort();
	// Order matters here, as records are compared by position; offsets and content bytes are not
	// compared.
	for (size_t i = 0; i < again.records.size(); i++) {
		if (again.records[i].type != index.records[i].type ||
		    again.records[i].id != index.records[i].id ||
		    again.records[i].name != index.records[i].name ||
		    again.records[i].size != index.records[i].size)
			abort();
	}
	return 0;
}
