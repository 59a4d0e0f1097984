/*
 * Implements a growable byte string on one malloc() block, described by a pointer, a length and a
 * capacity. One byte beyond the capacity is reserved for the terminating NUL; a string without a
 * block points to a shared static byte, which must be neither written nor freed. Many public calls
 * just work out a byte length and pass it to _Insert(), _FindAfter(), _FindBefore() or
 * _DoReplace(), and growth goes through _Resize(). Replacements that can change the length build a
 * second string and take over its block with Adopt().
 */
#include <String.h>

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <strings.h>

#include <algorithm>

namespace {

char sEmpty[1] = {'\0'};

int32 SafeLength(const char* string)
{
	return string != NULL ? int32(strlen(string)) : 0;
}

// strnlen() stops at maxLength, so string needs no terminator if it holds at least that many
// bytes. Null and a negative limit both give 0.
int32 SafeLength(const char* string, int32 maxLength)
{
	if (string == NULL || maxLength <= 0)
		return 0;
	return int32(strnlen(string, size_t(maxLength)));
}

bool BytesEqual(const char* a, const char* b, int32 length, bool ignoreCase)
{
	return ignoreCase ? strncasecmp(a, b, size_t(length)) == 0 : memcmp(a, b, size_t(length)) == 0;
}

} // namespace

BString::BString() : fPrivateData(sEmpty), fLength(0), fCapacity(0) {}

// Delegating to the default constructor gives the fields valid values first; SetTo() reads them
// and may pass the pointer on to realloc().
BString::BString(const char* string) : BString()
{
	SetTo(string);
}

BString::BString(const BString& string) : BString()
{
	SetTo(string);
}

BString::BString(const char* string, int32 maxLength) : BString()
{
	SetTo(string, maxLength);
}

BString::~BString()
{
	if (fPrivateData != sEmpty)
		free(fPrivateData);
}

// Sets the length and makes room for it; added bytes are left for the caller to fill. A negative
// length or failed allocation returns false with the string unchanged, so callers write only after
// a true result. A length of 0 frees the block, which ends all pointers into it.
bool BString::_Resize(int32 length)
{
	if (length < 0)
		return false;
	if (length > fCapacity || (length == 0 && fPrivateData != sEmpty)) {
		if (length == 0) {
			free(fPrivateData);
			fPrivateData = sEmpty;
			fCapacity = 0;
			fLength = 0;
			return true;
		}
		// Growing by at least half keeps repeated appends from reallocating each time: with
		// capacity 10, a length of 11 gives max(11, 15) = 15, and 16 bytes are requested.
		int32 capacity = std::max(length, fCapacity + fCapacity / 2);
		char* data = static_cast<char*>(
		    realloc(fPrivateData == sEmpty ? NULL : fPrivateData, size_t(capacity) + 1));
		if (data == NULL)
			return false;
		fPrivateData = data;
		fCapacity = capacity;
	}
	fLength = length;
	if (fPrivateData != sEmpty)
		fPrivateData[fLength] = '\0';
	return true;
}

int32 BString::CountChars() const
{
	return count_utf8_chars(fPrivateData, fLength);
}

// Turns a range of UTF-8 characters into its size in bytes. A byte of the form 10xxxxxx continues
// a character, so each step takes one byte and then its continuation bytes. For the bytes 61 C3 A9
// 62, offset 1 and count 1, start stops at 1 and end at 3, giving 2.
int32 BString::CountBytes(int32 fromCharOffset, int32 charCount) const
{
	int32 start = 0;
	int32 chars = 0;
	while (start < fLength && chars < fromCharOffset) {
		start++;
		while (start < fLength && (fPrivateData[start] & 0xc0) == 0x80)
			start++;
		chars++;
	}
	int32 end = start;
	chars = 0;
	while (end < fLength && chars < charCount) {
		end++;
		while (end < fLength && (fPrivateData[end] & 0xc0) == 0x80)
			end++;
		chars++;
	}
	return end - start;
}

uint32 BString::HashValue() const
{
	return HashValue(fPrivateData);
}

// Each step computes hash * 31 + byte, wrapping at 32 bits: "ab" gives 97 * 31 + 98 = 3105. The
// uint8 cast keeps bytes above 127 from being sign-extended. Null hashes to 0, like an empty
// string.
uint32 BString::HashValue(const char* string)
{
	uint32 hash = 0;
	for (const char* c = string; c != NULL && *c != '\0'; c++)
		hash = (hash << 5) - hash + uint8(*c);
	return hash;
}

BString& BString::operator=(const BString& string)
{
	return SetTo(string);
}

BString& BString::operator=(const char* string)
{
	return SetTo(string);
}

BString& BString::operator=(char c)
{
	return SetTo(c, 1);
}

BString& BString::SetTo(const char* string)
{
	return SetTo(string, INT32_MAX);
}

BString& BString::SetTo(const char* string, int32 maxLength)
{
	int32 length = SafeLength(string, maxLength);
	// True for a call such as s.SetTo(s.String() + 2). The bytes must move before _Resize(), which
	// may free the block, and the ranges can overlap, hence memmove(). The length can't exceed
	// fLength here, so no growth occurs.
	if (string >= fPrivateData && string <= fPrivateData + fLength) {
		// A part of ourselves.
		memmove(fPrivateData, string, size_t(length));
		_Resize(length);
		return *this;
	}
	if (_Resize(length) && length > 0)
		memcpy(fPrivateData, string, size_t(length));
	return *this;
}

// Copies by fLength, so NUL bytes inside the text survive, while the char* form stops at the first
// one.
BString& BString::SetTo(const BString& string)
{
	if (&string == this)
		return *this;
	if (_Resize(string.fLength) && string.fLength > 0)
		memcpy(fPrivateData, string.fPrivateData, size_t(string.fLength));
	return *this;
}

BString& BString::SetTo(const BString& string, int32 maxLength)
{
	if (&string == this)
		return Truncate(maxLength);
	return SetTo(string.fPrivateData, std::min(maxLength, string.fLength));
}

BString& BString::SetTo(char c, int32 count)
{
	if (count < 0)
		count = 0;
	if (_Resize(count) && count > 0)
		memset(fPrivateData, c, size_t(count));
	return *this;
}

// Takes over the block without copying and leaves from empty but usable. Pointers into the old
// text end here. Without the self check, the block about to be taken would be freed first.
BString& BString::Adopt(BString& from)
{
	if (&from == this)
		return *this;
	if (fPrivateData != sEmpty)
		free(fPrivateData);
	fPrivateData = from.fPrivateData;
	fLength = from.fLength;
	fCapacity = from.fCapacity;
	from.fPrivateData = sEmpty;
	from.fLength = 0;
	from.fCapacity = 0;
	return *this;
}

BString& BString::Adopt(BString& from, int32 maxLength)
{
	Adopt(from);
	return Truncate(maxLength);
}

// An offset of fLength yields an empty string; a bad offset or negative length empties into as
// well. The length is cut to what is left, so INT32_MAX means the rest.
BString& BString::CopyInto(BString& into, int32 fromOffset, int32 length) const
{
	if (fromOffset < 0 || fromOffset > fLength || length < 0) {
		into.SetTo("");
		return into;
	}
	length = std::min(length, fLength - fromOffset);
	if (&into == this) {
		BString copy(fPrivateData + fromOffset, length);
		into.Adopt(copy);
	} else
		into.SetTo(fPrivateData + fromOffset, length);
	return into;
}

// Writes no terminator; the caller adds one if needed. With fLength 5, fromOffset 3 and length 10,
// 2 bytes are written. Bad arguments leave into untouched.
void BString::CopyInto(char* into, int32 fromOffset, int32 length) const
{
	if (into == NULL || fromOffset < 0 || fromOffset > fLength || length < 0)
		return;
	length = std::min(length, fLength - fromOffset);
	memcpy(into, fPrivateData + fromOffset, size_t(length));
}

// Opens a gap at position and fills it with length bytes from data, all of which must be readable.
// A position of fLength appends. Positions out of range and failed allocations leave the text as
// it was, with no error reported.
BString& BString::_Insert(const char* data, int32 length, int32 position)
{
	if (length <= 0 || position < 0 || position > fLength)
		return *this;
	// The data may be part of ourselves; copy it first.
	char* copy = NULL;
	// Appending a string to itself leads here: _Resize() may move the block and memmove() shifts
	// its bytes, and either would spoil data that points into it.
	if (data >= fPrivateData && data < fPrivateData + fLength + 1) {
		copy = static_cast<char*>(malloc(size_t(length)));
		if (copy == NULL)
			return *this;
		memcpy(copy, data, size_t(length));
		data = copy;
	}
	int32 oldLength = fLength;
	if (_Resize(fLength + length)) {
		// The tail must move before the gap is filled, and its size comes from the length before
		// _Resize(). Inserting "bc" into "ad" at 1 moves "d" from 1 to 3, then writes bytes 1 and
		// 2.
		memmove(fPrivateData + position + length, fPrivateData + position,
		        size_t(oldLength - position));
		memcpy(fPrivateData + position, data, size_t(length));
	}
	free(copy);
	return *this;
}

BString& BString::operator+=(const BString& string)
{
	return Append(string);
}

BString& BString::operator+=(const char* string)
{
	return Append(string);
}

BString& BString::operator+=(char c)
{
	return Append(c, 1);
}

BString& BString::Append(const BString& string)
{
	return _Insert(string.fPrivateData, string.fLength, fLength);
}

BString& BString::Append(const char* string)
{
	return _Insert(string, SafeLength(string), fLength);
}

BString& BString::Append(const BString& string, int32 length)
{
	return _Insert(string.fPrivateData, std::min(std::max(length, 0), string.fLength), fLength);
}

BString& BString::Append(const char* string, int32 length)
{
	return _Insert(string, SafeLength(string, length), fLength);
}

BString& BString::Append(char c, int32 count)
{
	return Insert(c, count, fLength);
}

BString& BString::Prepend(const char* string)
{
	return _Insert(string, SafeLength(string), 0);
}

BString& BString::Prepend(const BString& string)
{
	return _Insert(string.fPrivateData, string.fLength, 0);
}

BString& BString::Prepend(const char* string, int32 length)
{
	return _Insert(string, SafeLength(string, length), 0);
}

BString& BString::Prepend(const BString& string, int32 length)
{
	return _Insert(string.fPrivateData, std::min(std::max(length, 0), string.fLength), 0);
}

BString& BString::Prepend(char c, int32 count)
{
	return Insert(c, count, 0);
}

BString& BString::Insert(const char* string, int32 position)
{
	return _Insert(string, SafeLength(string), position);
}

BString& BString::Insert(const char* string, int32 length, int32 position)
{
	return _Insert(string, SafeLength(string, length), position);
}

// An offset past the end of string is refused, and scanning fromOffset + 1 bytes is enough to
// tell: for "abc", 4 is refused since 4 > 3, while 3 passes and inserts nothing.
BString& BString::Insert(const char* string, int32 fromOffset, int32 length, int32 position)
{
	if (string == NULL || fromOffset < 0 || fromOffset > SafeLength(string, fromOffset + 1))
		return *this;
	return _Insert(string + fromOffset, SafeLength(string + fromOffset, length), position);
}

BString& BString::Insert(const BString& string, int32 position)
{
	return _Insert(string.fPrivateData, string.fLength, position);
}

BString& BString::Insert(const BString& string, int32 length, int32 position)
{
	return _Insert(string.fPrivateData, std::min(std::max(length, 0), string.fLength), position);
}

BString& BString::Insert(char c, int32 count, int32 position)
{
	if (count <= 0 || position < 0 || position > fLength)
		return *this;
	int32 oldLength = fLength;
	if (_Resize(fLength + count)) {
		memmove(fPrivateData + position + count, fPrivateData + position,
		        size_t(oldLength - position));
		memset(fPrivateData + position, c, size_t(count));
	}
	return *this;
}

// Only shortens: a newLength at or above the current length changes nothing, and a negative one
// counts as 0, which frees the block.
BString& BString::Truncate(int32 newLength, bool lazy)
{
	if (newLength < 0)
		newLength = 0;
	if (newLength < fLength)
		_Resize(newLength);
	return *this;
}

// isspace() expects an unsigned char value, hence the casts. For "  ab " start becomes 2 and end
// 4, so 2 bytes move to the front. In all-blank text end stops at start, leaving an empty string.
BString& BString::Trim()
{
	int32 start = 0;
	while (start < fLength && isspace(uint8(fPrivateData[start])))
		start++;
	int32 end = fLength;
	while (end > start && isspace(uint8(fPrivateData[end - 1])))
		end--;
	if (start > 0)
		memmove(fPrivateData, fPrivateData + start, size_t(end - start));
	return Truncate(end - start);
}

// The length is cut to the bytes that follow from. Removing 2 bytes at 1 from "abcdef" moves 3
// bytes down and gives "adef"; _Resize() then writes the new terminator.
BString& BString::Remove(int32 from, int32 length)
{
	if (from < 0 || from >= fLength || length <= 0)
		return *this;
	length = std::min(length, fLength - from);
	memmove(fPrivateData + from, fPrivateData + from + length, size_t(fLength - from - length));
	_Resize(fLength - length);
	return *this;
}

BString& BString::RemoveFirst(const BString& string)
{
	return RemoveFirst(string.String());
}

BString& BString::RemoveLast(const BString& string)
{
	return RemoveLast(string.String());
}

BString& BString::RemoveAll(const BString& string)
{
	return RemoveAll(string.String());
}

BString& BString::RemoveFirst(const char* string)
{
	int32 length = SafeLength(string);
	if (length == 0)
		return *this;
	int32 found = FindFirst(string);
	return found >= 0 ? Remove(found, length) : *this;
}

BString& BString::RemoveLast(const char* string)
{
	int32 length = SafeLength(string);
	if (length == 0)
		return *this;
	int32 found = FindLast(string);
	return found >= 0 ? Remove(found, length) : *this;
}

// Searches the original text only, so a match formed by joining the remains stays: removing "ab"
// from "aabb" leaves "ab".
BString& BString::RemoveAll(const char* string)
{
	return _DoReplace(string, "", INT32_MAX, 0, false);
}

BString& BString::RemoveSet(const char* setOfBytesToRemove)
{
	if (setOfBytesToRemove == NULL || fLength == 0)
		return *this;
	int32 out = 0;
	for (int32 i = 0; i < fLength; i++) {
		if (strchr(setOfBytesToRemove, fPrivateData[i]) == NULL)
			fPrivateData[out++] = fPrivateData[i];
	}
	return Truncate(out);
}

BString& BString::MoveInto(BString& into, int32 from, int32 length)
{
	// CopyInto() has already reduced this string to the range; a Remove() after it would cut into
	// the result.
	if (&into == this) {
		CopyInto(into, from, length);
		return into;
	}
	CopyInto(into, from, length);
	Remove(from, length);
	return into;
}

void BString::MoveInto(char* into, int32 from, int32 length)
{
	CopyInto(into, from, length);
	Remove(from, length);
}

int BString::Compare(const BString& string) const
{
	return strcmp(fPrivateData, string.fPrivateData);
}

int BString::Compare(const char* string) const
{
	return strcmp(fPrivateData, string != NULL ? string : "");
}

int BString::Compare(const BString& string, int32 length) const
{
	return length <= 0 ? 0 : strncmp(fPrivateData, string.fPrivateData, size_t(length));
}

// A length of 0 or less compares as equal, and null counts as an empty string.
int BString::Compare(const char* string, int32 length) const
{
	return length <= 0 ? 0 : strncmp(fPrivateData, string != NULL ? string : "", size_t(length));
}

int BString::ICompare(const BString& string) const
{
	return strcasecmp(fPrivateData, string.fPrivateData);
}

int BString::ICompare(const char* string) const
{
	return strcasecmp(fPrivateData, string != NULL ? string : "");
}

int BString::ICompare(const BString& string, int32 length) const
{
	return length <= 0 ? 0 : strncasecmp(fPrivateData, string.fPrivateData, size_t(length));
}

int BString::ICompare(const char* string, int32 length) const
{
	return length <= 0 ? 0
	                   : strncasecmp(fPrivateData, string != NULL ? string : "", size_t(length));
}

bool BString::operator<(const BString& string) const
{
	return Compare(string) < 0;
}

bool BString::operator<=(const BString& string) const
{
	return Compare(string) <= 0;
}

// Compares all fLength bytes, including those after an embedded NUL, where Compare() would stop.
// The length test comes first so that memcmp() doesn't run past the shorter text.
bool BString::operator==(const BString& string) const
{
	return fLength == string.fLength &&
	       memcmp(fPrivateData, string.fPrivateData, size_t(fLength)) == 0;
}

bool BString::operator>=(const BString& string) const
{
	return Compare(string) >= 0;
}

bool BString::operator>(const BString& string) const
{
	return Compare(string) > 0;
}

bool BString::operator!=(const BString& string) const
{
	return !(*this == string);
}

bool BString::operator<(const char* string) const
{
	return Compare(string) < 0;
}

bool BString::operator<=(const char* string) const
{
	return Compare(string) <= 0;
}

bool BString::operator==(const char* string) const
{
	return Compare(string) == 0;
}

bool BString::operator>=(const char* string) const
{
	return Compare(string) >= 0;
}

bool BString::operator>(const char* string) const
{
	return Compare(string) > 0;
}

bool BString::operator!=(const char* string) const
{
	return Compare(string) != 0;
}

// Returns the first match at or after offset, or a negative code: B_BAD_VALUE for bad arguments,
// B_ERROR for no match. Callers here test the sign, not the code. The loop bound keeps each
// comparison inside the text: with fLength 5 and length 2 the last start is 3. An empty pattern
// matches at offset at once.
int32 BString::_FindAfter(const char* string, int32 offset, int32 length, bool ignoreCase) const
{
	if (string == NULL || offset < 0 || offset > fLength)
		return B_BAD_VALUE;
	for (int32 i = offset; i + length <= fLength; i++) {
		if (BytesEqual(fPrivateData + i, string, length, ignoreCase))
			return i;
	}
	return B_ERROR;
}

// Walks backwards from the last start that fits. In "abab", "ab" with offset 4 starts at min(3, 2)
// = 2 and matches there; with offset 2 it starts at 1 and matches at 0. The match itself may reach
// past offset.
int32 BString::_FindBefore(const char* string, int32 offset, int32 length, bool ignoreCase) const
{
	if (string == NULL || offset < 0)
		return B_BAD_VALUE;
	// A match must start before the offset.
	for (int32 i = std::min(offset - 1, fLength - length); i >= 0; i--) {
		if (BytesEqual(fPrivateData + i, string, length, ignoreCase))
			return i;
	}
	return B_ERROR;
}

int32 BString::FindFirst(const BString& string) const
{
	return _FindAfter(string.fPrivateData, 0, string.fLength, false);
}

int32 BString::FindFirst(const char* string) const
{
	return _FindAfter(string, 0, SafeLength(string), false);
}

int32 BString::FindFirst(const BString& string, int32 fromOffset) const
{
	return _FindAfter(string.fPrivateData, fromOffset, string.fLength, false);
}

int32 BString::FindFirst(const char* string, int32 fromOffset) const
{
	return _FindAfter(string, fromOffset, SafeLength(string), false);
}

int32 BString::FindFirst(char c) const
{
	return FindFirst(c, 0);
}

int32 BString::FindFirst(char c, int32 fromOffset) const
{
	if (fromOffset < 0 || fromOffset >= fLength)
		return B_ERROR;
	const void* found = memchr(fPrivateData + fromOffset, c, size_t(fLength - fromOffset));
	return found != NULL ? int32(static_cast<const char*>(found) - fPrivateData) : B_ERROR;
}

int32 BString::FindLast(const BString& string) const
{
	return _FindBefore(string.fPrivateData, fLength, string.fLength, false);
}

int32 BString::FindLast(const char* string) const
{
	return _FindBefore(string, fLength, SafeLength(string), false);
}

int32 BString::FindLast(const BString& string, int32 beforeOffset) const
{
	return _FindBefore(string.fPrivateData, beforeOffset, string.fLength, false);
}

int32 BString::FindLast(const char* string, int32 beforeOffset) const
{
	return _FindBefore(string, beforeOffset, SafeLength(string), false);
}

int32 BString::FindLast(char c) const
{
	return FindLast(c, fLength - 1);
}

// The byte at beforeOffset is itself tested, while in the string overloads a match must start
// before it. An empty string passes -1 from the overload above and gets B_ERROR.
int32 BString::FindLast(char c, int32 beforeOffset) const
{
	if (beforeOffset < 0)
		return B_ERROR;
	for (int32 i = std::min(beforeOffset, fLength - 1); i >= 0; i--) {
		if (fPrivateData[i] == c)
			return i;
	}
	return B_ERROR;
}

int32 BString::IFindFirst(const BString& string) const
{
	return _FindAfter(string.fPrivateData, 0, string.fLength, true);
}

int32 BString::IFindFirst(const char* string) const
{
	return _FindAfter(string, 0, SafeLength(string), true);
}

int32 BString::IFindFirst(const BString& string, int32 fromOffset) const
{
	return _FindAfter(string.fPrivateData, fromOffset, string.fLength, true);
}

int32 BString::IFindFirst(const char* string, int32 fromOffset) const
{
	return _FindAfter(string, fromOffset, SafeLength(string), true);
}

int32 BString::IFindLast(const BString& string) const
{
	return _FindBefore(string.fPrivateData, fLength, string.fLength, true);
}

int32 BString::IFindLast(const char* string) const
{
	return _FindBefore(string, fLength, SafeLength(string), true);
}

int32 BString::IFindLast(const BString& string, int32 beforeOffset) const
{
	return _FindBefore(string.fPrivateData, beforeOffset, string.fLength, true);
}

int32 BString::IFindLast(const char* string, int32 beforeOffset) const
{
	return _FindBefore(string, beforeOffset, SafeLength(string), true);
}

bool BString::StartsWith(const BString& string) const
{
	return StartsWith(string.fPrivateData, string.fLength);
}

bool BString::StartsWith(const char* string) const
{
	return StartsWith(string, SafeLength(string));
}

bool BString::StartsWith(const char* string, int32 length) const
{
	if (string == NULL || length < 0 || length > fLength)
		return false;
	return memcmp(fPrivateData, string, size_t(length)) == 0;
}

bool BString::EndsWith(const BString& string) const
{
	return EndsWith(string.fPrivateData, string.fLength);
}

bool BString::EndsWith(const char* string) const
{
	return EndsWith(string, SafeLength(string));
}

// Checking length against fLength first keeps the start of the comparison from going negative. For
// "notes.txt" and ".txt" it is 9 - 4 = 5. An empty suffix matches, null doesn't.
bool BString::EndsWith(const char* string, int32 length) const
{
	if (string == NULL || length < 0 || length > fLength)
		return false;
	return memcmp(fPrivateData + fLength - length, string, size_t(length)) == 0;
}

BString& BString::ReplaceFirst(char replaceThis, char withThis)
{
	int32 found = FindFirst(replaceThis);
	if (found >= 0)
		fPrivateData[found] = withThis;
	return *this;
}

BString& BString::ReplaceLast(char replaceThis, char withThis)
{
	int32 found = FindLast(replaceThis);
	if (found >= 0)
		fPrivateData[found] = withThis;
	return *this;
}

BString& BString::ReplaceAll(char replaceThis, char withThis, int32 fromOffset)
{
	return Replace(replaceThis, withThis, INT32_MAX, fromOffset);
}

BString& BString::Replace(char replaceThis, char withThis, int32 maxReplaceCount, int32 fromOffset)
{
	if (fromOffset < 0)
		return *this;
	for (int32 i = fromOffset; i < fLength && maxReplaceCount > 0; i++) {
		if (fPrivateData[i] == replaceThis) {
			fPrivateData[i] = withThis;
			maxReplaceCount--;
		}
	}
	return *this;
}

// Builds the outcome in result and leaves this string alone until Adopt(), so findThis and
// replaceWith may point into it. After a match the search goes on behind it, so matches don't
// overlap and inserted text isn't searched again: replacing "aa" with "a" in "aaaa" matches at 0
// and 2 and gives "aa". A null replaceWith removes the matches.
BString& BString::_DoReplace(const char* findThis, const char* replaceWith, int32 maxReplaceCount,
                             int32 fromOffset, bool ignoreCase)
{
	int32 findLength = SafeLength(findThis);
	if (findLength == 0 || fromOffset < 0 || fromOffset > fLength || maxReplaceCount <= 0)
		return *this;
	int32 replaceLength = SafeLength(replaceWith);
	BString result;
	result.Append(fPrivateData, fromOffset);
	int32 position = fromOffset;
	while (maxReplaceCount > 0) {
		int32 found = _FindAfter(findThis, position, findLength, ignoreCase);
		if (found < 0)
			break;
		result._Insert(fPrivateData + position, found - position, result.fLength);
		result._Insert(replaceWith, replaceLength, result.fLength);
		position = found + findLength;
		maxReplaceCount--;
	}
	// Each match moves position on by at least one byte, so equality means none was found and the
	// text can stay as it is.
	if (position == fromOffset)
		return *this;
	result._Insert(fPrivateData + position, fLength - position, result.fLength);
	return Adopt(result);
}

BString& BString::ReplaceFirst(const char* replaceThis, const char* withThis)
{
	return _DoReplace(replaceThis, withThis, 1, 0, false);
}

// A forward search from the last match's offset hits that match first, and a limit of one stops it
// there. A null pattern gives a negative offset and changes nothing.
BString& BString::ReplaceLast(const char* replaceThis, const char* withThis)
{
	int32 found = FindLast(replaceThis);
	if (found < 0)
		return *this;
	return _DoReplace(replaceThis, withThis, 1, found, false);
}

BString& BString::ReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset)
{
	return _DoReplace(replaceThis, withThis, INT32_MAX, fromOffset, false);
}

BString& BString::Replace(const char* replaceThis, const char* withThis, int32 maxReplaceCount,
                          int32 fromOffset)
{
	return _DoReplace(replaceThis, withThis, maxReplaceCount, fromOffset, false);
}

BString& BString::IReplaceFirst(const char* replaceThis, const char* withThis)
{
	return _DoReplace(replaceThis, withThis, 1, 0, true);
}

BString& BString::IReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset)
{
	return _DoReplace(replaceThis, withThis, INT32_MAX, fromOffset, true);
}

BString& BString::ReplaceSet(const char* setOfBytes, char with)
{
	if (setOfBytes == NULL)
		return *this;
	for (int32 i = 0; i < fLength; i++) {
		if (strchr(setOfBytes, fPrivateData[i]) != NULL)
			fPrivateData[i] = with;
	}
	return *this;
}

// Treats each byte separately, so two adjacent bytes of the set bring two copies of with. Null for
// with drops them.
BString& BString::ReplaceSet(const char* setOfBytes, const char* with)
{
	if (setOfBytes == NULL)
		return *this;
	BString result;
	int32 withLength = SafeLength(with);
	for (int32 i = 0; i < fLength; i++) {
		if (strchr(setOfBytes, fPrivateData[i]) != NULL)
			result._Insert(with, withLength, result.fLength);
		else
			result.Append(fPrivateData[i], 1);
	}
	return Adopt(result);
}

char BString::ByteAt(int32 index) const
{
	return index >= 0 && index < fLength ? fPrivateData[index] : '\0';
}

// Gives write access to at least maxLength bytes plus a terminator, or returns null if memory runs
// out. fLength is put back after _Resize() because the new bytes hold no text yet; UnlockBuffer()
// has to set it once the caller has written.
char* BString::LockBuffer(int32 maxLength)
{
	if (maxLength > fLength) {
		int32 length = fLength;
		if (!_Resize(maxLength))
			return NULL;
		fLength = length;
		fPrivateData[fLength] = '\0';
	}
	if (fPrivateData == sEmpty) {
		// Never hand out the shared empty string for writing.
		int32 length = fLength;
		fCapacity = -1;
		if (!_Resize(std::max(maxLength, 1)))
			return NULL;
		fLength = length;
		fPrivateData[0] = '\0';
	}
	return fPrivateData;
}

// A negative length means the text ends at the first NUL within fCapacity bytes. Any other is
// taken as given up to the capacity, so the caller must have filled that many bytes.
BString& BString::UnlockBuffer(int32 length)
{
	if (fPrivateData == sEmpty)
		return *this;
	if (length < 0)
		length = int32(strnlen(fPrivateData, size_t(fCapacity)));
	if (length > fCapacity)
		length = fCapacity;
	fLength = length;
	fPrivateData[fLength] = '\0';
	return *this;
}

BString& BString::ToLower()
{
	for (int32 i = 0; i < fLength; i++)
		fPrivateData[i] = char(tolower(uint8(fPrivateData[i])));
	return *this;
}

BString& BString::ToUpper()
{
	for (int32 i = 0; i < fLength; i++)
		fPrivateData[i] = char(toupper(uint8(fPrivateData[i])));
	return *this;
}

BString& BString::Capitalize()
{
	ToLower();
	if (fLength > 0)
		fPrivateData[0] = char(toupper(uint8(fPrivateData[0])));
	return *this;
}

// Any byte that isalpha() rejects makes the next letter a word start, so "foo-BAR" becomes
// "Foo-Bar".
BString& BString::CapitalizeEachWord()
{
	bool wordStart = true;
	for (int32 i = 0; i < fLength; i++) {
		uint8 c = uint8(fPrivateData[i]);
		if (isalpha(c)) {
			fPrivateData[i] = char(wordStart ? toupper(c) : tolower(c));
			wordStart = false;
		} else
			wordStart = true;
	}
	return *this;
}

BString& BString::CharacterEscape(const char* original, const char* setOfCharsToEscape,
                                  char escapeWith)
{
	BString copy(original);
	SetTo(copy);
	return CharacterEscape(setOfCharsToEscape, escapeWith);
}

// The escape character itself is escaped only if the set contains it, which CharacterDeescape()
// needs to restore a text that has it. With the set "*%" and '%' as escapeWith, "a*b%" becomes
// "a%*b%%".
BString& BString::CharacterEscape(const char* setOfCharsToEscape, char escapeWith)
{
	if (setOfCharsToEscape == NULL || fLength == 0)
		return *this;
	BString result;
	for (int32 i = 0; i < fLength; i++) {
		if (strchr(setOfCharsToEscape, fPrivateData[i]) != NULL)
			result.Append(escapeWith, 1);
		result.Append(fPrivateData[i], 1);
	}
	return Adopt(result);
}

BString& BString::CharacterDeescape(const char* original, char escapeChar)
{
	BString copy(original);
	SetTo(copy);
	return CharacterDeescape(escapeChar);
}

// Drops an escape character and keeps the byte after it, whatever it is, so a doubled one yields
// one. At the very end it has nothing to escape and stays: with '%', "a%%b%" becomes "a%b%".
BString& BString::CharacterDeescape(char escapeChar)
{
	int32 out = 0;
	for (int32 i = 0; i < fLength; i++) {
		if (fPrivateData[i] == escapeChar && i + 1 < fLength)
			i++;
		fPrivateData[out++] = fPrivateData[i];
	}
	return Truncate(out);
}

BString& BString::SetToFormat(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	SetToFormatVarArgs(format, args);
	va_end(args);
	return *this;
}

// Formats twice: the first pass only measures, the second writes. Arguments may point into this
// string, as it keeps its old text until Adopt(). A formatting error or failed allocation leaves
// it unchanged.
BString& BString::SetToFormatVarArgs(const char* format, va_list args)
{
	va_list copy;
	// The measuring pass uses up its va_list, so it gets a copy and args stays fresh for the
	// second.
	va_copy(copy, args);
	int length = vsnprintf(NULL, 0, format, copy);
	va_end(copy);
	if (length < 0)
		return *this;
	BString result;
	char* buffer = result.LockBuffer(length + 1);
	if (buffer == NULL)
		return *this;
	vsnprintf(buffer, size_t(length) + 1, format, args);
	result.UnlockBuffer(length);
	return Adopt(result);
}

BString& BString::operator<<(const char* string)
{
	return Append(string);
}

BString& BString::operator<<(const BString& string)
{
	return Append(string);
}

BString& BString::operator<<(char c)
{
	return Append(c, 1);
}

BString& BString::operator<<(bool value)
{
	return Append(value ? "true" : "false");
}

namespace {

// The format must match T, since snprintf() converts by the format alone. The longest 64-bit
// decimal takes 20 characters, well within the buffer.
template <typename T>
BString& AppendFormatted(BString& string, const char* format, T value)
{
	char buffer[64];
	snprintf(buffer, sizeof(buffer), format, value);
	return string.Append(buffer);
}

} // namespace

BString& BString::operator<<(int value)
{
	return AppendFormatted(*this, "%d", value);
}

BString& BString::operator<<(unsigned int value)
{
	return AppendFormatted(*this, "%u", value);
}

BString& BString::operator<<(unsigned long value)
{
	return AppendFormatted(*this, "%lu", value);
}

BString& BString::operator<<(long value)
{
	return AppendFormatted(*this, "%ld", value);
}

BString& BString::operator<<(unsigned long long value)
{
	return AppendFormatted(*this, "%llu", value);
}

BString& BString::operator<<(long long value)
{
	return AppendFormatted(*this, "%lld", value);
}

// Two decimals are kept, so 3.14159 appends "3.14".
BString& BString::operator<<(float value)
{
	return AppendFormatted(*this, "%.2f", double(value));
}

BString& BString::operator<<(double value)
{
	return AppendFormatted(*this, "%.2f", value);
}

// With the char* on the left the test is turned round: a < b holds when b compares greater than a.
// Null on the left counts as an empty string.
bool operator<(const char* a, const BString& b)
{
	return b.Compare(a) > 0;
}

bool operator<=(const char* a, const BString& b)
{
	return b.Compare(a) >= 0;
}

bool operator==(const char* a, const BString& b)
{
	return b.Compare(a) == 0;
}

bool operator>(const char* a, const BString& b)
{
	return b.Compare(a) < 0;
}

bool operator>=(const char* a, const BString& b)
{
	return b.Compare(a) <= 0;
}

bool operator!=(const char* a, const BString& b)
{
	return b.Compare(a) != 0;
}

int Compare(const BString& a, const BString& b)
{
	return a.Compare(b);
}

int ICompare(const BString& a, const BString& b)
{
	return a.ICompare(b);
}

// Both pointers are dereferenced, so neither may be null.
int Compare(const BString* a, const BString* b)
{
	return a->Compare(*b);
}

int ICompare(const BString* a, const BString* b)
{
	return a->ICompare(*b);
}
