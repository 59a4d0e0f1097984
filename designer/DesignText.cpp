/*
 * Builds and edits the text of generated C++ source, checks element names, and moves whole files
 * between disk and memory. The functions call one another nowhere; they share just the constant
 * tables and the translation of errno into a status. Text functions work in memory and report
 * through their return value, while the file functions return a status_t and release their
 * descriptor on every path once it is open.
 */
#include "designer/DesignText.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

const char* const kKeywords[] = {"alignas",       "alignof",     "and",
                                 "and_eq",        "asm",         "auto",
                                 "bitand",        "bitor",       "bool",
                                 "break",         "case",        "catch",
                                 "char",          "char8_t",     "char16_t",
                                 "char32_t",      "class",       "compl",
                                 "concept",       "const",       "consteval",
                                 "constexpr",     "constinit",   "const_cast",
                                 "continue",      "co_await",    "co_return",
                                 "co_yield",      "decltype",    "default",
                                 "delete",        "do",          "double",
                                 "dynamic_cast",  "else",        "enum",
                                 "explicit",      "export",      "extern",
                                 "false",         "float",       "for",
                                 "friend",        "goto",        "if",
                                 "inline",        "int",         "long",
                                 "mutable",       "namespace",   "new",
                                 "noexcept",      "not",         "not_eq",
                                 "nullptr",       "operator",    "or",
                                 "or_eq",         "private",     "protected",
                                 "public",        "register",    "reinterpret_cast",
                                 "requires",      "return",      "short",
                                 "signed",        "sizeof",      "static",
                                 "static_assert", "static_cast", "struct",
                                 "switch",        "template",    "this",
                                 "thread_local",  "throw",       "true",
                                 "try",           "typedef",     "typeid",
                                 "typename",      "union",       "unsigned",
                                 "using",         "virtual",     "void",
                                 "volatile",      "wchar_t",     "while",
                                 "xor",           "xor_eq"};

// ReplaceWindowRect compares this byte for byte, so a line with a space after a comma does not
// match.
const char* const kWindowRectLine = "BRect rect(100,100,300,200);";

// Reads errno, so call it straight after the failed call, before another library call can
// overwrite the value.
status_t ErrnoStatus()
{
	switch (errno) {
		case ENOSPC:
			return B_DEVICE_FULL;
		case EACCES:
		case EPERM:
			return B_PERMISSION_DENIED;
		case ENOENT:
			return B_ENTRY_NOT_FOUND;
		default:
			return B_IO_ERROR;
	}
}

} // namespace

// The text must not be null. Bytes are read as unsigned, so the bytes of a UTF-8 character, all
// 0x80 or above, are not mistaken for control characters and pass through unchanged.
BString EscapeLiteral(const char* text)
{
	BString escaped;
	for (const unsigned char* c = (const unsigned char*)text; *c != '\0'; c++) {
		if (*c == '"' || *c == '\\') {
			escaped << '\\' << char(*c);
		} else if (*c < 0x20 || *c == 0x7f) {
			// An octal escape ends after three digits at most, so padding to three keeps a
			// following digit apart: a tab before a 7 becomes \0117, which reads back as tab and
			// 7.
			char octal[8];
			snprintf(octal, sizeof(octal), "\\%03o", *c);
			escaped << octal;
		} else
			escaped << char(*c);
	}
	return escaped;
}

// The first rule broken decides the message, so "2for" is told about its first character and "for"
// about being a keyword. Comparison is case-sensitive: "For" passes.
const char* NameProblem(const char* name)
{
	if (name == NULL || name[0] == '\0')
		return "Please enter a name for the element.";
	// The cast matters because isalpha is undefined for negative values, which a plain char can
	// hold.
	if (!(isalpha((unsigned char)name[0]) || name[0] == '_'))
		return "The name must begin with a letter or an underscore.";
	for (const char* c = name; *c != '\0'; c++) {
		if (!(isalnum((unsigned char)*c) || *c == '_'))
			return "The name may only hold letters, digits and underscores.";
	}
	for (const char* keyword : kKeywords) {
		if (strcmp(name, keyword) == 0)
			return "The name is a C++ keyword.";
	}
	// The parameters of the generated view's constructor.
	if (strcmp(name, "rect") == 0 || strcmp(name, "name") == 0)
		return "The name is used by the view's constructor.";
	return NULL;
}

// The block goes in unchanged between the braces, so it must bring its own indentation and end
// with a newline, or the closing brace joins its last line.
BString ViewSource(const BString& constructors)
{
	BString text;
	text << "/*\n\tyourappview.cpp\n*/\n\n#include \"yourappview.h\"\n\n"
	     << "yourappview::yourappview(BRect rect, char *name)\n"
	     << " : BView(rect, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW)\n{\n"
	     << constructors << "}\n";
	return text;
}

// The declarations land under "private:" and, as in ViewSource, must end with their own newline.
BString ViewHeader(const BString& headers)
{
	BString text;
	text << "/*\n\tyourappview.h\n*/\n\n#ifndef\tYOURAPPVIEW_H\n#define\tYOURAPPVIEW_H\n\n"
	     << "#include <Application.h>\n#include <InterfaceKit.h>\n\n"
	     << "#define\tBUTTON_ONE_MSG\t'BTN1'\n\n"
	     << "class yourappview : public BView\n{\n\tpublic:\n"
	     << "\t\tyourappview(BRect frame, char *name);\n\n\tprivate:\n"
	     << headers << "};\n\n#endif\n";
	return text;
}

// Changes the first matching line and stops; text is left alone when nothing matches. Indentation
// and a trailing carriage return lie outside the replaced range, so both survive.
bool ReplaceWindowRect(BString& text, int32 width, int32 height)
{
	std::string all(text.String(), text.Length());
	size_t start = 0;
	while (start < all.size()) {
		size_t end = all.find('\n', start);
		if (end == std::string::npos)
			end = all.size();
		// On a blank line this search runs on into a later line or gives npos; the test code <
		// stop rejects both.
		size_t code = all.find_first_not_of(" \t", start);
		size_t stop = end;
		if (stop > start && all[stop - 1] == '\r')
			stop--;
		if (code < stop && all.compare(code, stop - code, kWindowRectLine) == 0 &&
		    stop - code == strlen(kWindowRectLine)) {
			// Room enough for two int32 values of 11 characters each: the longest line is 44
			// characters plus the terminator.
			char line[64];
			snprintf(line, sizeof(line), "BRect rect(100,100,%d,%d);", int(width), int(height));
			all.replace(code, stop - code, line);
			text.SetTo(all.data(), all.size());
			return true;
		}
		// When the last line has no newline, end is the size, so start moves past it and the loop
		// ends.
		start = end + 1;
	}
	return false;
}

// The bytes gather in a local string first, so text keeps its old value when opening or reading
// fails.
status_t ReadWholeFile(const char* path, BString& text)
{
	int fd = open(path, O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return ErrnoStatus();
	std::string all;
	char buffer[16384];
	ssize_t got;
	while ((got = read(fd, buffer, sizeof(buffer))) != 0) {
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0) {
			// Taken before close, which may change errno.
			status_t status = ErrnoStatus();
			close(fd);
			return status;
		}
		all.append(buffer, got);
	}
	close(fd);
	text.SetTo(all.data(), all.size());
	return B_OK;
}

// The order is what protects the old file: write the temporary file, set its mode, sync, close,
// then rename. Until the rename succeeds, path is not touched.
status_t ReplaceWholeFile(const char* path, const BString& text)
{
	struct stat old;
	// Renaming over a device or pipe would put a plain file in its place, so an existing path must
	// be a regular file. A missing path is fine.
	if (stat(path, &old) == 0 && !S_ISREG(old.st_mode))
		return B_BAD_VALUE;
	// The temporary name stays in the target's folder because rename cannot cross file systems:
	// "/tmp/a.cpp" gives "/tmp/.a.cpp.XXXXXX".
	std::string pattern = std::string(path) + ".XXXXXX";
	const char* slash = strrchr(path, '/');
	if (slash != NULL)
		pattern = std::string(path, slash + 1 - path) + "." + (slash + 1) + ".XXXXXX";
	// Fills in the six X characters in place, so from here on pattern holds the real temporary
	// name.
	int fd = mkostemp(pattern.data(), O_CLOEXEC);
	if (fd < 0)
		return ErrnoStatus();
	status_t status = B_OK;
	const char* data = text.String();
	size_t left = text.Length();
	while (left > 0 && status == B_OK) {
		ssize_t written = write(fd, data, left);
		if (written < 0 && errno == EINTR)
			continue;
		// A write of zero bytes counts as an error, or the loop could spin without progress.
		if (written <= 0)
			status = written < 0 ? ErrnoStatus() : B_ERROR;
		else {
			data += written;
			left -= written;
		}
	}
	if (status == B_OK) {
		// The mask can be read only by setting it, so it is put back at once.
		mode_t mask = umask(0);
		umask(mask);
		// mkostemp creates the file readable by its owner alone. An existing target passes on its
		// permission bits; a new one gets the usual default, such as 0644 under a mask of 022.
		fchmod(fd, stat(path, &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask));
		if (fsync(fd) != 0)
			status = ErrnoStatus();
	}
	// Closing can report a late write error, but an earlier error is kept.
	if (close(fd) != 0 && status == B_OK)
		status = ErrnoStatus();
	if (status == B_OK && rename(pattern.c_str(), path) != 0)
		status = ErrnoStatus();
	if (status != B_OK)
		unlink(pattern.c_str());
	return status;
}
