#ifndef VORN_SNIPPETS_SNIPPETMENU_H
#define VORN_SNIPPETS_SNIPPETMENU_H

#include <PopUpMenu.h>

class BLooper;
class BMenu;
class BPath;
class NSnipMenuItem;

// Asks the application to open the snippet manager (through its first window).
enum { SNIPPET_MANAGER_MSG = 0x1019 };

// The editor view's context menu: "Insert Snippet" with the built-in groups
// and the user's snippets, read from the snippet file each time it is built.
class snippetmenu : public BPopUpMenu {
public:
	snippetmenu(const char* name);

	// The snippet file: "Vorn/vorn_snippets" in the user settings folder.
	static status_t SnippetPath(BPath* path);
	// What choosing the item does: the manager is asked for through the
	// application; code is posted to the document with "JWin" = window.
	static void Perform(const NSnipMenuItem* item, BLooper* document, BLooper* window);

	BMenu* insert;
	BMenu* interface;
	BMenu* loops;
	BMenu* common;
	BMenu* user;

private:
	void AddUserSnippets();
};

#endif
