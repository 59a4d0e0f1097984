// Scans any bytes as one display line: FindString keeps its token inside the
// text, and the runs of the line lie inside it and cover it in order. The same
// bytes read as a keyword list give one entry per line ended by a line feed.
#include "syntax/Hash.h"
#include "syntax/LineScanner.h"
#include "syntax/Scanner.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

namespace {

// Feeds one input to the token finder, the line scanner, the number tests and the keyword table,
// and aborts through this function with a message when a result breaks a rule. A fixed set of
// words is loaded once, before the first input, and stays for the whole process. The checks on one
// line share no other state of their own and could run in any order. CheckList works on its own
// copy and table, so the line stays unchanged for the others.
void Fail(const char* what, size_t size)
{
	fprintf(stderr, "scanner_fuzz: %s (line of %zu bytes)\n", what, size);
	abort();
}

// Accepts 0 to 7, 9 to 11, 13 and 14; the gaps at 8 and 12 count as unknown.
bool IsColour(int32 colour)
{
	return (colour >= 0 && colour <= 7) || (colour >= 9 && colour <= 11) || colour == 13 ||
	       colour == 14;
}

void LoadSomeWords()
{
	static char cpp[] = "int\nclass\n#include\n#define\n";
	static char be[] = "BView\nBList\nprintf\n";
	static char constants[] = "B_OK\nB_SYSTEM_TIMEBASE.\n";
	char* const texts[3] = {cpp, be, constants};
	// Less one for each, to leave out the literal's closing zero byte.
	const size_t sizes[3] = {sizeof(cpp) - 1, sizeof(be) - 1, sizeof(constants) - 1};
	InitHashTableFrom(texts, sizes);
}

void CheckToken(const uint8_t* data, size_t size)
{
	const char* text = (const char*)data;
	const int32 length = (int32)size;
	int32 start = -1;
	int32 end = -1;
	const int32 colour = FindString(text, length, &start, &end);
	// Colours from PREPROCESSOR_COLOUR to ODD_QUOTE_COLOUR belong to whole lines, so a token may
	// not have one; CheckRuns accepts them for a run that spans the line.
	if (!IsColour(colour) || (colour >= PREPROCESSOR_COLOUR && colour <= ODD_QUOTE_COLOUR))
		Fail("FindString gave a line colour", size);
	if (start < 0 || start > end || end > length)
		Fail("FindString token outside the text", size);
	if (colour == PLAIN_COLOUR && (start != 0 || end != length))
		Fail("plain result does not cover the text", size);
	if (colour != PLAIN_COLOUR && start == end)
		Fail("empty coloured token", size);
}

void CheckRuns(const uint8_t* data, size_t size)
{
	const char* text = (const char*)data;
	const int32 length = (int32)size;
	LineScanner scanner(text, length);
	std::vector<ColourRun> runs;
	ColourRun run;
	while (scanner.Next(&run)) {
		// Stops a scanner that never finishes. For a 3-byte line the fifth run fails here; a
		// fourth is caught below, since three bytes cannot hold four separate non-empty runs.
		if (runs.size() > size)
			Fail("more runs than bytes", size);
		runs.push_back(run);
	}
	int32 position = 0;
	for (const ColourRun& r : runs) {
		if (r.start != position)
			Fail("runs do not follow each other", size);
		if (r.end <= r.start || r.end > length)
			Fail("run empty or outside the line", size);
		if (!IsColour(r.colour))
			Fail("unknown colour", size);
		const char* at = text + r.start;
		const int32 runLength = r.end - r.start;
		if (r.colour == STRING_COLOUR &&
		    (runLength < 2 || at[0] != '"' || at[runLength - 1] != '"'))
			Fail("string run not bounded by quotation marks", size);
		if (r.colour == COMMENT_COLOUR && (runLength < 2 || at[0] != '/'))
			Fail("comment run not starting with a slash", size);
		if ((r.colour == TAG_COLOUR || r.colour == END_TAG_COLOUR) &&
		    (runLength < 3 || at[0] != '<' || at[runLength - 1] != '>'))
			Fail("tag run not bounded by angle brackets", size);
		if (r.colour >= PREPROCESSOR_COLOUR && r.colour <= ODD_QUOTE_COLOUR &&
		    (r.start != 0 || r.end != length))
			Fail("line colour not covering the whole line", size);
		position = r.end;
	}
	// An empty line passes with no runs, as position stays 0.
	if (position != length)
		Fail("runs do not cover the line", size);
}

void CheckList(const uint8_t* data, size_t size)
{
	// Lines that end in a line feed, are not empty, and come before a line
	// that starts with a zero byte.
	int32 expected = 0;
	// For "a", an empty line, "b" and an unended "c" this counts 2.
	for (size_t start = 0; start < size && data[start] != 0;) {
		const uint8_t* feed = (const uint8_t*)memchr(data + start, '\n', size - start);
		if (feed == NULL)
			break;
		const size_t end = feed - data;
		if (end > start)
			expected++;
		start = end + 1;
	}
	// ReadDat needs a writable copy: each entry's word points into this text and must end in a
	// zero byte there.
	std::vector<char> text(data, data + size);
	Hash table;
	if (table.ReadDat(text.data(), size) != expected)
		Fail("ReadDat count differs from the lines", size);
	int32 entries = 0;
	for (int32 i = 0; i < Hash::BUCKETS; i++) {
		for (const hsh* entry = table.buckets[i]; entry != NULL; entry = entry->next) {
			entries++;
			// The end test is strict because the zero after the word must also lie inside the
			// text.
			if (entry->word < text.data() || entry->length <= 0 ||
			    entry->word + entry->length >= text.data() + size ||
			    entry->word[entry->length] != '\0')
				Fail("entry outside the list text or not terminated", size);
			if (Hash::HashFunc(entry->word, entry->length) != i ||
			    !table.Contains(entry->word, entry->length))
				Fail("entry in the wrong bucket", size);
		}
	}
	if (entries != expected)
		Fail("entries differ from the count", size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static bool loaded = (LoadSomeWords(), true);
	(void)loaded;
	if (size > 4096)
		return 0;
	// An exact copy, so that reading past the end is caught.
	uint8_t* line = (uint8_t*)malloc(size > 0 ? size : 1);
	if (size > 0)
		memcpy(line, data, size);
	CheckToken(line, size);
	CheckRuns(line, size);
	// The results of these three calls are ignored; they run only to expose crashes or bad reads.
	QuickCheck((const char*)line, (int32)size);
	IsInteger((const char*)line, (int32)size);
	IsFloat((const char*)line, (int32)size);
	CheckList(line, size);
	free(line);
	return 0;
}
