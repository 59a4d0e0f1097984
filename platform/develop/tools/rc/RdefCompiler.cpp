/*
 * Compiles resource scripts into a list of typed, numbered resources whose bytes are ready to
 * store. Compile works in two passes: the lexer turns the script and the scripts it includes into
 * one flat token list, then a recursive descent parser walks that list with a single position.
 * Parsed data is held as a Value, converted to the wanted type, and turned into bytes by encode.
 * Types, enum symbols and finished resources belong to the compiler object, so one Compile call
 * sees what earlier calls defined. The constructor registers the built-in types, which the parser
 * needs from the start.
 */
#include "RdefCompiler.h"
#include "platform/develop/tools/ToolSupport.h"

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

// A field of a structured type: its data type, name, fixed size and default.
struct FieldDefinition {
	// Kept as a name and looked up again when data is parsed, so the type must stay in the type
	// table.
	std::string type;
	std::string name;
	// -1 lets the encoded value decide how many bytes the field takes.
	int64 fixedSize = -1;
	bool hasDefault = false;
	// Value is defined only further down, so the default sits behind a pointer to a type that is
	// completed later. A shared_ptr accepts the incomplete type here, and copies of a field share
	// one default.
	struct Holder;
	std::shared_ptr<Holder> value;
};

struct RdefCompiler::TypeDefinition {
	std::string name;
	type_code code = 'RAWT';
	int32 id = 1;
	std::string resourceName;
	// A scalar type's size in bytes (0: not a number), its signedness, float.
	int size = 0;
	bool isSigned = false;
	bool isFloat = false;
	// Strings, raw data, messages: how the data is given.
	enum Form { kNumber, kBool, kString, kRaw, kMessage, kStruct, kBlob } form = kStruct;
	// Icons: the data is cut or zero-filled to this size (-1: any size).
	int64 forcedSize = -1;
	std::vector<FieldDefinition> fields;
};

namespace {

typedef RdefCompiler::TypeDefinition TypeDefinition;

// The lexer never emits kEnd; the parser's Peek makes that token up once the list is used up.
enum TokenKind { kEnd, kIdent, kInteger, kFloat, kString, kRaw, kTypeCode, kPunct };

struct Token {
	TokenKind kind = kEnd;
	std::string text; // identifier, punctuation, string or raw bytes
	uint64 integer = 0;
	double real = 0;
	// Error messages use this, and so does Import, which looks for files beside the script that
	// holds the token.
	std::string file;
	int line = 0;
};

// A value while it is computed: numbers keep their width until written.
struct Value {
	enum Kind { kBool, kInteger, kFloat, kString, kRaw, kMessage, kData } kind = kData;
	type_code type = 'RAWT';
	uint64 integer = 0;
	// A bare number in a script keeps this 4 and is written as four bytes; a type name or a cast
	// sets another size.
	int size = 4; // bytes of an integer or a float
	double real = 0;
	std::vector<char> bytes; // strings (with their NUL), raw data, messages
	bool isArchive = false;
};

// Stops a script that includes itself, directly or through others. The outermost script has depth
// 0.
const int kMaxIncludeDepth = 16;

// "a/b.rdef" gives "a", "b.rdef" gives ".", "/b.rdef" gives "/", and an empty path (standard
// input) gives an empty string.
std::string folder_of(const std::string& path)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return path.empty() ? std::string() : ".";
	return slash == 0 ? "/" : path.substr(0, slash);
}

// Breaks scripts into tokens; "#include" pulls another script in.
class Lexer {
public:
	// Only references are kept: the folder list, the token list and the error string must outlive
	// the lexer.
	Lexer(const std::vector<std::string>& folders, std::vector<Token>& out, std::string& error)
	    : fFolders(folders), fOut(out), fError(error)
	{
	}

	// Calls itself through Include for an included script. Both calls append to the same token
	// list, so the included tokens stand exactly where the directive was and the parser notices no
	// boundary. On false, fError holds the message and the token list is incomplete.
	bool Run(const std::string& text, const std::string& path, int depth)
	{
		// Line markers of a preprocessor ("# 12 \"file\"") name the lines' origin.
		std::string file = path;
		size_t i = 0;
		int line = 1;
		// True while nothing but blanks and comments has been seen on the line, because a
		// directive counts only there.
		bool lineStart = true;
		while (i < text.size()) {
			char c = text[i];
			if (c == '\n') {
				line++;
				lineStart = true;
				i++;
				continue;
			}
			if (isspace((unsigned char)c)) {
				i++;
				continue;
			}
			// The newline itself is left in place, so that the branch above counts the line.
			if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
				while (i < text.size() && text[i] != '\n')
					i++;
				continue;
			}
			if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
				size_t end = text.find("*/", i + 2);
				if (end == std::string::npos)
					return Fail(file, line, "comment without its end");
				// The skipped text never reaches the newline branch, so its lines are counted
				// here.
				for (size_t k = i; k < end; k++)
					line += text[k] == '\n';
				i = end + 2;
				continue;
			}
			bool atStart = lineStart;
			lineStart = false;
			Token token;
			token.file = file;
			token.line = line;
			// "#" has three meanings: a directive when a word follows at the start of a line, a
			// preprocessor's line marker, or the start of a type code.
			if (c == '#') {
				size_t k = i + 1;
				while (k < text.size() && (text[k] == ' ' || text[k] == '\t'))
					k++;
				bool word = k < text.size() && isalpha((unsigned char)text[k]);
				// The blank decides: at the start of a line "# 12" is a line marker, while "#12"
				// is a type code.
				bool marker = k > i + 1 && k < text.size() && isdigit((unsigned char)text[k]);
				if (atStart && (word || marker)) {
					// The directive runs to the end of its line. The newline is not consumed, and
					// Marker relies on it being counted afterwards.
					size_t end = text.find('\n', i);
					if (end == std::string::npos)
						end = text.size();
					std::string directive = text.substr(k, end - k);
					if (directive.compare(0, 7, "include") == 0 &&
					    !Include(directive.substr(7), file, line, depth))
						return false;
					if (marker)
						Marker(directive, file, line);
					// Other directives (left by a preprocessor) mean nothing here.
					i = end;
					continue;
				}
				i++;
				Token number;
				// A type code shares the number syntax, so #'ABCD' and #0x41424344 are the same
				// code. Number's own message is replaced by one that explains type codes.
				if (!Number(text, i, file, line, number) || number.kind != kInteger)
					return Fail(file, line, "a type code is # and a number or 'ABCD'");
				token.kind = kTypeCode;
				token.integer = number.integer;
				fOut.push_back(token);
				continue;
			}
			if (c == '"') {
				if (!String(text, i, file, line, token.text))
					return false;
				token.kind = kString;
				fOut.push_back(token);
				continue;
			}
			if (c == '$' && i + 1 < text.size() && text[i + 1] == '"') {
				if (!Raw(text, i, file, line, token.text))
					return false;
				token.kind = kRaw;
				fOut.push_back(token);
				continue;
			}
			// A sign is never part of the number; the parser's Unary handles it. A dot needs a
			// digit after it to start a float.
			if (isdigit((unsigned char)c) || c == '\'' ||
			    (c == '.' && i + 1 < text.size() && isdigit((unsigned char)text[i + 1]))) {
				if (!Number(text, i, file, line, token))
					return false;
				fOut.push_back(token);
				continue;
			}
			if (isalpha((unsigned char)c) || c == '_') {
				size_t start = i;
				while (i < text.size() && (isalnum((unsigned char)text[i]) || text[i] == '_'))
					i++;
				token.kind = kIdent;
				token.text = text.substr(start, i - start);
				fOut.push_back(token);
				continue;
			}
			if (strchr("{}()[],;=+-*/%|^&~", c) != NULL) {
				token.kind = kPunct;
				token.text = std::string(1, c);
				fOut.push_back(token);
				i++;
				continue;
			}
			return Fail(file, line, std::string("unexpected character '") + c + "'");
		}
		return true;
	}

private:
	// Answers false so that callers can report and give up in one statement.
	bool Fail(const std::string& file, int line, const std::string& message)
	{
		fError = (file.empty() ? std::string("<stdin>") : file) + ":" + std::to_string(line) +
		         ": error: " + message;
		return false;
	}

	// "12 \"file\" flags": the next line is line 12 of file.
	static void Marker(const std::string& directive, std::string& file, int& line)
	{
		char* end = NULL;
		long number = strtol(directive.c_str(), &end, 10);
		if (number <= 0 || number > INT32_MAX)
			return;
		// The newline that ends the marker line adds one: "# 12" sets 11 here, and the following
		// line is then 12.
		line = (int)number - 1;
		size_t open = directive.find('"');
		size_t close = open == std::string::npos ? open : directive.find('"', open + 1);
		if (close != std::string::npos) {
			std::string name = directive.substr(open + 1, close - open - 1);
			// Names such as "<built-in>" are no files, so the previous file name stays. It matters
			// beyond messages, since includes and imports are looked up beside this file.
			if (!name.empty() && name[0] != '<')
				file = name;
		}
	}

	bool Include(const std::string& rest, const std::string& file, int line, int depth)
	{
		size_t open = rest.find('"');
		size_t close = open == std::string::npos ? open : rest.find('"', open + 1);
		if (close == std::string::npos)
			return Fail(file, line, "#include needs a \"file\"");
		std::string name = rest.substr(open + 1, close - open - 1);
		if (depth >= kMaxIncludeDepth)
			return Fail(file, line, "includes nest too deep");
		// The option folders are tried before the including script's own folder. Import does it
		// the other way round. A script without a name, such as standard input, has no folder to
		// add.
		std::vector<std::string> folders = fFolders;
		if (!file.empty())
			folders.push_back(folder_of(file));
		for (const std::string& folder : folders) {
			std::string path = name[0] == '/' ? name : folder + "/" + name;
			std::string text;
			// The first readable file wins. From there on its errors are final, and no further
			// folder is tried.
			if (read_whole_file(path, text))
				return Run(text, path, depth + 1);
		}
		return Fail(file, line, "cannot find the included file \"" + name + "\"");
	}

	static int hex_digit(char c)
	{
		if (c >= '0' && c <= '9')
			return c - '0';
		if (c >= 'a' && c <= 'f')
			return c - 'a' + 10;
		if (c >= 'A' && c <= 'F')
			return c - 'A' + 10;
		return -1;
	}

	// Starts with i on the opening quote and leaves it behind the closing one, with the decoded
	// bytes appended to out.
	bool String(const std::string& text, size_t& i, const std::string& file, int line,
	            std::string& out)
	{
		i++;
		while (true) {
			if (i >= text.size() || text[i] == '\n')
				return Fail(file, line, "string without its closing quote");
			char c = text[i++];
			if (c == '"')
				return true;
			if (c != '\\') {
				out += c;
				continue;
			}
			if (i >= text.size())
				return Fail(file, line, "string without its closing quote");
			char e = text[i++];
			// Pairs of an escape letter and the byte it stands for. Only a hit at an even offset
			// is a letter: "n" is found at 4 and gives the newline at 5, while a real tab after a
			// backslash is found at 9 and is no match.
			static const char kSimple[] = "b\bf\fn\nr\rt\tv\v\"\"\\\\''";
			// strchr would find the array's terminator for a NUL, hence the test before it.
			const char* simple = e != '\0' ? strchr(kSimple, e) : NULL;
			if (simple != NULL && (simple - kSimple) % 2 == 0) {
				out += simple[1];
			} else if (e == 'x' || (e == '0' && i < text.size() && text[i] == 'x')) {
				// "\0x41" is accepted as another spelling of "\x41"; the x still has to be
				// skipped.
				if (e == '0')
					i++;
				int value = 0, digits = 0;
				// Two digits at most, so "\x414" is the character 0x41 followed by the digit 4.
				while (digits < 2 && i < text.size() && hex_digit(text[i]) >= 0) {
					value = value * 16 + hex_digit(text[i++]);
					digits++;
				}
				if (digits == 0)
					return Fail(file, line, "\\x needs hexadecimal digits");
				out += (char)value;
			} else if (e >= '0' && e <= '7') {
				// The first octal digit is already read and up to two more follow: "\101" is 1 *
				// 64 + 0 * 8 + 1 = 65. A lone "\0" gives a NUL byte inside the string.
				int value = e - '0', digits = 1;
				while (digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
					value = value * 8 + (text[i++] - '0');
					digits++;
				}
				out += (char)value;
			} else {
				// An unknown escape keeps its character and loses the backslash.
				out += e;
			}
		}
	}

	bool Raw(const std::string& text, size_t& i, const std::string& file, int line,
	         std::string& out)
	{
		i += 2;
		// Holds the first digit of a pair until the second arrives; -1 means that none is waiting.
		int high = -1;
		while (true) {
			if (i >= text.size())
				return Fail(file, line, "raw data without its closing quote");
			char c = text[i++];
			if (c == '"')
				break;
			if (c == '\n')
				line++;
			// Blanks may stand anywhere, even between the two digits of a byte: $"4a 4 B" is the
			// bytes 0x4A and 0x4B.
			if (isspace((unsigned char)c))
				continue;
			int digit = hex_digit(c);
			if (digit < 0)
				return Fail(file, line, std::string("'") + c + "' in raw data");
			if (high < 0) {
				high = digit;
			} else {
				out += (char)(high << 4 | digit);
				high = -1;
			}
		}
		if (high >= 0)
			return Fail(file, line, "raw data needs an even number of digits");
		return true;
	}

	// Reads a character constant, an integer or a float starting at i and moves i behind it.
	// Integers are unsigned 64-bit here; the parser applies signs and sizes later.
	bool Number(const std::string& text, size_t& i, const std::string& file, int line, Token& token)
	{
		token.kind = kInteger;
		if (i < text.size() && text[i] == '\'') {
			// 'ABCD': the characters packed first-highest.
			size_t end = text.find('\'', i + 1);
			// Eight characters are what fits into 64 bits. Escapes are not decoded between these
			// quotes.
			if (end == std::string::npos || end == i + 1 || end - i - 1 > 8)
				return Fail(file, line, "a character constant is 1 to 8 characters in quotes");
			uint64 value = 0;
			// 'ABCD' becomes 0x41424344: each step moves the earlier characters up by one byte.
			for (size_t k = i + 1; k < end; k++)
				value = value << 8 | (unsigned char)text[k];
			token.integer = value;
			i = end + 1;
			return true;
		}
		size_t start = i;
		int base = 10;
		if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
			base = 16;
			i += 2;
		} else if (text[i] == '0' && i + 1 < text.size() &&
		           (text[i + 1] == 'b' || text[i + 1] == 'B')) {
			base = 2;
			i += 2;
		}
		size_t digitsStart = i;
		// Takes letters too, so "12abc" is reported as one bad number instead of being split into
		// a number and a name.
		while (i < text.size() && isalnum((unsigned char)text[i]))
			i++;
		bool isFloat = base == 10 && i < text.size() && text[i] == '.';
		// Only decimal numbers have exponents; in 0x1e5 the e is a digit.
		if (base == 10) {
			for (size_t k = digitsStart; k < i; k++)
				isFloat = isFloat || text[k] == 'e' || text[k] == 'E';
		}
		if (isFloat) {
			char* end = NULL;
			// strtod reads from the number's first character and decides where it ends, because
			// the loop above stops at a dot or at the sign in "1e-5". The copy is cut to 64
			// characters so that the rest of the script is not copied for each float.
			std::string number = text.substr(start, std::min<size_t>(text.size() - start, 64));
			token.real = strtod(number.c_str(), &end);
			if (end == number.c_str())
				return Fail(file, line, "bad number");
			i = start + (end - number.c_str());
			token.kind = kFloat;
			return true;
		}
		std::string digits = text.substr(digitsStart, i - digitsStart);
		// A leading zero means octal, as in C: "010" is 8 and "09" is a bad digit. A single "0"
		// stays decimal.
		if (base == 10 && digits.size() > 1 && digits[0] == '0')
			base = 8;
		if (digits.empty())
			return Fail(file, line, "bad number");
		uint64 value = 0;
		for (char d : digits) {
			// hex_digit serves every base, so the result must still be checked against the base:
			// "b" is a digit in 0xb and an error in 11b.
			int digit = hex_digit(d);
			if (digit < 0 || digit >= base)
				return Fail(file, line, "bad digit in '" + text.substr(start, i - start) + "'");
			uint64 next = value * base + digit;
			if ((next - digit) / base != value)
				return Fail(file, line, "number too large");
			value = next;
		}
		token.integer = value;
		return true;
	}

	const std::vector<std::string>& fFolders;
	std::vector<Token>& fOut;
	std::string& fError;
};

// Writes the lowest bytes first and drops those above size. Negative numbers come as 64-bit two's
// complement, so the cut keeps them right: -1 with size 2 is FF FF.
void put_le(std::vector<char>& out, uint64 value, int size)
{
	for (int i = 0; i < size; i++)
		out.push_back((char)(value >> (8 * i)));
}

// The platform's flattened message: header, field headers, then each field's
// name and its items (each with a length in front).
struct FlatField {
	std::string name;
	type_code type;
	std::vector<std::vector<char>> items;
};

// Chooses the bucket of a field, so it must give the same result as the hash of whoever looks the
// field up. Characters go through signed char to extend their sign alike on every machine. For
// "a", h is 0x61, the result is 0x61 ^ 0x61000 = 0x61061, and modulo 5 that is bucket 4.
uint32 field_hash(const std::string& name)
{
	uint32 h = 0;
	for (char c : name)
		h = ((h << 7) ^ (h >> 24)) ^ (uint32)(int32)(signed char)c;
	return h ^ (h << 12);
}

// A message without fields takes 68 bytes: 48 of header and 5 buckets of 4. Each field adds a
// 24-byte field header, its name with a NUL, and its items. One int32 field named "x" therefore
// adds 24 + 2 + 8.
std::vector<char> flatten_message(uint32 what, const std::vector<FlatField>& fields)
{
	const uint32 kBuckets = 5;
	// The buckets hold the index of their first field and next links fields that share a bucket;
	// -1 means an empty bucket or the end of a chain.
	std::vector<int32> buckets(kBuckets, -1), next(fields.size(), -1);
	for (size_t i = 0; i < fields.size(); i++) {
		uint32 bucket = field_hash(fields[i].name) % kBuckets;
		if (buckets[bucket] < 0) {
			buckets[bucket] = (int32)i;
			continue;
		}
		// Appends at the chain's end, so fields of one bucket stay in the order they were given.
		int32 last = buckets[bucket];
		while (next[last] >= 0)
			last = next[last];
		next[last] = (int32)i;
	}
	// Field headers come before the data in the output but hold offsets into it, so both parts
	// grow side by side and are joined at the end.
	std::vector<char> headers, data;
	for (size_t i = 0; i < fields.size(); i++) {
		const FlatField& field = fields[i];
		// Counted from the start of the data part, not of the message, and points at the field's
		// name.
		uint32 offset = (uint32)data.size();
		data.insert(data.end(), field.name.begin(), field.name.end());
		data.push_back('\0');
		// Covers the items and their 4-byte lengths, but not the name.
		uint32 size = 0;
		for (const std::vector<char>& item : field.items) {
			put_le(data, item.size(), 4);
			data.insert(data.end(), item.begin(), item.end());
			size += 4 + (uint32)item.size();
		}
		put_le(headers, 1, 2);
		// The name's length includes its NUL.
		put_le(headers, field.name.size() + 1, 2);
		put_le(headers, field.type, 4);
		put_le(headers, field.items.size(), 4);
		put_le(headers, size, 4);
		put_le(headers, offset, 4);
		put_le(headers, (uint32)next[i], 4);
	}
	std::vector<char> out;
	// "HMF1" read as a little-endian number.
	put_le(out, 0x31464D48, 4);
	put_le(out, what, 4);
	put_le(out, 1, 4);
	for (int i = 0; i < 6; i++)
		put_le(out, 0xFFFFFFFF, 4);
	put_le(out, data.size(), 4);
	put_le(out, fields.size(), 4);
	put_le(out, kBuckets, 4);
	for (int32 bucket : buckets)
		put_le(out, (uint32)bucket, 4);
	out.insert(out.end(), headers.begin(), headers.end());
	out.insert(out.end(), data.begin(), data.end());
	return out;
}

// Gives the final bytes of a value. For numbers, size decides the width, so Convert must have set
// it before; a bool takes one byte, and the remaining kinds hold finished bytes already.
std::vector<char> encode(const Value& value)
{
	std::vector<char> out;
	switch (value.kind) {
		case Value::kBool:
			out.push_back(value.integer != 0 ? 1 : 0);
			break;
		case Value::kInteger:
			put_le(out, value.integer, value.size);
			break;
		case Value::kFloat:
			// The value is narrowed to a float first, and then its bit pattern is copied, so the
			// bytes come out lowest first like those of integers.
			if (value.size == 4) {
				float f = (float)value.real;
				uint32 bits;
				memcpy(&bits, &f, 4);
				put_le(out, bits, 4);
			} else {
				uint64 bits;
				memcpy(&bits, &value.real, 8);
				put_le(out, bits, 8);
			}
			break;
		default:
			out = value.bytes;
			break;
	}
	return out;
}

struct ScalarType {
	const char* name;
	type_code code;
	int size;
	bool isSigned;
	bool isFloat;
};

// The sizes are fixed numbers, not sizeof, so size_t and time_t take 8 bytes whatever machine
// compiles the script.
const ScalarType kScalars[] = {
    {"int8", 'BYTE', 1, true, false},    {"uint8", 'UBYT', 1, false, false},
    {"int16", 'SHRT', 2, true, false},   {"uint16", 'USHT', 2, false, false},
    {"int32", 'LONG', 4, true, false},   {"uint32", 'ULNG', 4, false, false},
    {"int64", 'LLNG', 8, true, false},   {"uint64", 'ULLG', 8, false, false},
    {"size_t", 'SIZT', 8, false, false}, {"ssize_t", 'SSZT', 8, true, false},
    {"off_t", 'OFFT', 8, true, false},   {"time_t", 'TIME', 8, true, false},
    {"float", 'FLOT', 4, true, true},    {"double", 'DBLE', 8, true, true},
};

// Consulted after the script's own enum symbols, so a script can give these names other values.
const struct {
	const char* name;
	int32 value;
} kPredefined[] = {
    {"B_SINGLE_LAUNCH", 0},      {"B_MULTIPLE_LAUNCH", 1}, {"B_EXCLUSIVE_LAUNCH", 2},
    {"B_BACKGROUND_APP", 4},     {"B_ARGV_ONLY", 8},       {"B_APPV_DEVELOPMENT", 0},
    {"B_APPV_ALPHA", 1},         {"B_APPV_BETA", 2},       {"B_APPV_GAMMA", 3},
    {"B_APPV_GOLDEN_MASTER", 4}, {"B_APPV_FINAL", 5},
};

// Leaves size at 0. For a number type the caller has to set it, or encode would write no bytes.
std::shared_ptr<TypeDefinition> make_type(const char* name, type_code code,
                                          TypeDefinition::Form form, int32 id = 1,
                                          const char* resourceName = "")
{
	auto type = std::make_shared<TypeDefinition>();
	type->name = name;
	type->code = code;
	type->form = form;
	type->id = id;
	type->resourceName = resourceName;
	return type;
}

// The field type is stored unchecked. Struct looks it up and uses the result without a test for
// null, so the name must be registered under exactly this spelling.
void add_field(TypeDefinition& type, const char* fieldType, const char* name, int64 fixedSize = -1)
{
	FieldDefinition field;
	field.type = fieldType;
	field.name = name;
	field.fixedSize = fixedSize;
	type.fields.push_back(field);
}

} // namespace

struct FieldDefinition::Holder {
	Value value;
};

namespace {

// The parser over the tokens of one script.
class Parser {
public:
	// Keeps references only. Symbols, types and resources are written straight into the compiler's
	// tables, so what was read before an error remains there.
	Parser(const std::vector<Token>& tokens, const RdefOptions& options,
	       std::map<std::string, int32>& symbols,
	       std::map<std::string, std::shared_ptr<TypeDefinition>>& types,
	       std::vector<CompiledResource>& resources, std::string& error)
	    : fTokens(tokens), fOptions(options), fSymbols(symbols), fTypes(types),
	      fResources(resources), fError(error)
	{
	}

	bool Run()
	{
		// Stray semicolons between statements are accepted. The statement words are plain
		// identifiers, with a meaning only in this place.
		while (Peek().kind != kEnd) {
			if (IsPunct(";")) {
				fAt++;
				continue;
			}
			if (IsWord("enum")) {
				if (!Enum())
					return false;
			} else if (IsWord("type")) {
				if (!Type())
					return false;
			} else if (IsWord("resource")) {
				if (!Resource())
					return false;
			} else {
				return Fail("expected enum, type or resource");
			}
		}
		return true;
	}

private:
	// Reading past the last token is allowed and gives an end token, so the look-ahead tests need
	// no bounds checks.
	const Token& Peek(size_t ahead = 0) const
	{
		static const Token kEndToken;
		size_t at = fAt + ahead;
		if (at < fTokens.size())
			return fTokens[at];
		return fTokens.empty() ? kEndToken : EndAfterLast();
	}

	// The end token borrows the last token's file and line, so an error about a cut-off script
	// points at its last line.
	const Token& EndAfterLast() const
	{
		fEnd.file = fTokens.back().file;
		fEnd.line = fTokens.back().line;
		return fEnd;
	}

	bool IsPunct(const char* text, size_t ahead = 0) const
	{
		const Token& token = Peek(ahead);
		return token.kind == kPunct && token.text == text;
	}

	bool IsWord(const char* text, size_t ahead = 0) const
	{
		const Token& token = Peek(ahead);
		return token.kind == kIdent && token.text == text;
	}

	// Reports the place of the current token, so callers leave fAt on the token they complain
	// about, or move it back there.
	bool Fail(const std::string& message)
	{
		const Token& token = Peek();
		std::string near;
		if (token.kind == kEnd)
			near = " at the end";
		else if (token.kind == kIdent || token.kind == kPunct)
			near = " near '" + token.text + "'";
		fError = (token.file.empty() ? std::string("<stdin>") : token.file) + ":" +
		         std::to_string(token.line) + ": error: " + message + near;
		return false;
	}

	bool Expect(const char* punct)
	{
		if (!IsPunct(punct))
			return Fail(std::string("expected '") + punct + "'");
		fAt++;
		return true;
	}

	const TypeDefinition* FindType(const std::string& name) const
	{
		auto found = fTypes.find(name);
		return found != fTypes.end() ? found->second.get() : nullptr;
	}

	bool Enum()
	{
		fAt++;
		if (!Expect("{"))
			return false;
		int64 next = 0;
		while (!IsPunct("}")) {
			if (Peek().kind != kIdent)
				return Fail("expected a name in the enum");
			std::string name = Peek().text;
			fAt++;
			if (IsPunct("=")) {
				fAt++;
				Value value;
				if (!Expression(value))
					return false;
				if (value.kind != Value::kInteger && value.kind != Value::kBool)
					return Fail("an enum value is a number");
				// Values are cut to 32 bits.
				next = (int32)value.integer;
			}
			// Stored at once, so later entries of the same enum can use the name. A name defined
			// twice takes the newer value.
			fSymbols[name] = (int32)next;
			// Counts on from the last value: { a, b = 10, c } gives 0, 10 and 11. The counter is
			// 64 bits wide, so going past INT32_MAX is no signed overflow.
			next++;
			// The loop tests for "}" again after a comma, which is what permits a trailing comma.
			if (IsPunct(","))
				fAt++;
			else if (!IsPunct("}"))
				return Fail("expected ',' or '}'");
		}
		fAt++;
		return Expect(";");
	}

	// type [(id[, "name"])] [#code] name { datatype field ['[' n ']'] [= expr], ... };
	bool Type()
	{
		fAt++;
		auto type = std::make_shared<TypeDefinition>();
		if (IsPunct("(")) {
			fAt++;
			Value id;
			if (!Expression(id))
				return false;
			type->id = (int32)id.integer;
			if (IsPunct(",")) {
				fAt++;
				if (Peek().kind != kString)
					return Fail("expected the resource name");
				type->resourceName = Peek().text;
				fAt++;
			}
			if (!Expect(")"))
				return false;
		}
		if (Peek().kind == kTypeCode) {
			type->code = (type_code)Peek().integer;
			fAt++;
		}
		if (Peek().kind != kIdent)
			return Fail("expected the type's name");
		type->name = Peek().text;
		fAt++;
		if (!Expect("{"))
			return false;
		while (!IsPunct("}")) {
			FieldDefinition field;
			// A field can name only types already in the table; the new type enters it after its
			// closing brace. This check is what lets Struct look up field types without testing
			// the result.
			if (Peek().kind != kIdent || FindType(Peek().text) == nullptr)
				return Fail("expected the data type of a field");
			field.type = Peek().text;
			fAt++;
			if (Peek().kind != kIdent)
				return Fail("expected the field's name");
			field.name = Peek().text;
			fAt++;
			if (IsPunct("[")) {
				fAt++;
				Value size;
				if (!Expression(size) || size.kind != Value::kInteger)
					return Fail("expected the field's size");
				field.fixedSize = (int64)size.integer;
				// Up to 16777216 bytes; the limit bounds what Struct allocates when it pads the
				// field.
				if (field.fixedSize < 0 || field.fixedSize > (1 << 24))
					return Fail("bad field size");
				if (!Expect("]"))
					return false;
			}
			if (IsPunct("=")) {
				fAt++;
				// The default is parsed once here, but converted to the field's type only when a
				// struct leaves the field out. A default of the wrong kind is therefore reported
				// at that use.
				field.hasDefault = true;
				field.value = std::make_shared<FieldDefinition::Holder>();
				if (!Data(field.value->value))
					return false;
			}
			type->fields.push_back(field);
			if (IsPunct(","))
				fAt++;
			else if (!IsPunct("}"))
				return Fail("expected ',' or '}'");
		}
		fAt++;
		fTypes[type->name] = type;
		return Expect(";");
	}

	// resource [id] [#code | (#code)] data ;
	bool Resource()
	{
		fAt++;
		bool hasId = false, hasName = false;
		int32 id = 0;
		std::string name;
		type_code code = 0;
		// A parenthesis directly before a type code is the (#code) form, which is handled below.
		if (IsPunct("(") && Peek(1).kind != kTypeCode) {
			fAt++;
			if (Peek().kind == kString) {
				hasName = true;
				name = Peek().text;
				fAt++;
			} else if (!IsPunct(")")) {
				// Remembered before Expression moves on. With autoNames, an id given by an enum
				// symbol also names the resource, unless an explicit name follows the comma.
				std::string symbol = Peek().kind == kIdent ? Peek().text : std::string();
				Value value;
				if (!Expression(value))
					return false;
				if (value.kind != Value::kInteger)
					return Fail("a resource id is a number");
				hasId = true;
				id = (int32)value.integer;
				if (fOptions.autoNames && !symbol.empty() && fSymbols.count(symbol) > 0) {
					hasName = true;
					name = symbol;
				}
				if (IsPunct(",")) {
					fAt++;
					if (Peek().kind != kString)
						return Fail("expected the resource name");
					hasName = true;
					name = Peek().text;
					fAt++;
				}
			}
			if (!Expect(")"))
				return false;
		}
		if (Peek().kind == kTypeCode) {
			code = (type_code)Peek().integer;
			fAt++;
		} else if (IsPunct("(") && Peek(1).kind == kTypeCode) {
			code = (type_code)Peek(1).integer;
			fAt += 2;
			if (!Expect(")"))
				return false;
		}
		// A resource that names no id or name takes its data type's.
		int32 defaultId = 1;
		std::string defaultName;
		// Only looks at the type name; Data consumes it. This is how "resource app_signature ..."
		// gets id 1 and the name "BEOS:APP_SIG" without stating them.
		if (Peek().kind == kIdent && FindType(Peek().text) != nullptr) {
			defaultId = FindType(Peek().text)->id;
			defaultName = FindType(Peek().text)->resourceName;
		}
		Value value;
		if (!Data(value))
			return false;
		if (!Expect(";"))
			return false;

		CompiledResource resource;
		// 0 means that no code was given. A given code changes only the label, not the bytes.
		resource.type = code != 0 ? code : value.type;
		resource.id = hasId ? id : defaultId;
		resource.name = hasName ? name : defaultName;
		resource.data = encode(value);
		// Type and id together identify a resource; the name plays no part. Compile does not empty
		// the list, so resources of earlier calls count too.
		for (CompiledResource& old : fResources) {
			if (old.type != resource.type || old.id != resource.id)
				continue;
			if (!fOptions.mergeDuplicates) {
				// The semicolon is already consumed; stepping back makes the message point at this
				// resource, not at whatever follows it.
				fAt--;
				return Fail("a resource of this type with id " + std::to_string(resource.id) +
				            " exists already");
			}
			// The newer resource takes the older one's place in the list, so the order does not
			// change.
			old = std::move(resource);
			return true;
		}
		fResources.push_back(std::move(resource));
		return true;
	}

	// Any data form: typed data, arrays, messages, imports, expressions.
	bool Data(Value& out)
	{
		if (IsWord("array"))
			return Array(out);
		if (IsWord("import"))
			return Import(out);
		if (IsWord("message"))
			return Message(out, false);
		if (IsWord("archive"))
			return Message(out, true);
		// Comes after the keywords because "message" is a registered type as well. Names that are
		// no type, such as enum symbols, go on to Expression.
		if (Peek().kind == kIdent) {
			const TypeDefinition* type = FindType(Peek().text);
			if (type != nullptr) {
				fAt++;
				return Typed(*type, out);
			}
		}
		return Expression(out);
	}

	bool Array(Value& out)
	{
		fAt++;
		out = Value();
		out.kind = Value::kRaw;
		out.type = 'RAWT';
		if (IsWord("import")) {
			Value imported;
			if (!Import(imported))
				return false;
			out.bytes = imported.bytes;
			return true;
		}
		return DataList(out.bytes);
	}

	// { d, d, ... } as the concatenation of the items.
	bool DataList(std::vector<char>& bytes)
	{
		if (!Expect("{"))
			return false;
		while (!IsPunct("}")) {
			Value item;
			if (!Data(item))
				return false;
			// Each item keeps its own width: { 1, int8 2, "a" } is 4 + 1 + 2 bytes. Empty braces
			// give no bytes.
			std::vector<char> encoded = encode(item);
			bytes.insert(bytes.end(), encoded.begin(), encoded.end());
			if (IsPunct(","))
				fAt++;
			else if (!IsPunct("}"))
				return Fail("expected ',' or '}'");
		}
		fAt++;
		return true;
	}

	bool Import(Value& out)
	{
		fAt++;
		if (Peek().kind != kString)
			return Fail("import needs a \"file\"");
		std::string name = Peek().text;
		std::vector<std::string> folders = fOptions.includeFolders;
		// Search order: beside the script that holds this token, then the include folders, then
		// the current folder. The first readable file wins.
		if (!Peek().file.empty())
			folders.insert(folders.begin(), folder_of(Peek().file));
		folders.push_back(".");
		std::string text;
		bool found = false;
		for (const std::string& folder : folders) {
			std::string path = name[0] == '/' ? name : folder + "/" + name;
			if (read_whole_file(path, text)) {
				found = true;
				break;
			}
		}
		if (!found)
			return Fail("cannot read the imported file \"" + name + "\"");
		// Moved on only after success, so a failure is reported at the file's name.
		fAt++;
		out = Value();
		out.kind = Value::kRaw;
		out.type = 'RAWT';
		out.bytes.assign(text.begin(), text.end());
		return true;
	}

	// message [(what)] { [#code] [type] "name" = data, ... }
	// archive [(["add_on"] [, what])] Class { ... }
	bool Message(Value& out, bool archive)
	{
		// Skips one token without looking at it, the word "message" or "archive". Typed depends on
		// this when it steps back by one token.
		fAt++;
		uint32 what = 0;
		std::string addOn;
		if (IsPunct("(")) {
			fAt++;
			if (archive && Peek().kind == kString) {
				addOn = Peek().text;
				fAt++;
				if (IsPunct(","))
					fAt++;
			}
			if (!IsPunct(")")) {
				Value value;
				if (!Expression(value))
					return false;
				what = (uint32)value.integer;
			}
			if (!Expect(")"))
				return false;
		}
		std::vector<FlatField> fields;
		if (archive) {
			if (Peek().kind != kIdent)
				return Fail("expected the archived class's name");
			std::string className = Peek().text;
			fAt++;
			// The class name is the first field and the add-on, when given, the second; the fields
			// in the braces follow. Both are stored as strings with their NUL.
			fields.push_back({"class", 'CSTR', {Bytes(className)}});
			if (!addOn.empty())
				fields.push_back({"add_on", 'CSTR', {Bytes(addOn)}});
		}
		if (!Expect("{"))
			return false;
		while (!IsPunct("}")) {
			type_code code = 0;
			if (Peek().kind == kTypeCode) {
				code = (type_code)Peek().integer;
				fAt++;
			}
			const TypeDefinition* type = nullptr;
			if (Peek().kind == kIdent) {
				type = FindType(Peek().text);
				if (type == nullptr)
					return Fail("unknown data type");
				fAt++;
			}
			if (Peek().kind != kString)
				return Fail("expected the field's \"name\"");
			std::string name = Peek().text;
			fAt++;
			if (!Expect("="))
				return false;
			Value value;
			// With a type name the data is converted to that type; without one it keeps the type
			// it has by itself.
			if (type != nullptr ? !Typed(*type, value) : !Data(value))
				return false;
			// A #code relabels the field and leaves the encoded bytes as they are.
			type_code fieldType = code != 0 ? code : value.type;
			FlatField* field = nullptr;
			// Repeating a name adds an item to the existing field: "n" = 1, "n" = 2 makes one
			// field with two items. A field has one type code, so a differing one is an error.
			for (FlatField& existing : fields) {
				if (existing.name == name)
					field = &existing;
			}
			if (field == nullptr) {
				fields.push_back({name, fieldType, {}});
				field = &fields.back();
			} else if (field->type != fieldType) {
				return Fail("field \"" + name + "\" was given another type before");
			}
			// The pointer is used before another field can be added, which could move the vector's
			// elements.
			field->items.push_back(encode(value));
			if (IsPunct(","))
				fAt++;
			else if (!IsPunct("}"))
				return Fail("expected ',' or '}'");
		}
		fAt++;
		out = Value();
		out.kind = Value::kMessage;
		out.type = 'MSGG';
		out.bytes = flatten_message(what, fields);
		return true;
	}

	static std::vector<char> Bytes(const std::string& text)
	{
		std::vector<char> bytes(text.begin(), text.end());
		bytes.push_back('\0');
		return bytes;
	}

	// Tells whether a value follows a type name, or whether the name stands alone, as in "resource
	// int32;", and means zero. Brackets that close, commas and semicolons start no data.
	bool StartsData() const
	{
		const Token& token = Peek();
		if (token.kind == kEnd)
			return false;
		if (token.kind == kPunct)
			return token.text == "(" || token.text == "-" || token.text == "~" ||
			       token.text == "+" || token.text == "{";
		return true;
	}

	// Data of a named type: "type { fields }", "type data" or "type" alone.
	bool Typed(const TypeDefinition& type, Value& out)
	{
		switch (type.form) {
			case TypeDefinition::kNumber:
			case TypeDefinition::kBool:
			case TypeDefinition::kString:
			case TypeDefinition::kRaw:
			case TypeDefinition::kMessage: {
				Value value;
				if (!StartsData()) {
					value = Zero(type);
				} else if (type.form == TypeDefinition::kMessage && IsPunct("{")) {
					// A message type may be followed directly by its braces. Message skips one
					// token first, so stepping back onto the type name makes it arrive at the "{".
					fAt--;
					if (!Message(value, false))
						return false;
				} else if (!Data(value)) {
					return false;
				}
				if (!Convert(type, value, out))
					return false;
				break;
			}
			case TypeDefinition::kBlob: {
				Value value;
				value.kind = Value::kRaw;
				if (IsPunct("{")) {
					if (!DataList(value.bytes))
						return false;
				} else if (!Data(value)) {
					return false;
				}
				out = Value();
				out.kind = Value::kRaw;
				out.bytes = encode(value);
				// Cuts longer data and fills shorter data with zeros, so a mini_icon always has
				// 256 bytes. -1 leaves the data as it is.
				if (type.forcedSize >= 0)
					out.bytes.resize((size_t)type.forcedSize, '\0');
				break;
			}
			case TypeDefinition::kStruct:
				if (!Struct(type, out))
					return false;
				break;
		}
		// Set last, since the blob and struct branches build a fresh Value that still has the
		// default code.
		out.type = type.code;
		return true;
	}

	Value Zero(const TypeDefinition& type)
	{
		Value value;
		switch (type.form) {
			case TypeDefinition::kNumber:
				value.kind = type.isFloat ? Value::kFloat : Value::kInteger;
				break;
			case TypeDefinition::kBool:
				value.kind = Value::kBool;
				break;
			case TypeDefinition::kString:
				value.kind = Value::kString;
				// An empty string is still one byte, its NUL.
				value.bytes.push_back('\0');
				break;
			case TypeDefinition::kMessage:
				value.kind = Value::kMessage;
				// A message cannot be zero bytes long; this is the flattened form with no fields.
				value.bytes = flatten_message(0, {});
				break;
			default:
				value.kind = Value::kRaw;
				break;
		}
		value.size = type.size > 0 ? type.size : 4;
		value.type = type.code;
		return value;
	}

	// Makes value one of the type (the rules of casts).
	bool Convert(const TypeDefinition& type, const Value& value, Value& out)
	{
		out = value;
		out.type = type.code;
		switch (type.form) {
			case TypeDefinition::kNumber:
				if (value.kind == Value::kInteger || value.kind == Value::kBool) {
					if (type.isFloat) {
						out.kind = Value::kFloat;
						// Goes through a signed integer, so that -1, held as a large unsigned
						// number, becomes -1.0.
						out.real = (double)(int64)value.integer;
					}
				} else if (value.kind == Value::kFloat) {
					if (!type.isFloat) {
						out.kind = Value::kInteger;
						// Drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
						out.integer = (uint64)(int64)value.real;
					}
				} else {
					return Fail("only numbers cast to " + type.name);
				}
				// Only the width is set; there is no range check, and encode cuts the number. int8
				// 300 is written as 300 - 256 = 44.
				out.size = type.size;
				return true;
			case TypeDefinition::kBool:
				if (value.kind != Value::kBool && value.kind != Value::kInteger)
					return Fail("expected true or false");
				out.kind = Value::kBool;
				return true;
			case TypeDefinition::kString:
				if (value.kind != Value::kString)
					return Fail("expected a string");
				return true;
			case TypeDefinition::kMessage:
				if (value.kind != Value::kMessage)
					return Fail("expected a message");
				return true;
			default:
				out.kind = Value::kRaw;
				// Any kind of value is accepted here and taken as its encoded bytes.
				out.bytes = encode(value);
				return true;
		}
	}

	// { [field =] data, ... }: in order, then by name; others take their defaults.
	bool Struct(const TypeDefinition& type, Value& out)
	{
		// Values are collected by field index first and written afterwards, so the output follows
		// the type's field order however the script orders them.
		std::vector<Value> values(type.fields.size());
		std::vector<bool> given(type.fields.size(), false);
		if (IsPunct("{")) {
			fAt++;
			size_t position = 0;
			while (!IsPunct("}")) {
				size_t index = position;
				// Needs two tokens of look-ahead: a name without "=" behind it is data, such as an
				// enum symbol.
				if (Peek().kind == kIdent && IsPunct("=", 1)) {
					// One past the last field stands for "not found".
					index = type.fields.size();
					for (size_t i = 0; i < type.fields.size(); i++) {
						if (type.fields[i].name == Peek().text)
							index = i;
					}
					if (index == type.fields.size())
						return Fail(type.name + " has no field of that name");
					fAt += 2;
				}
				if (index >= type.fields.size())
					return Fail("too many values for " + type.name);
				const TypeDefinition* fieldType = FindType(type.fields[index].type);
				Value value;
				// Nested braces are read here because Data accepts no bare "{".
				if (fieldType->form == TypeDefinition::kStruct && IsPunct("{")) {
					if (!Struct(*fieldType, values[index]))
						return false;
				} else if (!Data(value) || !Convert(*fieldType, value, values[index])) {
					return false;
				}
				given[index] = true;
				// Values without a name continue after the last one given. For rgb_color, { 10,
				// blue = 30, 40 } sets red 10, blue 30 and alpha 40, and green becomes 0.
				position = index + 1;
				if (IsPunct(","))
					fAt++;
				else if (!IsPunct("}"))
					return Fail("expected ',' or '}'");
			}
			fAt++;
		} else if (StartsData() && type.fields.size() == 1) {
			// A type with a single field takes its value without braces.
			const TypeDefinition* fieldType = FindType(type.fields[0].type);
			Value value;
			if (!Data(value) || !Convert(*fieldType, value, values[0]))
				return false;
			given[0] = true;
		}
		out = Value();
		out.kind = Value::kData;
		for (size_t i = 0; i < type.fields.size(); i++) {
			const FieldDefinition& field = type.fields[i];
			const TypeDefinition* fieldType = FindType(field.type);
			Value value = values[i];
			if (!given[i]) {
				if (field.hasDefault) {
					if (!Convert(*fieldType, field.value->value, value))
						return false;
				} else {
					value = Zero(*fieldType);
				}
			}
			std::vector<char> bytes = encode(value);
			if (field.fixedSize >= 0) {
				// Pads with zeros or cuts. A cut string would lose its NUL, so the last byte is
				// set to one: 70 characters in a 64-byte field keep the first 63. A size of 0
				// leaves no last byte to set.
				bytes.resize((size_t)field.fixedSize, '\0');
				if (fieldType->form == TypeDefinition::kString && !bytes.empty())
					bytes.back() = '\0';
			}
			// Fields follow each other without alignment gaps.
			out.bytes.insert(out.bytes.end(), bytes.begin(), bytes.end());
		}
		return true;
	}

	// Expressions: | ^ & + - * / % on integers, unary - ~, casts, parentheses.
	bool Expression(Value& out) { return Binary(out, 0); }

	static int Precedence(const std::string& op)
	{
		// From the loosest to the tightest binding; the index is the level Binary works at. Any
		// other punctuation gives -1, which ends the operator loops.
		static const char* const kLevels[] = {"|", "^", "&", "+-", "*/%"};
		for (int level = 0; level < 5; level++) {
			if (strstr(kLevels[level], op.c_str()) != NULL && op.size() == 1)
				return level;
		}
		return -1;
	}

	// Reads operands with the next tighter level and joins them from left to right. 2 + 3 * 4 is
	// 14 because the right side of "+" takes the product first, and 10 - 4 - 3 is (10 - 4) - 3 =
	// 3. Level 5 lies beyond the table and reads a single operand.
	bool Binary(Value& out, int level)
	{
		if (level == 5)
			return Unary(out);
		if (!Binary(out, level + 1))
			return false;
		while (Peek().kind == kPunct && Precedence(Peek().text) == level) {
			char op = Peek().text[0];
			fAt++;
			Value right;
			if (!Binary(right, level + 1))
				return false;
			if (!Arithmetic(op, out, right))
				return false;
		}
		return true;
	}

	bool Arithmetic(char op, Value& left, const Value& right)
	{
		bool integers = (left.kind == Value::kInteger || left.kind == Value::kBool) &&
		                (right.kind == Value::kInteger || right.kind == Value::kBool);
		if (!integers)
			return Fail(std::string("'") + op + "' works on integers");
		// Arithmetic is 32-bit: only the low 32 bits of each operand take part.
		int32 a = (int32)left.integer, b = (int32)right.integer;
		int64 result = 0;
		switch (op) {
			case '|':
				result = a | b;
				break;
			case '^':
				result = a ^ b;
				break;
			case '&':
				result = a & b;
				break;
			case '+':
				// Computed in 64 bits, where it cannot overflow, and cut below: 0x7FFFFFFF + 1
				// wraps to -2147483648.
				result = (int64)a + b;
				break;
			case '-':
				result = (int64)a - b;
				break;
			case '*':
				result = (int64)a * b;
				break;
			case '/':
			case '%':
				if (b == 0)
					return Fail("division by zero");
				// This quotient does not fit an int32, and dividing would be undefined in C++. The
				// 64-bit product is 2147483648, which wraps back to INT32_MIN; the remainder is 0.
				if (a == INT32_MIN && b == -1)
					result = op == '/' ? (int64)a * -1 : 0;
				else
					result = op == '/' ? a / b : a % b;
				break;
		}
		// Starting afresh drops the size a cast gave the left operand, so a result is a 4-byte
		// integer.
		left = Value();
		left.kind = Value::kInteger;
		left.type = 'LONG';
		// Cut to 32 bits, then sign-extended, so that a later conversion to int64 or float keeps
		// negative results.
		left.integer = (uint64)(int64)(int32)(uint32)result;
		return true;
	}

	bool Unary(Value& out)
	{
		if (IsPunct("-") || IsPunct("~") || IsPunct("+")) {
			char op = Peek().text[0];
			fAt++;
			// Calls itself for the operand, so signs can be stacked, as in ~-1.
			if (!Unary(out))
				return false;
			if (op == '+')
				return true;
			if (out.kind == Value::kFloat && op == '-') {
				out.real = -out.real;
				return true;
			}
			if (out.kind != Value::kInteger)
				return Fail(std::string("'") + op + "' works on numbers");
			// Works on all 64 bits, unlike the binary operators, so int64 -5000000000 keeps its
			// full value.
			out.integer = op == '-' ? (uint64)(-(int64)out.integer) : ~out.integer;
			return true;
		}
		// Only a type name alone between parentheses is a cast; everything else in parentheses is
		// an expression.
		if (IsPunct("(") && Peek(1).kind == kIdent && IsPunct(")", 2) &&
		    FindType(Peek(1).text) != nullptr) {
			const TypeDefinition* type = FindType(Peek(1).text);
			fAt += 3;
			Value value;
			// A cast binds tighter than the binary operators and covers just the next operand.
			if (!Unary(value))
				return false;
			// raw is the one exception: (raw)"abc" gives the string's four bytes, NUL included.
			if (type->form == TypeDefinition::kString || type->form == TypeDefinition::kBool ||
			    type->form == TypeDefinition::kMessage || value.kind == Value::kString ||
			    value.kind == Value::kBool || value.kind == Value::kMessage) {
				if (type->form != TypeDefinition::kRaw)
					return Fail("strings, bools and messages cannot be cast");
			}
			if (type->form == TypeDefinition::kStruct || type->form == TypeDefinition::kBlob)
				return Fail("cannot cast to " + type->name);
			return Convert(*type, value, out);
		}
		if (IsPunct("(")) {
			fAt++;
			if (!Expression(out))
				return false;
			return Expect(")");
		}
		return Primary(out);
	}

	bool Primary(Value& out)
	{
		const Token& token = Peek();
		out = Value();
		switch (token.kind) {
			case kInteger:
				out.kind = Value::kInteger;
				out.type = 'LONG';
				out.integer = token.integer;
				fAt++;
				return true;
			case kFloat:
				out.kind = Value::kFloat;
				out.type = 'FLOT';
				out.real = token.real;
				fAt++;
				return true;
			case kString:
				out.kind = Value::kString;
				out.type = 'CSTR';
				// Neighbouring strings are joined as in C and get one NUL at the end: "ab" "c" is
				// four bytes.
				while (Peek().kind == kString) {
					out.bytes.insert(out.bytes.end(), Peek().text.begin(), Peek().text.end());
					fAt++;
				}
				out.bytes.push_back('\0');
				return true;
			case kRaw:
				out.kind = Value::kRaw;
				out.type = 'RAWT';
				while (Peek().kind == kRaw) {
					out.bytes.insert(out.bytes.end(), Peek().text.begin(), Peek().text.end());
					fAt++;
				}
				return true;
			case kIdent: {
				// Names are resolved in a fixed order: true and false, data keywords and types,
				// the script's enum symbols, then the predefined constants.
				if (token.text == "true" || token.text == "false") {
					out.kind = Value::kBool;
					out.type = 'BOOL';
					out.integer = token.text == "true";
					fAt++;
					return true;
				}
				// Data handles every one of these words itself and does not come back here with
				// the same token, so the two methods cannot call each other endlessly.
				if (token.text == "array" || token.text == "message" || token.text == "import" ||
				    token.text == "archive" || FindType(token.text) != nullptr)
					return Data(out);
				auto symbol = fSymbols.find(token.text);
				if (symbol != fSymbols.end()) {
					out.kind = Value::kInteger;
					out.type = 'LONG';
					out.integer = (uint64)(int64)symbol->second;
					fAt++;
					return true;
				}
				for (const auto& name : kPredefined) {
					if (token.text == name.name) {
						out.kind = Value::kInteger;
						out.type = 'LONG';
						out.integer = (uint64)(int64)name.value;
						fAt++;
						return true;
					}
				}
				return Fail("unknown name '" + token.text + "'");
			}
			default:
				return Fail("expected data");
		}
	}

	const std::vector<Token>& fTokens;
	const RdefOptions& fOptions;
	std::map<std::string, int32>& fSymbols;
	std::map<std::string, std::shared_ptr<TypeDefinition>>& fTypes;
	std::vector<CompiledResource>& fResources;
	std::string& fError;
	size_t fAt = 0;
	// Mutable because Peek is const but fills in the position of the end token before answering a
	// reference to it.
	mutable Token fEnd;
};

// Enters the built-in types in the same table as a script's own, so the parser treats both alike
// and a script's type of the same name replaces a built-in one.
void add_builtin_types(std::map<std::string, std::shared_ptr<TypeDefinition>>& types)
{
	for (const ScalarType& scalar : kScalars) {
		auto type = make_type(scalar.name, scalar.code, TypeDefinition::kNumber);
		type->size = scalar.size;
		type->isSigned = scalar.isSigned;
		type->isFloat = scalar.isFloat;
		types[scalar.name] = type;
	}
	types["bool"] = make_type("bool", 'BOOL', TypeDefinition::kBool);
	types["string"] = make_type("string", 'CSTR', TypeDefinition::kString);
	types["raw"] = make_type("raw", 'RAWT', TypeDefinition::kRaw);
	// Another name for raw, with the same code and form.
	types["buffer"] = make_type("buffer", 'RAWT', TypeDefinition::kRaw);
	types["message"] = make_type("message", 'MSGG', TypeDefinition::kMessage);

	auto point = make_type("point", 'BPNT', TypeDefinition::kStruct);
	add_field(*point, "float", "x");
	add_field(*point, "float", "y");
	types["point"] = point;
	auto rect = make_type("rect", 'RECT', TypeDefinition::kStruct);
	for (const char* name : {"left", "top", "right", "bottom"})
		add_field(*rect, "float", name);
	types["rect"] = rect;
	auto color = make_type("rgb_color", 'RGBC', TypeDefinition::kStruct);
	for (const char* name : {"red", "green", "blue", "alpha"})
		add_field(*color, "uint8", name);
	// A color without its fourth value is opaque. The 255 is an ordinary integer that Struct
	// converts to uint8 when it uses the default.
	color->fields[3].hasDefault = true;
	color->fields[3].value = std::make_shared<FieldDefinition::Holder>();
	color->fields[3].value->value.kind = Value::kInteger;
	color->fields[3].value->value.integer = 255;
	types["rgb_color"] = color;

	// The application's well-known resources.
	types["app_signature"] =
	    make_type("app_signature", 'MIMS', TypeDefinition::kString, 1, "BEOS:APP_SIG");
	types["app_name_catalog_entry"] =
	    make_type("app_name_catalog_entry", 'CSTR', TypeDefinition::kString, 1, "SYS:NAME");
	auto flags = make_type("app_flags", 'APPF', TypeDefinition::kNumber, 1, "BEOS:APP_FLAGS");
	// Needed because make_type leaves the size at 0.
	flags->size = 4;
	types["app_flags"] = flags;
	auto version = make_type("app_version", 'APPV', TypeDefinition::kStruct, 1, "BEOS:APP_VERSION");
	for (const char* name : {"major", "middle", "minor", "variety", "internal"})
		add_field(*version, "uint32", name);
	// With the five numbers before them, the two fixed strings make an app_version 5 * 4 + 64 +
	// 256 = 340 bytes long, however short the texts are.
	add_field(*version, "string", "short_info", 64);
	add_field(*version, "string", "long_info", 256);
	types["app_version"] = version;
	struct {
		const char* name;
		type_code code;
		const char* resourceName;
		int64 size;
	} icons[] = {
	    {"large_icon", 'ICON', "BEOS:L:STD_ICON", 1024},
	    {"mini_icon", 'MICN', "BEOS:M:STD_ICON", 256},
	    {"vector_icon", 'VICN', "BEOS:ICON", -1},
	    {"png_icon", 'PNG ', "BEOS:ICON", -1},
	};
	for (const auto& icon : icons) {
		auto type = make_type(icon.name, icon.code, TypeDefinition::kBlob, 101, icon.resourceName);
		// Fixed for the two bitmap icons, and -1 for the other two, whose data may have any
		// length.
		type->forcedSize = icon.size;
		types[icon.name] = type;
	}
	types["file_types"] =
	    make_type("file_types", 'MSGG', TypeDefinition::kMessage, 1, "BEOS:FILE_TYPES");
}

} // namespace

RdefCompiler::RdefCompiler(const RdefOptions& options) : fOptions(options)
{
	add_builtin_types(fTypes);
}

// An empty path means that the text has no file: messages then say <stdin>, and no script folder
// is searched. On false, fError tells why, and resources finished before a parse error stay in the
// list.
bool RdefCompiler::Compile(const std::string& text, const std::string& path)
{
	std::vector<Token> tokens;
	Lexer lexer(fOptions.includeFolders, tokens, fError);
	// Lexing finishes before parsing starts, so an error in any included script stops the call
	// before a single resource is added.
	if (!lexer.Run(text, path, 0))
		return false;
	Parser parser(tokens, fOptions, fSymbols, fTypes, fResources, fError);
	return parser.Run();
}
