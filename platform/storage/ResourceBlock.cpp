/*
 * Works out what kind of resource file a file is, reads its resource records and builds the bytes
 * of a new block. read_resource_layout tests for an earlier container and then the leading bytes,
 * and elf_layout or pef_layout computes where the block of an executable starts. That offset goes
 * to read_block, which checks the header, index and info table and turns them into records.
 * build_resource_block writes the format that read_block checks, so a change to one needs a
 * matching change to the other. The two share the filler pattern, the size constants and the table
 * checksum.
 */
#include "platform/storage/ResourceBlock.h"

#include <algorithm>
#include <set>
#include <string.h>
#include <utility>

namespace kit {

namespace {

const uint32 kBlockMagic = 0x444F1000;
const uint32 kHeaderSize = 0x44;
const uint32 kIndexFixedSize = 132;
const uint32 kIndexEntrySize = 12;
const uint32 kIndexGranule = 0x600;
const uint32 kFillerSize = 0x168;
const uint32 kMaxResources = 10000;
// Unused places in the index and the filler section hold these three words in rotation; pattern_at
// picks the one for a given offset.
const uint32 kPattern[3] = {0xFFFFFFFF, 0x000003E9, 0x00000000};
const uint64 kMaxAlignment = 10 * 1024 * 1024;
// Tables and headers are read into memory; no real file comes near this.
const uint64 kMaxTable = 64 * 1024 * 1024;

// Reads integers of either byte order from a buffer whose size is checked once.
class Bytes {
public:
	Bytes(const std::vector<unsigned char>& data, bool bigEndian) : fData(data), fBig(bigEndian) {}

	// The position is compared first so that the subtraction cannot wrap below zero.
	bool Has(uint64 at, uint64 length) const
	{
		return at <= fData.size() && length <= fData.size() - at;
	}

	uint32 U32(uint64 at) const { return (uint32)Get(at, 4); }
	uint16 U16(uint64 at) const { return (uint16)Get(at, 2); }
	uint64 U64(uint64 at) const { return Get(at, 8); }
	const unsigned char* At(uint64 at) const { return fData.data() + at; }

private:
	// Does no bounds check, so callers must know that the bytes exist, from a size check or from
	// Has. The bytes 12 34 read as a U16 give 0x1234 in big-endian order (shifts 8, 0) and 0x3412
	// in little-endian order (shifts 0, 8).
	uint64 Get(uint64 at, int size) const
	{
		uint64 value = 0;
		for (int i = 0; i < size; i++) {
			int shift = fBig ? 8 * (size - 1 - i) : 8 * i;
			value |= (uint64)fData[at + i] << shift;
		}
		return value;
	}

	// A reference, not a copy: the vector has to outlive the reader and keep its size.
	const std::vector<unsigned char>& fData;
	bool fBig;
};

// Fails for a range that leaves the file, a length above kMaxTable or a failed read. The limits
// are tested before the resize, so a damaged length cannot cause a huge allocation. A length of
// zero succeeds without calling the reader.
bool read_bytes(const ResourceReader& read, uint64 fileSize, uint64 offset, uint64 length,
                std::vector<unsigned char>& out)
{
	if (offset > fileSize || length > fileSize - offset || length > kMaxTable)
		return false;
	out.resize((size_t)length);
	return length == 0 || read(offset, out.data(), (size_t)length);
}

// Rounds the fixed part plus the entries up to whole granules. One resource needs 132 + 12 = 144
// bytes and gets 1536; 117 need exactly 1536; 118 need 1548 and get 3072. With count at most
// kMaxResources the sum stays far below the 32-bit limit.
uint32 index_section_size(uint32 count)
{
	uint32 raw = kIndexFixedSize + kIndexEntrySize * count;
	return (raw + kIndexGranule - 1) / kIndexGranule * kIndexGranule;
}

// The word depends on the distance from the block's start, not on where the filled area begins. At
// offset 200, the first index entry, 200 / 4 = 50 and 50 % 3 = 2, which gives 0.
uint32 pattern_at(uint64 blockOffset)
{
	return kPattern[(blockOffset / 4) % 3];
}

// Works for alignments that are not powers of two as well, but alignment must not be zero. 1001
// rounded to 8 gives 1008.
uint64 round_up(uint64 value, uint64 alignment)
{
	return (value + alignment - 1) / alignment * alignment;
}

// Where the resources of an ELF file go: after everything its headers
// describe, aligned as the platform aligns it.
status_t elf_layout(const ResourceReader& read, uint64 fileSize, ResourceLayout& out)
{
	std::vector<unsigned char> header;
	// A 32-bit header has 52 bytes, so a file shorter than 64 bytes can still be valid; the 64-bit
	// case is tested again once the class is known.
	if (!read_bytes(read, fileSize, 0, fileSize < 64 ? fileSize : 64, header) || header.size() < 52)
		return B_BAD_DATA;
	bool is64 = header[4] == 2;
	if ((header[4] != 1 && header[4] != 2) || (header[5] != 1 && header[5] != 2) || header[6] != 1)
		return B_BAD_DATA;
	if (is64 && header.size() < 64)
		return B_BAD_DATA;
	bool big = header[5] == 2;
	Bytes h(header, big);
	uint64 phoff = is64 ? h.U64(32) : h.U32(28);
	uint64 shoff = is64 ? h.U64(40) : h.U32(32);
	// From the header size field on, both classes have the same run of 16-bit fields, only at a
	// different start.
	uint64 base = is64 ? 52 : 40;
	uint64 ehsize = h.U16(base);
	uint64 phentsize = h.U16(base + 2), phnum = h.U16(base + 4);
	uint64 shentsize = h.U16(base + 6), shnum = h.U16(base + 8);

	// Grows to the furthest byte that the header, the tables, a segment or a section reaches.
	// Taking the maximum matters because these can lie in any order in the file.
	uint64 end = ehsize;
	uint64 alignment = is64 ? 8 : 32;
	if (phoff != 0 && phnum > 0) {
		// Entries may be larger than the standard size but not smaller, or the fields read below
		// would lie outside the table.
		if (phentsize < (is64 ? 56u : 32u))
			return B_BAD_DATA;
		std::vector<unsigned char> table;
		if (!read_bytes(read, fileSize, phoff, phnum * phentsize, table))
			return B_BAD_DATA;
		Bytes t(table, big);
		end = std::max(end, phoff + phnum * phentsize);
		for (uint64 i = 0; i < phnum; i++) {
			uint64 at = i * phentsize;
			// Type 0 marks an unused entry whose other fields mean nothing.
			if (t.U32(at) == 0)
				continue;
			uint64 offset = is64 ? t.U64(at + 8) : t.U32(at + 4);
			uint64 size = is64 ? t.U64(at + 32) : t.U32(at + 16);
			uint64 align = is64 ? t.U64(at + 48) : t.U32(at + 28);
			if (offset > fileSize || size > fileSize - offset)
				return B_BAD_DATA;
			end = std::max(end, offset + size);
			// Segment alignment counts for 32-bit files alone. With end at 5000 and a segment
			// aligned to 4096, a 32-bit file gets its block at 8192, while a 64-bit file gets it
			// at 5000, already a multiple of 8.
			if (!is64)
				alignment = std::max(alignment, align);
		}
	}
	if (shoff != 0) {
		if (shentsize < (is64 ? 64u : 40u))
			return B_BAD_DATA;
		std::vector<unsigned char> first;
		if (shnum == 0) {
			// More sections than the header holds: section 0 counts them.
			if (!read_bytes(read, fileSize, shoff, shentsize, first))
				return B_BAD_DATA;
			shnum = is64 ? Bytes(first, big).U64(32) : Bytes(first, big).U32(20);
		}
		// The count can come from a 64-bit field, so it is bounded by division before it is
		// multiplied. The test on shentsize above rules out a division by zero.
		if (shnum > kMaxTable / shentsize)
			return B_BAD_DATA;
		std::vector<unsigned char> table;
		if (!read_bytes(read, fileSize, shoff, shnum * shentsize, table))
			return B_BAD_DATA;
		Bytes t(table, big);
		end = std::max(end, shoff + shnum * shentsize);
		for (uint64 i = 0; i < shnum; i++) {
			uint64 at = i * shentsize;
			uint32 type = t.U32(at + 4);
			// Type 0 is an unused entry and type 8 (no bits) takes up no room in the file, so
			// their offsets and sizes must not move the end.
			if (type == 0 || type == 8)
				continue;
			uint64 offset = is64 ? t.U64(at + 24) : t.U32(at + 16);
			uint64 size = is64 ? t.U64(at + 32) : t.U32(at + 20);
			if (offset > fileSize || size > fileSize - offset)
				return B_BAD_DATA;
			end = std::max(end, offset + size);
		}
	}
	// The limit on alignment also bounds the padding a writer has to put before the block. The
	// test on end catches a header size larger than the file.
	if (alignment > kMaxAlignment || end > fileSize)
		return B_BAD_DATA;
	// The result is filled in after the last check, so on failure out still holds what the caller
	// put there; read_resource_layout relies on this for damaged ELF files. blockOffset may lie
	// past the end of the file when there is no block yet.
	out.kind = kElfExecutable;
	out.bigEndian = big;
	out.keep = end;
	out.blockOffset = round_up(end, alignment);
	return B_OK;
}

// The block of a PowerPC executable follows its sections, unaligned.
status_t pef_layout(const ResourceReader& read, uint64 fileSize, ResourceLayout& out)
{
	std::vector<unsigned char> header;
	if (!read_bytes(read, fileSize, 0, 40, header))
		return B_BAD_DATA;
	Bytes h(header, true);
	uint64 count = h.U16(32);
	std::vector<unsigned char> sections;
	if (!read_bytes(read, fileSize, 40, count * 28, sections))
		return B_BAD_DATA;
	Bytes s(sections, true);
	// The section headers follow the 40-byte file header, 28 bytes each: with 3 sections they end
	// at 124.
	uint64 end = 40 + count * 28;
	// Offset and size are added as 64-bit numbers, since two 32-bit values could wrap.
	for (uint64 i = 0; i < count; i++)
		end = std::max(end, (uint64)s.U32(i * 28 + 20) + s.U32(i * 28 + 16));
	// Sections past the end of the file: not a whole executable.
	if (end > fileSize)
		return B_BAD_DATA;
	out.kind = kPowerPCResources;
	out.bigEndian = true;
	out.keep = end;
	out.blockOffset = end;
	return B_OK;
}

// Whether a block starts at rb (in either byte order). Other bytes after an
// executable are not resources: writing resources replaces them.
bool has_block(const ResourceReader& read, uint64 fileSize, uint64 rb)
{
	// With fewer than four bytes left the read fails, which counts as no block rather than as an
	// error.
	std::vector<unsigned char> magic;
	if (!read_bytes(read, fileSize, rb, 4, magic))
		return false;
	return Bytes(magic, false).U32(0) == kBlockMagic || Bytes(magic, true).U32(0) == kBlockMagic;
}

// Eight bytes of 0xFF end a run of one type. A resource of type 0xFFFFFFFF with id -1 would look
// the same, which is why resource_key_allowed refuses it.
bool is_separator(const Bytes& t, uint64 at)
{
	return t.Has(at, 8) && t.U32(at) == 0xFFFFFFFF && t.U32(at + 4) == 0xFFFFFFFF;
}

// Reads the block at rb; the records get offsets from the file's start.
status_t read_block(const ResourceReader& read, uint64 fileSize, uint64 rb, bool bigEndian,
                    std::vector<ResourceRecord>& records)
{
	std::vector<unsigned char> header;
	if (!read_bytes(read, fileSize, rb, kHeaderSize, header))
		return B_BAD_DATA;
	uint32 magic = Bytes(header, bigEndian).U32(0);
	if (magic != kBlockMagic) {
		// A swapped magic means the other byte order.
		bigEndian = !bigEndian;
		if (Bytes(header, bigEndian).U32(0) != kBlockMagic)
			return B_BAD_DATA;
	}
	Bytes h(header, bigEndian);
	uint32 count = h.U32(4);
	uint32 adminSize = h.U32(12);
	// The lower limit on adminSize keeps the subtraction below from wrapping, and the remainder
	// test requires whole granules.
	if (count > kMaxResources || h.U32(8) != kHeaderSize ||
	    adminSize < kHeaderSize + kIndexGranule || (adminSize - kHeaderSize) % kIndexGranule != 0)
		return B_BAD_DATA;
	uint32 indexSize = adminSize - kHeaderSize;

	std::vector<unsigned char> index;
	if (!read_bytes(read, fileSize, rb + kHeaderSize, indexSize, index))
		return B_BAD_DATA;
	Bytes x(index, bigEndian);
	// The index section repeats sizes from the header; both copies have to agree.
	if (x.U32(0) != kHeaderSize || x.U32(4) != indexSize || x.U32(12) != adminSize ||
	    x.U32(16) != kFillerSize)
		return B_BAD_DATA;
	// Both this offset and those in the entries count from the block's start, so rb is added
	// before reading.
	uint64 tableOffset = x.U32(120), tableSize = x.U32(124);

	// Entries run until one equals the filler pattern at its place.
	struct Entry {
		uint64 offset, size;
	};
	std::vector<Entry> entries;
	// When the entries fill the section exactly, as 117 do, no filler follows and the loop ends at
	// indexSize.
	for (uint64 at = kIndexFixedSize; at + kIndexEntrySize <= indexSize; at += kIndexEntrySize) {
		uint64 blockAt = kHeaderSize + at;
		// Entries are as long as the pattern, so the filler looks the same at each place: 0,
		// 0xFFFFFFFF, 0x3E9. As an entry that would be offset 0 with size 0xFFFFFFFF, which a real
		// resource does not have.
		if (x.U32(at) == pattern_at(blockAt) && x.U32(at + 4) == pattern_at(blockAt + 4) &&
		    x.U32(at + 8) == pattern_at(blockAt + 8))
			break;
		uint64 offset = x.U32(at), size = x.U32(at + 4);
		bool fits = rb + offset <= fileSize && size <= fileSize - rb - offset;
		// An entry outside the file is an error among the first count entries; beyond them it
		// simply ends the list.
		if (!fits) {
			if (entries.size() < count)
				return B_BAD_DATA;
			break;
		}
		entries.push_back({rb + offset, size});
		if (entries.size() > kMaxResources)
			return B_BAD_DATA;
	}

	std::vector<unsigned char> table;
	// At least eight bytes are needed for the two trailing words read below, or the subtractions
	// from tableSize would wrap.
	if (tableSize < 8 || !read_bytes(read, fileSize, rb + tableOffset, tableSize, table))
		return B_BAD_DATA;
	Bytes t(table, bigEndian);
	// Without a final zero word the table has no end mark and no checksum.
	uint64 end = tableSize;
	if (t.U32(tableSize - 4) == 0) {
		end = tableSize - 8;
		uint32 expected = t.U32(end);
		if (resource_table_checksum(table.data(), (size_t)end) != expected)
			return B_BAD_DATA;
	}

	// named holds the entry numbers already used: two infos for one entry are an error. seen holds
	// type and id: of a repeated pair the first is kept and later ones are skipped.
	std::set<uint64> named;
	std::set<std::pair<type_code, int32>> seen;
	uint64 at = 0;
	while (at < end) {
		if (is_separator(t, at)) {
			at += 8;
			continue;
		}
		// Bytes too few for a type and one info end the table.
		if (end - at < 14)
			break;
		type_code type = t.U32(at);
		at += 4;
		while (true) {
			// After a type, or after an info with no separator behind it, another complete info
			// has to follow.
			if (at + 10 > end)
				return B_BAD_DATA;
			int32 id = (int32)t.U32(at);
			int32 number = (int32)t.U32(at + 4);
			uint64 nameSize = t.U16(at + 8);
			at += 10;
			if (at + nameSize > end)
				return B_BAD_DATA;
			std::string name(reinterpret_cast<const char*>(t.At(at)), (size_t)nameSize);
			// The stored name includes its final NUL, which is cut off here together with anything
			// after it.
			size_t nul = name.find('\0');
			if (nul != std::string::npos)
				name.erase(nul);
			at += nameSize;
			// Numbers count from 1. An info whose number matches no entry is skipped without an
			// error, and an entry that no info names gives no record.
			if (number >= 1 && (uint64)number <= entries.size()) {
				if (!named.insert((uint64)number).second)
					return B_BAD_DATA;
				if (seen.insert({type, id}).second) {
					const Entry& entry = entries[number - 1];
					ResourceRecord record;
					record.type = type;
					record.id = id;
					// Longer names are cut so that check_resource_items accepts the record when
					// the resources are written again.
					record.name = name.substr(0, kResourceNameMax);
					record.offset = entry.offset;
					record.size = entry.size;
					records.push_back(std::move(record));
				}
			}
			if (at >= end)
				break;
			if (is_separator(t, at)) {
				at += 8;
				break;
			}
		}
	}
	return B_OK;
}

// Appends numbers in the chosen byte order to a vector it does not own; Set32 goes back to
// overwrite four bytes written earlier.
class Writer {
public:
	Writer(std::vector<char>& out, bool bigEndian) : fOut(out), fBig(bigEndian) {}

	void U32(uint32 value) { Put(value, 4); }
	void U16(uint16 value) { Put(value, 2); }
	void Raw(const void* data, size_t length)
	{
		const char* bytes = static_cast<const char*>(data);
		fOut.insert(fOut.end(), bytes, bytes + length);
	}
	// Pattern words up to the block offset end (the block starts at start).
	void Fill(size_t start, size_t end)
	{
		// Whole words are written, so the output must be a multiple of four bytes long or it would
		// run past end. Nothing happens when end is already reached.
		while (fOut.size() - start < end)
			U32(pattern_at(fOut.size() - start));
	}
	void Set32(size_t at, uint32 value)
	{
		for (int i = 0; i < 4; i++)
			fOut[at + i] = (char)(value >> (fBig ? 8 * (3 - i) : 8 * i));
	}

private:
	void Put(uint64 value, int size)
	{
		for (int i = 0; i < size; i++)
			fOut.push_back((char)(value >> (fBig ? 8 * (size - 1 - i) : 8 * i)));
	}

	std::vector<char>& fOut;
	bool fBig;
};

} // namespace

// Adds up big-endian words, wrapping at 32 bits, whatever the byte order of the file. One to three
// leftover bytes form a last smaller number: 00 00 00 01 02 03 gives 1 + 0x0203 = 0x0204.
uint32 resource_table_checksum(const unsigned char* data, size_t length)
{
	uint32 sum = 0;
	size_t i = 0;
	for (; i + 4 <= length; i += 4)
		sum += (uint32)data[i] << 24 | (uint32)data[i + 1] << 16 | (uint32)data[i + 2] << 8 |
		       data[i + 3];
	uint32 rest = 0;
	for (; i < length; i++)
		rest = rest << 8 | data[i];
	return sum + rest;
}

status_t read_resource_layout(const ResourceReader& read, uint64 fileSize, ResourceLayout& out)
{
	out = ResourceLayout();
	if (fileSize == 0) {
		out.kind = kEmptyFile;
		return B_OK;
	}
	// The buffer starts as zeros, so a two-byte file "RS" would compare equal to "RS\0\0"; the
	// size tests before each comparison prevent that.
	unsigned char magic[8] = {};
	if (!read(0, magic, fileSize < 8 ? (size_t)fileSize : 8))
		return B_IO_ERROR;

	// Our earlier container at the end of the file comes first.
	ResourceIndex old;
	status_t status = parse_resource_index(read, fileSize, old);
	if (status != B_OK)
		return status;
	// The literal is split because "\x7fE" would take the E as another hex digit.
	bool elf = fileSize >= 4 && memcmp(magic,
	                                   "\x7f"
	                                   "ELF",
	                                   4) == 0;
	if (old.present) {
		ResourceLayout layout;
		if (old.containerSize == fileSize) {
			// A whole resource file, whatever its first bytes look like:
			// rewritten in the platform's form.
			layout.kind = kPlatformResources;
		} else if (elf) {
			// The container is left out of the size, so keep and blockOffset describe the program
			// alone and a rewrite replaces the container with a platform block.
			status = elf_layout(read, fileSize - old.containerSize, layout);
			if (status != B_OK)
				return status;
		} else {
			layout.kind = kOldContainer;
			layout.keep = layout.blockOffset = fileSize - old.containerSize;
		}
		// The old records count from the container's start, while a layout counts from the start
		// of the file.
		uint64 start = fileSize - old.containerSize;
		for (ResourceRecord& record : old.records) {
			record.offset += start;
			layout.records.push_back(std::move(record));
		}
		out = std::move(layout);
		return B_OK;
	}

	if (fileSize >= 4 && memcmp(magic, "RS\0\0", 4) == 0) {
		out.kind = kPlatformResources;
		out.blockOffset = 4;
		return read_block(read, fileSize, 4, false, out.records);
	}
	if (fileSize >= 8 && memcmp(magic, "Joy!resf", 8) == 0) {
		out.kind = kPowerPCResources;
		out.bigEndian = true;
		out.blockOffset = 40;
		return read_block(read, fileSize, 40, true, out.records);
	}
	if (fileSize >= 8 && memcmp(magic, "Joy!peff", 8) == 0) {
		status = pef_layout(read, fileSize, out);
		// A file that ends with its last section has no resources, which is not an error.
		if (status != B_OK || out.blockOffset >= fileSize)
			return status;
		return read_block(read, fileSize, out.blockOffset, true, out.records);
	}
	if (elf) {
		// Should the headers be damaged, a rewrite still keeps every byte.
		out.kind = kElfExecutable;
		out.keep = out.blockOffset = fileSize;
		status = elf_layout(read, fileSize, out);
		// Other bytes after the program give B_OK with no records.
		if (status != B_OK || !has_block(read, fileSize, out.blockOffset))
			return status;
		status = read_block(read, fileSize, out.blockOffset, out.bigEndian, out.records);
		// read_block can fail after adding some records. They are dropped, but kind, keep and
		// blockOffset stay, so a caller that clobbers can still replace the damaged block.
		if (status != B_OK)
			out.records.clear();
		return status;
	}
	// An unknown file is B_OK with kind kNoResourceFile; the caller decides whether to accept it.
	return B_OK;
}

status_t build_resource_block(const std::vector<ResourceItem>& items, bool bigEndian,
                              std::vector<char>& out)
{
	out.clear();
	if (items.size() > kMaxResources)
		return B_BAD_VALUE;
	uint64 dataSize = 0;
	status_t status = check_resource_items(items, &dataSize);
	if (status != B_OK)
		return status;
	uint32 count = (uint32)items.size();
	uint32 indexSize = index_section_size(count);
	// For one resource the data starts at 68 + 1536 + 360 = 1964.
	uint64 dataOffset = kHeaderSize + indexSize + kFillerSize;
	// Offsets are stored in 32 bits. The kMaxTable bytes held back leave room for the info table,
	// which needs at most 278 bytes per resource, or 2780000 for 10000.
	if (dataOffset + dataSize > 0xffffffffu - kMaxTable)
		return B_FILE_TOO_LARGE;

	Writer w(out, bigEndian);
	w.U32(kBlockMagic);
	w.U32(count);
	w.U32(kHeaderSize);
	w.U32(kHeaderSize + indexSize);
	// Four words and these thirteen make up the 68 bytes of the header.
	for (int i = 0; i < 13; i++)
		w.U32(0);

	w.U32(kHeaderSize);
	w.U32(indexSize);
	w.Fill(0, kHeaderSize + 12);
	w.U32(kHeaderSize + indexSize);
	w.U32(kFillerSize);
	w.Fill(0, kHeaderSize + 120);
	// The table's place and size are not known yet; the two zeros are overwritten at the end.
	size_t tableFields = out.size();
	w.U32(0);
	w.U32(0);
	w.Fill(0, kHeaderSize + kIndexFixedSize);
	// Has to advance in the same order and by the same sizes as the loop that writes the data.
	uint64 offset = dataOffset;
	for (const ResourceItem& item : items) {
		w.U32((uint32)offset);
		w.U32((uint32)item.size);
		w.U32(0);
		offset += item.size;
	}
	// Fills the unused rest of the index and the whole filler section in one go, as the pattern
	// runs on across both.
	w.Fill(0, kHeaderSize + indexSize + kFillerSize);
	for (const ResourceItem& item : items)
		w.Raw(item.data, item.size);

	// One block per run of the same type, then the end mark with the checksum.
	size_t tableStart = out.size();
	for (size_t i = 0; i < items.size(); i++) {
		if (i == 0 || items[i].type != items[i - 1].type) {
			if (i > 0) {
				w.U32(0xFFFFFFFF);
				w.U32(0xFFFFFFFF);
			}
			w.U32(items[i].type);
		}
		w.U32((uint32)items[i].id);
		// The 1-based position of the entry in the index, as read_block expects.
		w.U32((uint32)(i + 1));
		if (items[i].name.empty()) {
			w.U16(0);
		} else {
			// The size counts the final NUL: "abc" is stored as 4. An empty name has size 0 and no
			// NUL.
			w.U16((uint16)(items[i].name.size() + 1));
			w.Raw(items[i].name.c_str(), items[i].name.size() + 1);
		}
	}
	w.U32(0xFFFFFFFF);
	w.U32(0xFFFFFFFF);
	// Covers the table with its last separator, but not the checksum itself or the zero word that
	// marks its presence.
	uint32 checksum = resource_table_checksum(
	    reinterpret_cast<const unsigned char*>(out.data()) + tableStart, out.size() - tableStart);
	w.U32(checksum);
	w.U32(0);
	w.Set32(tableFields, (uint32)(tableStart));
	w.Set32(tableFields + 4, (uint32)(out.size() - tableStart));
	return B_OK;
}

} // namespace kit
