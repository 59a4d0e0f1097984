#ifndef _B_STRING_H
#define _B_STRING_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

#include <stdarg.h>
#include <string.h>

// A growable string of bytes (UTF-8), always terminated by a NUL byte.
class BString {
public:
	BString();
	// Not explicit, so a C string converts by itself wherever a const BString& is expected.
	BString(const char* string);
	BString(const BString& string);
	BString(const char* string, int32 maxLength);
	~BString();

	// Hands out the string's own buffer, not a copy. The caller must not free it, nor keep it
	// across a change to the string, which may move the buffer.
	const char* String() const { return fPrivateData; }
	int32 Length() const { return fLength; }
	// Characters and bytes differ outside ASCII: "é" is one character but has a Length() of 2.
	int32 CountChars() const;
	// Offset and count are in characters, the result in bytes, which makes it the bridge to the
	// methods that take byte lengths.
	int32 CountBytes(int32 fromCharOffset, int32 charCount) const;
	bool IsEmpty() const { return fLength == 0; }
	uint32 HashValue() const;
	// Static, so a C string can be hashed without building a BString first.
	static uint32 HashValue(const char* string);

	BString& operator=(const BString& string);
	BString& operator=(const char* string);
	BString& operator=(char c);

	BString& SetTo(const char* string);
	BString& SetTo(const char* string, int32 maxLength);
	BString& SetTo(const BString& string);
	BString& SetTo(const BString& string, int32 maxLength);
	BString& SetTo(char c, int32 count);
	// The source is taken by non-const reference, unlike in SetTo, so expect it to be changed.
	BString& Adopt(BString& from);
	BString& Adopt(BString& from, int32 maxLength);

	BString& CopyInto(BString& into, int32 fromOffset, int32 length) const;
	// Gets no size for the destination and returns no status, so the caller must make sure that
	// the buffer has room for the bytes asked for.
	void CopyInto(char* into, int32 fromOffset, int32 length) const;

	BString& operator+=(const BString& string);
	BString& operator+=(const char* string);
	BString& operator+=(char c);

	BString& Append(const BString& string);
	BString& Append(const char* string);
	BString& Append(const BString& string, int32 length);
	BString& Append(const char* string, int32 length);
	BString& Append(char c, int32 count);

	BString& Prepend(const char* string);
	BString& Prepend(const BString& string);
	BString& Prepend(const char* string, int32 length);
	BString& Prepend(const BString& string, int32 length);
	BString& Prepend(char c, int32 count);

	BString& Insert(const char* string, int32 position);
	BString& Insert(const char* string, int32 length, int32 position);
	// Here fromOffset and length select a part of the argument, while position is the place in
	// this string.
	BString& Insert(const char* string, int32 fromOffset, int32 length, int32 position);
	BString& Insert(const BString& string, int32 position);
	BString& Insert(const BString& string, int32 length, int32 position);
	BString& Insert(char c, int32 count, int32 position);

	BString& Truncate(int32 newLength, bool lazy = true);
	BString& Trim();
	BString& Remove(int32 from, int32 length);
	BString& RemoveFirst(const BString& string);
	BString& RemoveLast(const BString& string);
	BString& RemoveAll(const BString& string);
	BString& RemoveFirst(const char* string);
	BString& RemoveLast(const char* string);
	BString& RemoveAll(const char* string);
	BString& RemoveSet(const char* setOfBytesToRemove);
	BString& MoveInto(BString& into, int32 from, int32 length);
	// As with the raw form of CopyInto, the destination's size is not passed and is the caller's
	// duty.
	void MoveInto(char* into, int32 from, int32 length);

	bool operator<(const BString& string) const;
	bool operator<=(const BString& string) const;
	bool operator==(const BString& string) const;
	bool operator>=(const BString& string) const;
	bool operator>(const BString& string) const;
	bool operator!=(const BString& string) const;
	bool operator<(const char* string) const;
	bool operator<=(const char* string) const;
	bool operator==(const char* string) const;
	bool operator>=(const char* string) const;
	bool operator>(const char* string) const;
	bool operator!=(const char* string) const;
	// Lets a BString be passed where a const char* parameter is declared. Variadic calls such as
	// printf declare no type, so no conversion happens there and String() must be used.
	operator const char*() const { return fPrivateData; }

	int Compare(const BString& string) const;
	int Compare(const char* string) const;
	int Compare(const BString& string, int32 length) const;
	int Compare(const char* string, int32 length) const;
	int ICompare(const BString& string) const;
	int ICompare(const char* string) const;
	int ICompare(const BString& string, int32 length) const;
	int ICompare(const char* string, int32 length) const;

	// Offsets of matches, or B_ERROR when there is none.
	int32 FindFirst(const BString& string) const;
	int32 FindFirst(const char* string) const;
	int32 FindFirst(const BString& string, int32 fromOffset) const;
	int32 FindFirst(const char* string, int32 fromOffset) const;
	int32 FindFirst(char c) const;
	int32 FindFirst(char c, int32 fromOffset) const;
	int32 FindLast(const BString& string) const;
	int32 FindLast(const char* string) const;
	int32 FindLast(const BString& string, int32 beforeOffset) const;
	int32 FindLast(const char* string, int32 beforeOffset) const;
	int32 FindLast(char c) const;
	int32 FindLast(char c, int32 beforeOffset) const;
	int32 IFindFirst(const BString& string) const;
	int32 IFindFirst(const char* string) const;
	int32 IFindFirst(const BString& string, int32 fromOffset) const;
	int32 IFindFirst(const char* string, int32 fromOffset) const;
	int32 IFindLast(const BString& string) const;
	int32 IFindLast(const char* string) const;
	int32 IFindLast(const BString& string, int32 beforeOffset) const;
	int32 IFindLast(const char* string, int32 beforeOffset) const;

	bool StartsWith(const BString& string) const;
	bool StartsWith(const char* string) const;
	bool StartsWith(const char* string, int32 length) const;
	bool EndsWith(const BString& string) const;
	bool EndsWith(const char* string) const;
	bool EndsWith(const char* string, int32 length) const;

	BString& ReplaceFirst(char replaceThis, char withThis);
	BString& ReplaceLast(char replaceThis, char withThis);
	BString& ReplaceAll(char replaceThis, char withThis, int32 fromOffset = 0);
	// The cap on replacements comes before the start offset; both are int32, so swapped arguments
	// still compile.
	BString& Replace(char replaceThis, char withThis, int32 maxReplaceCount, int32 fromOffset = 0);
	BString& ReplaceFirst(const char* replaceThis, const char* withThis);
	BString& ReplaceLast(const char* replaceThis, const char* withThis);
	BString& ReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset = 0);
	BString& Replace(const char* replaceThis, const char* withThis, int32 maxReplaceCount,
	                 int32 fromOffset = 0);
	BString& IReplaceFirst(const char* replaceThis, const char* withThis);
	BString& IReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset = 0);
	BString& ReplaceSet(const char* setOfBytes, char with);
	BString& ReplaceSet(const char* setOfBytes, const char* with);

	// Does no bounds check: the index must lie between 0 and Length(), where Length() itself reads
	// the closing NUL. The byte is returned by value, so it cannot be assigned through this
	// operator.
	char operator[](int32 index) const { return fPrivateData[index]; }
	char ByteAt(int32 index) const;

	// Direct access; UnlockBuffer(-1) measures the text with strlen.
	char* LockBuffer(int32 maxLength);
	// With the default length the text in the buffer must end in a NUL, as strlen stops nowhere
	// else.
	BString& UnlockBuffer(int32 length = -1);

	BString& ToLower();
	BString& ToUpper();
	BString& Capitalize();
	BString& CapitalizeEachWord();

	// Puts escapeWith before every byte of setOfCharsToEscape.
	BString& CharacterEscape(const char* original, const char* setOfCharsToEscape, char escapeWith);
	// Works on this string's own text, where the overload above takes the original as an argument.
	// Escaping b with a backslash turns abc into a\bc.
	BString& CharacterEscape(const char* setOfCharsToEscape, char escapeWith);
	BString& CharacterDeescape(const char* original, char escapeChar);
	BString& CharacterDeescape(char escapeChar);

	// The attribute has the compiler check the arguments against the format. The positions are 2
	// and 3, not 1 and 2, because the hidden this pointer counts as the first argument.
	BString& SetToFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
	BString& SetToFormatVarArgs(const char* format, va_list args);

	BString& operator<<(const char* string);
	BString& operator<<(const BString& string);
	BString& operator<<(char c);
	BString& operator<<(bool value);
	// int, long and long long are distinct types even when equally wide, and each needs an
	// overload for an exact match. That way int64 finds one whether the platform defines it as
	// long or as long long.
	BString& operator<<(int value);
	BString& operator<<(unsigned int value);
	BString& operator<<(unsigned long value);
	BString& operator<<(long value);
	BString& operator<<(unsigned long long value);
	BString& operator<<(long long value);
	BString& operator<<(float value);
	BString& operator<<(double value);

private:
	bool _Resize(int32 length);
	BString& _Insert(const char* data, int32 length, int32 position);
	BString& _DoReplace(const char* findThis, const char* replaceWith, int32 maxReplaceCount,
	                    int32 fromOffset, bool ignoreCase);
	// Length is passed along with the pointer, so the helper need not measure the search text.
	int32 _FindAfter(const char* string, int32 offset, int32 length, bool ignoreCase) const;
	int32 _FindBefore(const char* string, int32 offset, int32 length, bool ignoreCase) const;

	char* fPrivateData;
	int32 fLength;
	// Kept apart from fLength, so that the buffer may be larger than the text in it.
	int32 fCapacity;
};

// Free functions because the left operand is a C string, and a member operator always has its own
// class on the left.
bool operator<(const char* a, const BString& b);
bool operator<=(const char* a, const BString& b);
bool operator==(const char* a, const BString& b);
bool operator>(const char* a, const BString& b);
bool operator>=(const char* a, const BString& b);
bool operator!=(const char* a, const BString& b);

int Compare(const BString& a, const BString& b);
int ICompare(const BString& a, const BString& b);
// Compares the strings pointed at; == on the two pointers would compare addresses.
int Compare(const BString* a, const BString* b);
int ICompare(const BString* a, const BString* b);

#include <KitHeaderEnd.h>
#endif
