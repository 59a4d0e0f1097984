#ifndef VORN_SNIPPETS_SNIPPET_CODES_H
#define VORN_SNIPPETS_SNIPPET_CODES_H

// Messages of the snippet manager.
enum {
	REMOVE_SNIPPET_MSG = 'sarm',
	NEW_SNIPPET_MSG = 'sanm',
	SAVE_SNIPPETS_MSG = 'sasm',
	CLOSE_SNIPPETS_MSG = 'sacm',
	// From the edit window: "name" (bool: the name, else the code) and "cont".
	SNIPPET_EDITED_MSG = 0x101E
};

#endif
