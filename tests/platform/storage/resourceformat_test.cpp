/*
 * Checks the resource file format byte by byte: files are written through BResources and their raw
 * contents compared with fixed offsets and values, or raw bytes are built or damaged by hand and
 * then opened through BResources. Offsets stored in a block count from the block's start, called
 * RB, which is 4 in a plain resource file and an aligned position after the program in an
 * executable. The small helpers read and patch little-endian words and recompute the table's
 * checksum, and the fixture's methods write, load and open files in the test folder.
 */
#include <File.h>
#include <Resources.h>

#include "StorageTestSupport.h"
#include "platform/storage/ResourceBlock.h"

#include <string.h>
#include <vector>

// The bytes that BResources writes and reads, checked against the
// platform's layout: resource files ("RS\0\0" + block), blocks after ELF
// files, and the tolerances of the platform's reader.
namespace {

// The bytes 00 10 4F 44 give 0x444F1000. The top byte is cast before its shift because 0x80 or
// more shifted by 24 does not fit a signed int. The four bytes from at must lie inside b.
uint32 le32(const std::string& b, size_t at)
{
	const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
	return p[0] | p[1] << 8 | p[2] << 16 | (uint32)p[3] << 24;
}

uint16 le16(const std::string& b, size_t at)
{
	const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
	return (uint16)(p[0] | p[1] << 8);
}

void put_le32(std::string& b, size_t at, uint32 value)
{
	for (int i = 0; i < 4; i++)
		b[at + i] = (char)(value >> (8 * i));
}

// Big-endian groups of four bytes, a short last group as a smaller number.
uint32 checksum(const std::string& b, size_t at, size_t length)
{
	// Sums wrap at 32 bits. The six bytes 01 02 03 04 05 06 give 0x01020304 + 0x0506 = 0x0102080A.
	uint32 sum = 0;
	size_t i = 0;
	for (; i + 4 <= length; i += 4) {
		const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data()) + at + i;
		sum += (uint32)p[0] << 24 | (uint32)p[1] << 16 | (uint32)p[2] << 8 | p[3];
	}
	uint32 rest = 0;
	for (; i < length; i++)
		rest = rest << 8 | (unsigned char)b[at + i];
	return sum + rest;
}

// Offsets of a resource file's parts (RB = 4).
const size_t kRB = 4;
const size_t kIndex = kRB + 0x44;
// The stored offset counts from RB, so RB is added to get a file position: 0x7AC becomes 0x7B0 in
// an empty file.
size_t table_offset(const std::string& b)
{
	return kRB + le32(b, kIndex + 120);
}
size_t table_size(const std::string& b)
{
	return le32(b, kIndex + 124);
}

// The table's last eight bytes are the checksum and the end mark, and the sum covers what precedes
// them. Call this after changing the table, so that a refusal comes from the change and not from a
// stale checksum.
void fix_checksum(std::string& b)
{
	size_t start = table_offset(b), size = table_size(b);
	put_le32(b, start + size - 8, checksum(b, start, size - 8));
}

} // namespace

class ResourceFormatTest : public TempFolderTest {
protected:
	void Write(const std::string& file, const std::vector<kit::ResourceItem>& items)
	{
		// Opened without erasing, so resources already in the file stay and the new items are
		// added to them.
		BFile f(Path(file).c_str(), B_READ_WRITE | B_CREATE_FILE);
		BResources resources(&f);
		ASSERT_EQ(resources.InitCheck(), B_OK);
		for (const kit::ResourceItem& item : items)
			ASSERT_EQ(resources.AddResource(item.type, item.id, item.data, item.size,
			                                item.name.empty() ? NULL : item.name.c_str()),
			          B_OK);
		ASSERT_EQ(resources.Sync(), B_OK);
	}

	std::string Load(const std::string& file, type_code type, int32 id, std::string* name = NULL)
	{
		BFile f(Path(file).c_str(), B_READ_ONLY);
		BResources resources;
		if (resources.SetTo(&f) != B_OK)
			return "<refused>";
		size_t size = 0;
		const void* data = resources.LoadResource(type, id, &size);
		const char* found = NULL;
		if (name != NULL && resources.GetResourceInfo(type, id, &found, &size))
			*name = found;
		// The data belongs to the local BResources, so it is copied before that goes away. The
		// explicit size keeps zero bytes within the payload.
		return data != NULL ? std::string(static_cast<const char*>(data), size) : "<none>";
	}

	status_t Open(const std::string& file)
	{
		BFile f(Path(file).c_str(), B_READ_ONLY);
		BResources resources;
		return resources.SetTo(&f);
	}
};

TEST_F(ResourceFormatTest, AnEmptyResourceFileHoldsOnlyTheFixedSections)
{
	{
		// Adding and removing one resource leaves a changed but empty set. There is no Sync()
		// here: the file is written when resources is destroyed at the end of this scope, before f
		// closes and before the file is read back.
		BFile f(Path("empty.rsrc").c_str(), B_READ_WRITE | B_CREATE_FILE);
		BResources resources(&f);
		ASSERT_EQ(resources.AddResource('MIMS', 1, "x", 1), B_OK);
		ASSERT_EQ(resources.RemoveResource('MIMS', 1), B_OK);
	}
	std::string b = ReadFile(Path("empty.rsrc"));
	// 4 bytes of file magic, 0x7AC of fixed sections (0x44 + 0x600 + 0x168) and a 16-byte table
	// make 1984.
	ASSERT_EQ(b.size(), 1984u);
	EXPECT_EQ(b.compare(0, 4, std::string("RS\0\0", 4)), 0);
	EXPECT_EQ(le32(b, kRB), 0x444F1000u);
	EXPECT_EQ(le32(b, kRB + 4), 0u);
	EXPECT_EQ(le32(b, kRB + 8), 0x44u);
	EXPECT_EQ(le32(b, kRB + 12), 0x644u);
	for (size_t at = kRB + 0x10; at < kIndex; at += 4)
		EXPECT_EQ(le32(b, at), 0u) << at;
	EXPECT_EQ(le32(b, kIndex), 0x44u);
	EXPECT_EQ(le32(b, kIndex + 4), 0x600u);
	EXPECT_EQ(le32(b, kIndex + 12), 0x644u);
	EXPECT_EQ(le32(b, kIndex + 16), 0x168u);
	EXPECT_EQ(le32(b, kIndex + 120), 0x7ACu);
	EXPECT_EQ(le32(b, kIndex + 124), 16u);
	// Unused words repeat a pattern by their offset from RB.
	const uint32 pattern[3] = {0xFFFFFFFF, 0x3E9, 0};
	EXPECT_EQ(le32(b, kRB + 0x4C), 0x3E9u);
	// At offset 0x4C from RB the word number is 19, and 19 % 3 = 1 picks 0x3E9. The loop starts at
	// the first unused index entry and runs through the filler section up to the table.
	for (size_t at = kIndex + 132; at < kRB + 0x7AC; at += 4)
		EXPECT_EQ(le32(b, at), pattern[((at - kRB) / 4) % 3]) << at;
	// The table without resources: a separator of eight 0xFF bytes, its checksum and a zero end
	// mark. 0xFFFFFFFF added to itself wraps to 0xFFFFFFFE, stored low byte first.
	EXPECT_EQ(b.substr(0x7B0),
	          std::string(8, '\xff') + std::string("\xfe\xff\xff\xff", 4) + std::string(4, '\0'));
	EXPECT_EQ(Open("empty.rsrc"), B_OK);
}

TEST_F(ResourceFormatTest, ResourcesAreIndexedAndNamedAsThePlatformLaysThemOut)
{
	// The added zero byte is part of the payload and is counted by size().
	std::string signature = std::string("application/x-vnd.Me-App") + '\0';
	std::string icon(1024, '\x3f');
	std::string type = std::string("application/x-vnd.Be-elfexecutable") + '\0';
	Write("app.rsrc", {{'MIMS', 1, "BEOS:APP_SIG", signature.data(), signature.size()},
	                   {'ICON', 101, "BEOS:L:STD_ICON", icon.data(), icon.size()},
	                   {'MIMS', 2, "", type.data(), type.size()}});
	std::string b = ReadFile(Path("app.rsrc"));
	ASSERT_GT(b.size(), 0x7B0u);
	EXPECT_EQ(le32(b, kRB + 4), 3u);
	// Index entries: data offset from RB, size, zero; payloads packed from 0x7AC.
	size_t entry = kIndex + 132;
	// Entries are 12 bytes long, so the second starts at entry + 12 and the third at entry + 24.
	EXPECT_EQ(le32(b, entry), 0x7ACu);
	EXPECT_EQ(le32(b, entry + 4), signature.size());
	EXPECT_EQ(le32(b, entry + 12), 0x7AC + signature.size());
	EXPECT_EQ(le32(b, entry + 24), 0x7AC + signature.size() + icon.size());
	EXPECT_EQ(le32(b, entry + 8), 0u);
	EXPECT_EQ(b.substr(0x7B0, signature.size()), signature);

	// The table: a block per run of one type, separators, then the end mark.
	size_t t = table_offset(b);
	EXPECT_EQ(t, 0x7B0 + signature.size() + icon.size() + type.size());
	EXPECT_EQ(le32(b, t), (uint32)'MIMS');
	EXPECT_EQ(le32(b, t + 4), 1u);
	EXPECT_EQ(le32(b, t + 8), 1u);
	// The name length counts the closing zero: 12 letters and 1.
	EXPECT_EQ(le16(b, t + 12), 13u);
	EXPECT_EQ(b.substr(t + 14, 13), std::string("BEOS:APP_SIG") + '\0');
	// 4 bytes of type, 4 of id, 4 of entry number, 2 of name length and 13 of name. Entry numbers
	// start at 1.
	size_t at = t + 27;
	EXPECT_EQ(b.substr(at, 8), std::string(8, '\xff'));
	EXPECT_EQ(le32(b, at + 8), (uint32)'ICON');
	EXPECT_EQ(le32(b, at + 12), 101u);
	EXPECT_EQ(le32(b, at + 16), 2u);
	at += 8 + 4 + 10 + 16;
	EXPECT_EQ(b.substr(at, 8), std::string(8, '\xff'));
	EXPECT_EQ(le32(b, at + 8), (uint32)'MIMS');
	// The third resource is MIMS again, but ICON came between, so it gets a block of its own. Its
	// empty name is stored as length 0 with no bytes after it.
	EXPECT_EQ(le32(b, at + 16), 3u);
	EXPECT_EQ(le16(b, at + 20), 0u);
	size_t size = table_size(b);
	// Three blocks, the two separators between them, and 16 bytes of closing separator, checksum
	// and end mark: 27 + 30 + 14 + 16 + 16 = 103.
	EXPECT_EQ(size, (4 + 10 + 13) + (4 + 10 + 16) + (4 + 10) + 8 * 2 + 16u);
	EXPECT_EQ(t + size, b.size());
	EXPECT_EQ(le32(b, t + size - 8), checksum(b, t, size - 8));
	EXPECT_EQ(le32(b, t + size - 4), 0u);

	std::string name;
	EXPECT_EQ(Load("app.rsrc", 'MIMS', 1, &name), signature);
	EXPECT_EQ(name, "BEOS:APP_SIG");
	EXPECT_EQ(Load("app.rsrc", 'ICON', 101), icon);
	EXPECT_EQ(Load("app.rsrc", 'MIMS', 2, &name), type);
	EXPECT_EQ(name, "");
}

TEST_F(ResourceFormatTest, ManyResourcesWidenTheIndexSection)
{
	std::vector<std::string> payloads;
	for (int i = 0; i < 130; i++)
		payloads.push_back("item " + std::to_string(i));
	// Built after payloads is complete, because the items point into its strings and a growing
	// vector could move them.
	std::vector<kit::ResourceItem> items;
	for (int i = 0; i < 130; i++)
		items.push_back({'DATA', i, "", payloads[i].data(), payloads[i].size()});
	Write("many.rsrc", items);
	std::string b = ReadFile(Path("many.rsrc"));
	// Entries start 132 bytes into the section, so 0x600 bytes have room for (1536 - 132) / 12 =
	// 117. With 130 the section doubles to 0xC00, and the filler and the data move back with it.
	EXPECT_EQ(le32(b, kIndex + 4), 0xC00u);
	EXPECT_EQ(le32(b, kRB + 12), 0x44u + 0xC00u);
	EXPECT_EQ(le32(b, kIndex + 132), 0x44u + 0xC00u + 0x168u);
	EXPECT_EQ(Load("many.rsrc", 'DATA', 129), "item 129");
}

TEST_F(ResourceFormatTest, AnExecutableCarriesTheBlockAfterItsEndAligned)
{
	std::string program = ReadFile("/bin/true");
	ASSERT_NE(program, "<missing>");
	ASSERT_EQ(program[4], 2) << "a 64-bit program is expected here";
	MakeFile("prog", program);
	Write("prog", {{'MIMS', 1, "BEOS:APP_SIG", "application/x-vnd.Me\0", 21}});
	std::string b = ReadFile(Path("prog"));
	// Rounds up to a multiple of 8: a program of 1001 bytes puts the block at 1008, after 7 zero
	// bytes.
	size_t rb = (program.size() + 7) / 8 * 8;
	EXPECT_EQ(b.compare(0, program.size(), program), 0);
	EXPECT_EQ(b.substr(program.size(), rb - program.size()),
	          std::string(rb - program.size(), '\0'));
	EXPECT_EQ(le32(b, rb), 0x444F1000u);
	EXPECT_EQ(le32(b, rb + 4), 1u);
	EXPECT_EQ(Load("prog", 'MIMS', 1), std::string("application/x-vnd.Me\0", 21));

	// Rewriting replaces the block instead of adding another.
	Write("prog", {{'MIMS', 1, "BEOS:APP_SIG", "application/x-vnd.Other\0", 24}});
	std::string again = ReadFile(Path("prog"));
	// The payload grows from 21 to 24 bytes and nothing else changes size; a second block would
	// add far more than 3.
	EXPECT_EQ(again.size(), b.size() + 3);
	EXPECT_EQ(le32(again, rb), 0x444F1000u);
}

TEST_F(ResourceFormatTest, AThirtyTwoBitExecutableAlignsToItsSegments)
{
	// An ELF32 header and one loadable segment aligned to 4096 bytes.
	std::string elf(0x90, '\0');
	// The literal is split because \x would take the E of ELF as another hex digit. The length is
	// given explicitly.
	elf.replace(0, 7,
	            "\x7f"
	            "ELF\x01\x01\x01",
	            7);
	put_le32(elf, 28, 52);          // e_phoff
	elf[40] = 52;                   // e_ehsize
	elf[42] = 32;                   // e_phentsize
	elf[44] = 1;                    // e_phnum
	elf[46] = 40;                   // e_shentsize
	put_le32(elf, 52, 1);           // PT_LOAD
	put_le32(elf, 52 + 16, 0x90);   // p_filesz
	put_le32(elf, 52 + 28, 0x1000); // p_align
	MakeFile("old", elf);
	Write("old", {{'APPF', 1, "BEOS:APP_FLAGS", "\x01\0\0\0", 4}});
	std::string b = ReadFile(Path("old"));
	ASSERT_GT(b.size(), 0x1000u);
	EXPECT_EQ(b.compare(0, elf.size(), elf), 0);
	// The file's 0x90 bytes are already a multiple of 8, so finding the block at 0x1000 shows that
	// the segment's alignment was used.
	EXPECT_EQ(le32(b, 0x1000), 0x444F1000u);
	EXPECT_EQ(Load("old", 'APPF', 1), std::string("\x01\0\0\0", 4));
}

TEST_F(ResourceFormatTest, OurEarlierContainerStaysReadableAndIsRewrittenInThePlatformsForm)
{
	std::vector<char> container;
	ASSERT_EQ(kit::build_resource_container({{'TOKE', 1, "tokens", "int", 3}}, container), B_OK);
	std::string old(container.begin(), container.end());
	MakeFile("old.rsrc", old);
	std::string program = ReadFile("/bin/true");
	// The container follows the program directly, without padding; after the rewrite the block is
	// expected at the next multiple of 8.
	MakeFile("prog", program + old);
	for (const char* file : {"old.rsrc", "prog"}) {
		SCOPED_TRACE(file);
		std::string name;
		EXPECT_EQ(Load(file, 'TOKE', 1, &name), "int");
		EXPECT_EQ(name, "tokens");
		Write(file, {{'TOKE', 2, "more", "float", 5}});
		EXPECT_EQ(Load(file, 'TOKE', 1), "int");
		EXPECT_EQ(Load(file, 'TOKE', 2), "float");
	}
	EXPECT_EQ(ReadFile(Path("old.rsrc")).compare(0, 4, std::string("RS\0\0", 4)), 0);
	std::string rewritten = ReadFile(Path("prog"));
	EXPECT_EQ(rewritten.compare(0, program.size(), program), 0);
	EXPECT_EQ(le32(rewritten, (program.size() + 7) / 8 * 8), 0x444F1000u);
}

TEST_F(ResourceFormatTest, DamagedBlocksAreRefusedAndHarmlessOddsAccepted)
{
	Write("good.rsrc", {{'TOKE', 1, "first", "abcdef", 6}, {'TOKE', 2, "second", "ghij", 4}});
	const std::string good = ReadFile(Path("good.rsrc"));
	// Each case damages a fresh copy of the good file. An accepted one must still load resource 1.
	// The end mark lies outside the checksummed bytes, so that case needs no new checksum.
	struct Case {
		const char* what;
		void (*apply)(std::string& b);
		bool accepted;
	} cases[] = {
	    {"magic", [](std::string& b) { put_le32(b, kRB, 0x12345678); }, false},
	    {"index section offset", [](std::string& b) { put_le32(b, kRB + 8, 0x48); }, false},
	    {"admin section size", [](std::string& b) { put_le32(b, kRB + 12, 0x700); }, false},
	    {"filler size", [](std::string& b) { put_le32(b, kIndex + 16, 0x100); }, false},
	    {"more than 10000 resources", [](std::string& b) { put_le32(b, kRB + 4, 10001); }, false},
	    {"data beyond the file", [](std::string& b) { put_le32(b, kIndex + 136, 0x7fffffff); },
	     false},
	    {"checksum", [](std::string& b) { b[table_offset(b) + 14] ^= 1; }, false},
	    {"two infos for one entry",
	     [](std::string& b) {
		     // Steps over the type (4), the first info's fixed part (10), "first" with its zero
		     // (6) and the second info's id (4) to its entry number. Setting it to 1 makes both
		     // infos name the first entry.
		     put_le32(b, table_offset(b) + 4 + 10 + 6 + 4, 1);
		     fix_checksum(b);
	     },
	     false},
	    {"table beyond the file", [](std::string& b) { b.resize(b.size() - 10); }, false},
	    {"no end mark", [](std::string& b) { put_le32(b, table_offset(b) + table_size(b) - 4, 7); },
	     true},
	    {"info naming no entry",
	     [](std::string& b) {
		     // There are two entries, so 9 names none.
		     put_le32(b, table_offset(b) + 4 + 10 + 6 + 4, 9);
		     fix_checksum(b);
	     },
	     true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		std::string b = good;
		c.apply(b);
		MakeFile("bad.rsrc", b);
		if (!c.accepted) {
			EXPECT_EQ(Open("bad.rsrc"), B_BAD_DATA);
			continue;
		}
		EXPECT_EQ(Open("bad.rsrc"), B_OK);
		EXPECT_EQ(Load("bad.rsrc", 'TOKE', 1), "abcdef");
	}
	// An info naming no entry drops only that resource.
	std::string b = good;
	put_le32(b, table_offset(b) + 4 + 10 + 6 + 4, 9);
	fix_checksum(b);
	MakeFile("dropped.rsrc", b);
	EXPECT_EQ(Load("dropped.rsrc", 'TOKE', 2), "<none>");
}

TEST_F(ResourceFormatTest, PowerPCResourceFilesAreReadButNeverWritten)
{
	std::vector<char> block;
	ASSERT_EQ(kit::build_resource_block({{'CSTR', 5, "name", "ppc", 3}}, true, block), B_OK);
	std::string file =
	    std::string("Joy!resf") + std::string(32, '\0') + std::string(block.begin(), block.end());
	MakeFile("ppc.rsrc", file);
	std::string name;
	EXPECT_EQ(Load("ppc.rsrc", 'CSTR', 5, &name), "ppc");
	EXPECT_EQ(name, "name");
	// Opened for writing, so that B_NOT_ALLOWED comes from the file's format and not from its open
	// mode.
	BFile f(Path("ppc.rsrc").c_str(), B_READ_WRITE);
	BResources resources(&f);
	EXPECT_EQ(resources.AddResource('CSTR', 6, "x", 1), B_NOT_ALLOWED);
	EXPECT_EQ(ReadFile(Path("ppc.rsrc")), file);
}
