#ifndef VORN_SNIPPETS_SNIPPET_STORE_H
#define VORN_SNIPPETS_SNIPPET_STORE_H

#include <String.h>
#include <SupportDefs.h>

#include <utility>
#include <vector>

class BPath;

// The user's snippet file, "Vorn/vorn_snippets" in the settings folder: one
// flattened 'SNIP' message with a string field per snippet, in list order,
// named after the snippet and holding its code.
class SnippetStore {
public:
	typedef std::vector<std::pair<BString, BString>> List;

	static status_t Path(BPath* path);
	// The snippets of the file, in order; B_OK with an empty list when the
	// file holds a message without snippets.
	static status_t Read(List* snippets);
	// Writes a new file and renames it over the old one, so that a failed
	// write leaves the old file as it was; on failure reason says why.
	static status_t Write(const List& snippets, BString* reason);
};

// What code of the snippet file's message.
enum { SNIPPET_FILE_CODE = 'SNIP' };

#endif
