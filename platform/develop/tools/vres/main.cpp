// vres: adds, lists, extracts, removes and merges the resources of an
// executable or a resource file.

#include <File.h>
#include <Resources.h>
#include <StorageDefs.h>

#include "platform/storage/StorageUtil.h"

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

// Runs one resource command on one file. The main function picks a handler by command name and
// argument count and passes it the arguments after the command, so argv[0] in a handler is the
// file worked on. Handlers that change the file edit a BResources object and then call Sync, whose
// status tells whether the write worked. They return the exit status: 0 on success, or 1 by way of
// fail, which prints the reason; usage errors give 2.
const char* kProgram = "vres";

void usage()
{
	fprintf(stderr,
	        "usage: vres add FILE TYPE ID NAME DATAFILE\n"
	        "       vres list FILE\n"
	        "       vres extract FILE TYPE ID OUTFILE\n"
	        "       vres remove FILE TYPE ID\n"
	        "       vres merge FILE RSRCFILE...\n"
	        "       vres apply FILE MANIFEST\n"
	        "TYPE is four characters (TOKE) or a number (0x544f4b45); ID is a decimal number.\n"
	        "A manifest has lines \"TYPE ID NAME PATH\"; '#' starts a comment.\n");
}

// Codes without a case of their own come out as plain "failed".
const char* describe(status_t status)
{
	switch (status) {
		case B_ENTRY_NOT_FOUND:
			return "no such file or folder";
		case B_PERMISSION_DENIED:
		case B_NOT_ALLOWED:
			return "not allowed";
		case B_BAD_DATA:
			return "damaged or not a resource container";
		case B_IS_A_DIRECTORY:
			return "is a folder";
		case B_NOT_A_DIRECTORY:
			return "a part of the path is not a folder";
		case B_DEVICE_FULL:
			return "no space left";
		case B_READ_ONLY_DEVICE:
			return "read-only file system";
		case B_NO_MEMORY:
			return "out of memory";
		case B_NAME_TOO_LONG:
			return "name too long";
		case B_FILE_TOO_LARGE:
			return "too large";
		case B_BAD_VALUE:
			return "bad value";
		case B_IO_ERROR:
			return "input/output error";
		default:
			return "failed";
	}
}

// Returns 1 so that a handler can report and leave in one statement. With the default B_OK no
// reason is appended to the message.
int fail(const std::string& message, status_t status = B_OK)
{
	if (status != B_OK)
		fprintf(stderr, "%s: %s: %s\n", kProgram, message.c_str(), describe(status));
	else
		fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
	return 1;
}

// Leaves *type untouched when it returns false. The four characters are packed with the first one
// in the highest byte, so TOKE becomes 0x544f4b45.
bool parse_type(const char* text, type_code* type)
{
	// The prefix is tested before the length, so "0x12" is the number 0x12 and not four
	// characters.
	if (strncmp(text, "0x", 2) == 0 || strncmp(text, "0X", 2) == 0) {
		char* end;
		errno = 0;
		unsigned long value = strtoul(text + 2, &end, 16);
		// Refuses a bare "0x", trailing characters, and numbers over 32 bits such as 0x100000000,
		// which would fit where long has 64 bits.
		if (errno != 0 || end == text + 2 || *end != '\0' || value > 0xffffffffUL)
			return false;
		*type = (type_code)value;
		return true;
	}
	// Going through unsigned char keeps a byte above 0x7f from sign-extending over the bytes to
	// its left.
	if (strlen(text) != 4)
		return false;
	*type = (type_code)(unsigned char)text[0] << 24 | (type_code)(unsigned char)text[1] << 16 |
	        (type_code)(unsigned char)text[2] << 8 | (type_code)(unsigned char)text[3];
	return true;
}

bool parse_id(const char* text, int32* id)
{
	char* end;
	// strtol sets errno on overflow but does not clear it on success, so an old value would look
	// like a failure.
	errno = 0;
	long value = strtol(text, &end, 10);
	if (errno != 0 || end == text || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
		return false;
	*id = (int32)value;
	return true;
}

// Gives 0x544f4b45 as TOKE and 1 as 0x00000001. A space also forces the number form, since a
// manifest type containing a blank would be split in two.
std::string type_text(type_code type)
{
	char chars[4] = {(char)(type >> 24), (char)(type >> 16), (char)(type >> 8), (char)type};
	bool printable = true;
	for (char c : chars)
		printable = printable && isprint((unsigned char)c) && c != ' ';
	char text[16];
	// The array has no terminating zero, so the precision in "%.4s" is what stops the read.
	if (printable)
		snprintf(text, sizeof(text), "%.4s", chars);
	else
		snprintf(text, sizeof(text), "0x%08x", (unsigned)type);
	return text;
}

// An empty file skips the loop and gives B_OK with no data.
status_t read_whole(const char* path, std::vector<char>& out)
{
	BFile file(path, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return file.InitCheck();
	off_t size = 0;
	status_t status = file.GetSize(&size);
	if (status != B_OK)
		return status;
	out.resize((size_t)size);
	size_t done = 0;
	while (done < out.size()) {
		// One read may return less than was asked for, so each pass continues at done. Getting 0
		// before the measured size means the file ended early, which counts as an error.
		ssize_t got = file.ReadAt(done, out.data() + done, out.size() - done);
		if (got < 0)
			return (status_t)got;
		if (got == 0)
			return B_IO_ERROR;
		done += got;
	}
	return B_OK;
}

// A file opened with its resources.
struct Target {
	BFile file;
	BResources resources;
	// Holds the first failure of opening or SetTo; check it before using resources.
	status_t status;

	Target(const char* path, bool write)
	{
		// Opening for writing creates a missing file, so add, merge and apply can start a new one.
		status = file.SetTo(path, write ? (B_READ_WRITE | B_CREATE_FILE) : B_READ_ONLY);
		if (status == B_OK)
			status = resources.SetTo(&file);
	}
};

int open_failed(const char* path, status_t status)
{
	return fail(std::string("cannot use the resources of ") + path, status);
}

// Prints its own message on failure, so callers just return 1.
bool parse_type_id(const char* typeText, const char* idText, type_code* type, int32* id)
{
	if (!parse_type(typeText, type)) {
		fail(std::string("bad resource type '") + typeText + "' (four characters or a 0x number)");
		return false;
	}
	if (!parse_id(idText, id)) {
		fail(std::string("bad resource id '") + idText + "' (a decimal number)");
		return false;
	}
	return true;
}

int do_add(char** argv)
{
	type_code type;
	int32 id;
	if (!parse_type_id(argv[1], argv[2], &type, &id))
		return 1;
	std::vector<char> data;
	// The data is read before the target is opened, so an unreadable data file does not create a
	// new target.
	status_t status = read_whole(argv[4], data);
	if (status != B_OK)
		return fail(std::string("cannot read ") + argv[4], status);
	Target target(argv[0], true);
	if (target.status != B_OK)
		return open_failed(argv[0], target.status);
	status = target.resources.AddResource(type, id, data.data(), data.size(), argv[3]);
	if (status == B_OK)
		status = target.resources.Sync();
	if (status != B_OK)
		return fail(std::string("cannot add the resource to ") + argv[0], status);
	return 0;
}

int do_list(char** argv)
{
	Target target(argv[0], false);
	if (target.status != B_OK)
		return open_failed(argv[0], target.status);
	type_code type;
	int32 id;
	const char* name;
	size_t size;
	// The index runs until GetResourceInfo returns false, which ends the listing.
	for (int32 i = 0; target.resources.GetResourceInfo(i, &type, &id, &name, &size); i++)
		printf("%s\t%d\t%zu\t%s\n", type_text(type).c_str(), (int)id, size, name);
	return 0;
}

int do_extract(char** argv)
{
	type_code type;
	int32 id;
	if (!parse_type_id(argv[1], argv[2], &type, &id))
		return 1;
	Target target(argv[0], false);
	if (target.status != B_OK)
		return open_failed(argv[0], target.status);
	size_t size = 0;
	// The data belongs to target.resources, so target has to outlive the write below.
	const void* data = target.resources.LoadResource(type, id, &size);
	if (data == NULL)
		return fail(std::string("no resource ") + type_text(type) + " " + argv[2] + " in " +
		            argv[0]);
	std::string out;
	status_t status = kit::resolve_entry(argv[3], true, out);
	if (status == B_OK)
		status = kit::replace_file(out, data, size);
	if (status != B_OK)
		return fail(std::string("cannot write ") + argv[3], status);
	return 0;
}

int do_remove(char** argv)
{
	type_code type;
	int32 id;
	if (!parse_type_id(argv[1], argv[2], &type, &id))
		return 1;
	// Opened without B_CREATE_FILE, unlike a writable Target, so removing from a missing file
	// fails and does not create it.
	BFile file(argv[0], B_READ_WRITE);
	BResources resources;
	status_t status = file.InitCheck();
	if (status == B_OK)
		status = resources.SetTo(&file);
	if (status != B_OK)
		return open_failed(argv[0], status);
	if (!resources.HasResource(type, id))
		return fail(std::string("no resource ") + type_text(type) + " " + argv[2] + " in " +
		            argv[0]);
	status = resources.RemoveResource(type, id);
	if (status == B_OK)
		status = resources.Sync();
	if (status != B_OK)
		return fail(std::string("cannot remove the resource from ") + argv[0], status);
	return 0;
}

int do_merge(int count, char** argv)
{
	Target target(argv[0], true);
	if (target.status != B_OK)
		return open_failed(argv[0], target.status);
	// Sources are merged in command line order, starting after the target at index 0; one Sync
	// then covers them all.
	for (int i = 1; i < count; i++) {
		BFile from(argv[i], B_READ_ONLY);
		status_t status = from.InitCheck();
		if (status == B_OK)
			status = target.resources.MergeFrom(&from);
		if (status != B_OK)
			return fail(std::string("cannot merge ") + argv[i], status);
	}
	status_t status = target.resources.Sync();
	if (status != B_OK)
		return fail(std::string("cannot write the resources of ") + argv[0], status);
	return 0;
}

// Splits a manifest line into words separated by blanks.
std::vector<std::string> words_of(const std::string& line)
{
	std::vector<std::string> words;
	size_t i = 0;
	while (i < line.size()) {
		while (i < line.size() && isspace((unsigned char)line[i]))
			i++;
		size_t start = i;
		while (i < line.size() && !isspace((unsigned char)line[i]))
			i++;
		// Trailing blanks leave i equal to start, and this test keeps them from adding an empty
		// word. A carriage return counts as a blank too.
		if (i > start)
			words.push_back(line.substr(start, i - start));
	}
	return words;
}

// Paths in the manifest are opened as written, so relative ones start at the current folder, not
// the manifest's.
int do_apply(char** argv)
{
	std::vector<char> manifest;
	status_t status = read_whole(argv[1], manifest);
	if (status != B_OK)
		return fail(std::string("cannot read the manifest ") + argv[1], status);
	Target target(argv[0], true);
	if (target.status != B_OK)
		return open_failed(argv[0], target.status);

	std::string text(manifest.begin(), manifest.end());
	size_t start = 0;
	int lineNumber = 0;
	while (start < text.size()) {
		// A last line without a newline runs to the end of the text; start then passes the size
		// and the loop ends.
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		std::string line = text.substr(start, end - start);
		start = end + 1;
		// Counted before blank lines are skipped, so messages give the line's real place in the
		// manifest.
		lineNumber++;
		// The cut is made at the first '#' anywhere in the line, so names and paths cannot contain
		// one. "TOKE 7 icon a#b" would read the file "a".
		size_t hash = line.find('#');
		if (hash != std::string::npos)
			line.erase(hash);
		std::vector<std::string> words = words_of(line);
		if (words.empty())
			continue;
		std::string where = std::string(argv[1]) + ":" + std::to_string(lineNumber);
		// There is no quoting, so a blank inside a name or path gives more than four words and
		// stops here.
		if (words.size() != 4)
			return fail(where + ": expected \"TYPE ID NAME PATH\"");
		type_code type;
		int32 id;
		if (!parse_type(words[0].c_str(), &type))
			return fail(where + ": bad resource type '" + words[0] + "'");
		if (!parse_id(words[1].c_str(), &id))
			return fail(where + ": bad resource id '" + words[1] + "'");
		std::vector<char> data;
		status = read_whole(words[3].c_str(), data);
		if (status != B_OK)
			return fail(where + ": cannot read " + words[3], status);
		status = target.resources.AddResource(type, id, data.data(), data.size(), words[2].c_str());
		if (status != B_OK)
			return fail(where + ": cannot add " + words[3], status);
	}
	status = target.resources.Sync();
	if (status != B_OK)
		return fail(std::string("cannot write the resources of ") + argv[0], status);
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc < 2) {
		usage();
		return 2;
	}
	std::string command = argv[1];
	int count = argc - 2;
	char** args = argv + 2;
	// A known command with the wrong number of arguments matches no branch and ends at the usage
	// text. The handlers index argv without checking because of these counts.
	if (command == "add" && count == 5)
		return do_add(args);
	if (command == "list" && count == 1)
		return do_list(args);
	if (command == "extract" && count == 4)
		return do_extract(args);
	if (command == "remove" && count == 3)
		return do_remove(args);
	if (command == "merge" && count >= 2)
		return do_merge(count, args);
	if (command == "apply" && count == 2)
		return do_apply(args);
	usage();
	return 2;
}
