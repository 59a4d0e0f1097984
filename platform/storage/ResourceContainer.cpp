/*
 * Reads and writes containers at the end of a file, and holds the checks on resources that the
 * block writer uses too. parse_resource_index works backwards: the last 32 bytes give the place of
 * the index, whose checksum is tested before its records are decoded. build_resource_container
 * writes data, index and trailer in that order, so that each part can refer to the sizes of those
 * before it. Both directions have to agree on field order, offsets and checksum.
 */
#include "platform/storage/ResourceContainer.h"

#include <set>
#include <string.h>
#include <utility>

namespace kit {

namespace {

const char kMagic[4] = {'V', 'R', 'S', 'C'};
const uint32 kVersion = 1;
// Four 32-bit fields and the 16-bit name length: 4 * 4 + 2 = 18.
const size_t kRecordFixedSize = 18;
// The index is read into memory; no real container comes near this.
const uint64 kIndexMax = 64 * 1024 * 1024;

uint32 get32(const unsigned char* p)
{
	return (uint32)p[0] | (uint32)p[1] << 8 | (uint32)p[2] << 16 | (uint32)p[3] << 24;
}

uint64 get64(const unsigned char* p)
{
	return (uint64)get32(p) | (uint64)get32(p + 4) << 32;
}

void put16(std::vector<char>& out, uint16 value)
{
	out.push_back((char)(value & 0xff));
	out.push_back((char)(value >> 8));
}

void put32(std::vector<char>& out, uint32 value)
{
	for (int i = 0; i < 4; i++)
		out.push_back((char)((value >> (8 * i)) & 0xff));
}

void put64(std::vector<char>& out, uint64 value)
{
	put32(out, (uint32)value);
	put32(out, (uint32)(value >> 32));
}

uint32 fnv1a(const unsigned char* data, size_t length)
{
	uint32 hash = 2166136261u;
	for (size_t i = 0; i < length; i++) {
		hash ^= data[i];
		hash *= 16777619u;
	}
	return hash;
}

} // namespace

status_t parse_resource_index(const ResourceReader& read, uint64 fileSize, ResourceIndex& out)
{
	out = ResourceIndex();
	if (fileSize < kResourceTrailerSize)
		return B_OK;
	unsigned char trailer[kResourceTrailerSize];
	if (!read(fileSize - kResourceTrailerSize, trailer, sizeof(trailer)))
		return B_IO_ERROR;
	// Without the mark the file just has no container. Once the mark is there, an inconsistency is
	// an error and not treated as absence.
	if (memcmp(trailer + 28, kMagic, 4) != 0)
		return B_OK;

	uint32 indexOffset = get32(trailer);
	uint32 indexSize = get32(trailer + 4);
	uint32 count = get32(trailer + 8);
	uint32 checksum = get32(trailer + 12);
	uint64 containerSize = get64(trailer + 16);
	uint32 version = get32(trailer + 24);
	if (version != kVersion)
		return B_BAD_DATA;
	if (containerSize < kResourceTrailerSize || containerSize > fileSize)
		return B_BAD_DATA;
	// Added as 64-bit numbers so the sum cannot wrap. 100 bytes of data and one record with a
	// 5-byte name give an index of 23 bytes and a container of 155: 100 + 23 = 155 - 32.
	if ((uint64)indexOffset + indexSize != containerSize - kResourceTrailerSize)
		return B_BAD_DATA;
	// Bounds the two allocations below; a record takes at least kRecordFixedSize bytes, so a
	// larger count cannot be right.
	if (indexSize > kIndexMax || count > indexSize / kRecordFixedSize)
		return B_BAD_DATA;

	uint64 start = fileSize - containerSize;
	std::vector<unsigned char> index(indexSize);
	if (indexSize > 0 && !read(start + indexOffset, index.data(), indexSize))
		return B_IO_ERROR;
	if (fnv1a(index.data(), index.size()) != checksum)
		return B_BAD_DATA;

	std::vector<ResourceRecord> records;
	records.reserve(count);
	std::set<std::pair<type_code, int32>> seen;
	size_t position = 0;
	for (uint32 i = 0; i < count; i++) {
		// position never passes the end of the index, so the subtraction cannot wrap.
		if (index.size() - position < kRecordFixedSize)
			return B_BAD_DATA;
		const unsigned char* p = index.data() + position;
		ResourceRecord record;
		record.type = get32(p);
		record.id = (int32)get32(p + 4);
		record.offset = get32(p + 8);
		record.size = get32(p + 12);
		size_t nameLength = (size_t)p[16] | (size_t)p[17] << 8;
		position += kRecordFixedSize;
		if (nameLength > kResourceNameMax || index.size() - position < nameLength)
			return B_BAD_DATA;
		record.name.assign(reinterpret_cast<const char*>(index.data() + position), nameLength);
		// A NUL inside would cut the name short wherever it is used as a C string.
		if (memchr(record.name.data(), '\0', nameLength) != NULL)
			return B_BAD_DATA;
		position += nameLength;
		// The data ends where the index starts. An empty resource may sit exactly at that end.
		if (record.offset > indexOffset || record.size > indexOffset - record.offset)
			return B_BAD_DATA;
		if (!resource_key_allowed(record.type, record.id) ||
		    !seen.insert({record.type, record.id}).second)
			return B_BAD_DATA;
		records.push_back(std::move(record));
	}
	// Bytes left over mean that the count or a name length is wrong.
	if (position != index.size())
		return B_BAD_DATA;

	// out is filled in after the last check; on failure it stays as reset at the start, with
	// present false.
	out.present = true;
	out.containerSize = containerSize;
	out.records = std::move(records);
	return B_OK;
}

bool resource_key_allowed(type_code type, int32 id)
{
	return type != 0xFFFFFFFF || id != -1;
}

status_t check_resource_items(const std::vector<ResourceItem>& items, uint64* dataSize)
{
	std::set<std::pair<type_code, int32>> seen;
	*dataSize = 0;
	for (const ResourceItem& item : items) {
		// NULL data is accepted for an empty resource alone.
		if (item.name.size() > kResourceNameMax || (item.data == NULL && item.size > 0) ||
		    !resource_key_allowed(item.type, item.id))
			return B_BAD_VALUE;
		if (!seen.insert({item.type, item.id}).second)
			return B_BAD_VALUE;
		*dataSize += item.size;
	}
	return B_OK;
}

status_t build_resource_container(const std::vector<ResourceItem>& items, std::vector<char>& out)
{
	out.clear();
	uint64 dataSize = 0;
	status_t status = check_resource_items(items, &dataSize);
	if (status != B_OK)
		return status;
	// Keeps kIndexMax bytes free, so that the offsets of data and index fit in 32 bits.
	if (dataSize > 0xffffffffu - kIndexMax)
		return B_FILE_TOO_LARGE;

	// The 16 bytes per name are an estimate; longer names just make the vector grow.
	out.reserve(dataSize + items.size() * (kRecordFixedSize + 16) + kResourceTrailerSize);
	for (const ResourceItem& item : items) {
		const char* bytes = static_cast<const char*>(item.data);
		out.insert(out.end(), bytes, bytes + item.size);
	}
	uint32 indexOffset = (uint32)out.size();
	// Repeats the order of the loop above, so that each offset matches where the bytes went.
	uint64 offset = 0;
	for (const ResourceItem& item : items) {
		put32(out, item.type);
		put32(out, (uint32)item.id);
		put32(out, (uint32)offset);
		put32(out, (uint32)item.size);
		put16(out, (uint16)item.name.size());
		out.insert(out.end(), item.name.begin(), item.name.end());
		offset += item.size;
	}
	uint64 indexSize = out.size() - indexOffset;
	if (indexSize > kIndexMax)
		return B_FILE_TOO_LARGE;
	// Computed before the trailer is appended, while the index is still the last thing in out.
	uint32 checksum =
	    fnv1a(reinterpret_cast<const unsigned char*>(out.data()) + indexOffset, indexSize);
	put32(out, indexOffset);
	put32(out, (uint32)indexSize);
	put32(out, (uint32)items.size());
	put32(out, checksum);
	put64(out, (uint64)indexOffset + indexSize + kResourceTrailerSize);
	put32(out, kVersion);
	out.insert(out.end(), kMagic, kMagic + 4);
	return B_OK;
}

} // namespace kit
