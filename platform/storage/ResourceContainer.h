// The byte layout of resources kept at the end of a file.
//
// A container is appended after the end of an executable, or forms a whole
// resource file. All numbers are little-endian.
//
//   data     the bytes of every resource, one after another
//   index    one record per resource:
//              uint32 type, int32 id, uint32 offset (from the container's
//              start), uint32 size, uint16 name length, the name's bytes
//   trailer  the last 32 bytes of the file:
//              uint32 index offset (from the container's start)
//              uint32 index size
//              uint32 record count
//              uint32 checksum (FNV-1a, 32 bits, of the index bytes)
//              uint64 container size (data, index and trailer)
//              uint32 version (1)
//              "VRSC"
//
// The container starts container-size bytes before the end of the file. A
// file whose last four bytes are not "VRSC" has no resources. The index
// follows the data directly and ends where the trailer starts; every
// resource lies within the data; names have at most 255 bytes; a type and
// id appear once.
#ifndef VORN_STORAGE_RESOURCE_CONTAINER_H
#define VORN_STORAGE_RESOURCE_CONTAINER_H

#include <SupportDefs.h>

#include <functional>
#include <string>
#include <vector>

namespace kit {

const size_t kResourceTrailerSize = 32;
const size_t kResourceNameMax = 255;

struct ResourceRecord {
	type_code type = 0;
	int32 id = 0;
	std::string name;
	// Where the bytes are, from the container's start.
	uint64 offset = 0;
	uint64 size = 0;
};

struct ResourceIndex {
	bool present = false;
	// Bytes from the container's start to the end of the file.
	uint64 containerSize = 0;
	std::vector<ResourceRecord> records;
};

// Reads length bytes at an offset of the file; false when it cannot.
typedef std::function<bool(uint64 offset, void* buffer, size_t length)> ResourceReader;

// Reads the index of the container at the end of a file of fileSize bytes.
// B_OK with present false when there is none; B_BAD_DATA for any
// inconsistency (nothing is trusted before it is checked).
status_t parse_resource_index(const ResourceReader& read, uint64 fileSize, ResourceIndex& out);

struct ResourceItem {
	type_code type;
	int32 id;
	std::string name;
	const void* data;
	size_t size;
};

// Whether a resource of that type and id can be kept: in the platform's
// resource table type 0xFFFFFFFF with id -1 reads as the table's separator.
bool resource_key_allowed(type_code type, int32 id);

// Checks that the items can be written (names not too long, data present,
// each type and id once, keys allowed) and adds up their sizes.
status_t check_resource_items(const std::vector<ResourceItem>& items, uint64* dataSize);

// The container holding the given resources, in that order.
status_t build_resource_container(const std::vector<ResourceItem>& items, std::vector<char>& out);

} // namespace kit

#endif
