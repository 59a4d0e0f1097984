// The platform's own resource data: a block of a 68-byte header, an index
// section, a 360-byte filler section, the data and an info table naming each
// resource. A resource file is "RS\0\0" followed by the block; an ELF file
// carries the block after its last section, aligned (8 for 64-bit files, the
// largest segment alignment but at least 32 for 32-bit ones). PowerPC resource
// files ("Joy!resf", big-endian) and executables ("Joy!peff") are read only.
// Files carrying our earlier container (see ResourceContainer.h) stay readable.
#ifndef VORN_STORAGE_RESOURCE_BLOCK_H
#define VORN_STORAGE_RESOURCE_BLOCK_H

#include "platform/storage/ResourceContainer.h"

namespace kit {

enum ResourceFileKind {
	kNoResourceFile,    // neither an executable nor a resource file
	kEmptyFile,         // no bytes yet: becomes a resource file
	kPlatformResources, // "RS\0\0" resource file
	kElfExecutable,     // ELF file, with or without a block
	kPowerPCResources,  // read only
	kOldContainer,      // our earlier container on a file that is not ELF
};

struct ResourceLayout {
	ResourceFileKind kind = kNoResourceFile;
	bool bigEndian = false;
	// Bytes of the file that are not resources and survive a rewrite.
	uint64 keep = 0;
	// Where a block is written after those bytes (ELF files: aligned).
	uint64 blockOffset = 0;
	// Offsets from the start of the file.
	std::vector<ResourceRecord> records;
};

// Finds and checks the resources of a file of fileSize bytes. B_BAD_DATA for
// any inconsistency; nothing read from the file is trusted before it is checked.
status_t read_resource_layout(const ResourceReader& read, uint64 fileSize, ResourceLayout& out);

// The block holding the items, in that order, laid out for the given byte order.
status_t build_resource_block(const std::vector<ResourceItem>& items, bool bigEndian,
                              std::vector<char>& out);

// The checksum of an info table's bytes before its end mark.
uint32 resource_table_checksum(const unsigned char* data, size_t length);

} // namespace kit

#endif
