/*
 * Works out a file type from a name, from bytes or from a node on disk, and answers with an empty
 * string when no rule matches. sniff_type joins the rules: it stats the path, reads up to
 * kSniffLength bytes, then tries the strong signatures, the leaf name and the weak content rules
 * in that order. The first answer that isn't empty wins, so PNG bytes in "x.txt" give image/png,
 * while SVG text in "x.txt" stays text/plain.
 */
#include "platform/storage/MimeSniffer.h"

#include "platform/storage/StorageUtil.h"

#include <Mime.h>

#include <ctype.h>
#include <fcntl.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

const char kSourceType[] = "text/x-source-code";

bool starts_with(const unsigned char* bytes, size_t length, const char* magic, size_t size)
{
	// The length test comes first, so memcmp reads nothing past the end of short input.
	return length >= size && memcmp(bytes, magic, size) == 0;
}

// Executables and shared objects versus relocatable objects.
std::string elf_type(const unsigned char* bytes, size_t length)
{
	// The type field ends at byte 17; a shorter header can't show it and counts as an executable.
	if (length < 18)
		return "application/x-vnd.Be-elfexecutable";
	// Byte 5 gives the byte order, which decides how bytes 16 and 17 join: little-endian 01 00 and
	// big-endian 00 01 both give 1, a relocatable object.
	bool big = bytes[5] == 2;
	unsigned type = big ? (bytes[16] << 8 | bytes[17]) : (bytes[17] << 8 | bytes[16]);
	switch (type) {
		case 1:
			return "application/x-object";
		case 4:
			return "application/x-core";
		default:
			return "application/x-vnd.Be-elfexecutable";
	}
}

// Whether the bytes read as text: no NUL, few control characters, and
// UTF-8 sequences well formed (one cut at the end is allowed).
bool looks_like_text(const unsigned char* bytes, size_t length)
{
	size_t controls = 0;
	for (size_t i = 0; i < length; i++) {
		unsigned char c = bytes[i];
		if (c == 0)
			return false;
		if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f' && c != 0x1b)
			controls++;
		if (c < 0x80)
			continue;
		// The lead byte tells how many continuation bytes must follow: 0xC3 needs one, 0xE2 two. A
		// stray continuation byte, or 0xF8 and above, gets 9, which marks it invalid.
		size_t follow = (c & 0xe0) == 0xc0   ? 1
		                : (c & 0xf0) == 0xe0 ? 2
		                : (c & 0xf8) == 0xf0 ? 3
		                                     : 9;
		if (follow == 9)
			return false;
		for (size_t k = 1; k <= follow; k++) {
			if (i + k >= length)
				return true;
			if ((bytes[i + k] & 0xc0) != 0x80)
				return false;
		}
		i += follow;
	}
	// At most one control character in 20 bytes: 512 bytes may hold 25 (500 <= 512) but not 26
	// (520).
	return controls * 20 <= length;
}

bool looks_like_svg(const unsigned char* bytes, size_t length)
{
	std::string text(reinterpret_cast<const char*>(bytes), length);
	size_t start = 0;
	if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
		start = 3;
	while (start < text.size() && isspace((unsigned char)text[start]))
		start++;
	if (text.compare(start, 4, "<svg") == 0)
		return true;
	if (text.compare(start, 5, "<?xml") != 0 && text.compare(start, 9, "<!DOCTYPE") != 0)
		return false;
	// An XML or doctype opening fits other formats too, so the tag itself must appear in the given
	// bytes.
	return text.find("<svg", start) != std::string::npos;
}

} // namespace

std::string type_for_name(const char* name)
{
	if (name == NULL)
		return std::string();
	if (strcmp(name, "makefile") == 0 || strcmp(name, "Makefile") == 0 ||
	    strcmp(name, "GNUmakefile") == 0)
		return "text/x-makefile";
	const char* dot = strrchr(name, '.');
	// A name whose only dot comes first is a hidden file without an extension: ".txt" gives no
	// type.
	if (dot == NULL || dot == name)
		return std::string();
	const char* ext = dot + 1;
	static const char* const sources[] = {"c",  "cc",  "cpp", "cxx", "c++", "cp", "h",
	                                      "hh", "hpp", "hxx", "h++", "C",   "H",  "m"};
	// Case counts here, but not in the table below: "a.CPP" is no source file, while "a.PNG" is
	// image/png.
	for (const char* source : sources) {
		if (strcmp(ext, source) == 0)
			return kSourceType;
	}
	static const struct {
		const char* ext;
		const char* type;
	} byExtension[] = {
	    {"svg", "image/svg+xml"},     {"png", "image/png"},
	    {"zip", "application/zip"},   {"jpg", "image/jpeg"},
	    {"jpeg", "image/jpeg"},       {"gif", "image/gif"},
	    {"txt", "text/plain"},        {"html", "text/html"},
	    {"htm", "text/html"},         {"rsrc", "application/x-be-resource"},
	    {"sh", "text/x-shellscript"},
	};
	for (const auto& rule : byExtension) {
		if (strcasecmp(ext, rule.ext) == 0)
			return rule.type;
	}
	return std::string();
}

// Signatures that decide the type whatever the name says.
static std::string strong_type(const unsigned char* bytes, size_t length)
{
	// The literal is split because E is a hex digit and would otherwise join the escape before it.
	if (starts_with(bytes, length,
	                "\x7f"
	                "ELF",
	                4))
		return elf_type(bytes, length);
	if (starts_with(bytes, length, "\x89PNG\r\n\x1a\n", 8))
		return "image/png";
	if (starts_with(bytes, length, "PK\x03\x04", 4) || starts_with(bytes, length, "PK\x05\x06", 4))
		return "application/zip";
	if (starts_with(bytes, length, "\xff\xd8\xff", 3))
		return "image/jpeg";
	if (starts_with(bytes, length, "GIF87a", 6) || starts_with(bytes, length, "GIF89a", 6))
		return "image/gif";
	return std::string();
}

std::string type_for_content(const unsigned char* bytes, size_t length)
{
	std::string type = strong_type(bytes, length);
	if (!type.empty())
		return type;
	// Without this test looks_like_text would accept an empty buffer and make it text/plain.
	if (length == 0)
		return std::string();
	// SVG is text as well, so it has to be tried before the text rule.
	if (looks_like_svg(bytes, length))
		return "image/svg+xml";
	if (looks_like_text(bytes, length))
		return "text/plain";
	return std::string();
}

std::string sniff_type(const char* path)
{
	struct stat st;
	if (path == NULL || stat(path, &st) != 0)
		return std::string();
	if (S_ISDIR(st.st_mode))
		return B_DIRECTORY_MIME_TYPE;
	// Leaving before open keeps a FIFO without a writer from blocking the call.
	if (!S_ISREG(st.st_mode))
		return std::string();
	unsigned char bytes[kSniffLength];
	ssize_t length = 0;
	int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
	if (fd >= 0) {
		length = read(fd, bytes, sizeof(bytes));
		close(fd);
	}
	// A file that can't be opened or read counts as empty, and its name can still decide the type.
	if (length < 0)
		length = 0;
	std::string type = strong_type(bytes, length);
	if (type.empty())
		type = type_for_name(leaf_of(path).c_str());
	if (type.empty())
		type = type_for_content(bytes, length);
	return type;
}

} // namespace kit
