#ifndef VORN_SNIPPETS_NSNIP_MENU_ITEM_H
#define VORN_SNIPPETS_NSNIP_MENU_ITEM_H

#include <MenuItem.h>
#include <String.h>

// What choosing a snippet item does.
enum snip_action {
	SNIP_INSERT, // insert code at the cursor
	SNIP_MANAGE, // open the snippet manager
};

// A snippet menu item: a label and the code it inserts. Command items carry
// their action; their code is only a name, never inserted, and a user
// snippet is always an insert item whatever its code reads.
class NSnipMenuItem : public BMenuItem {
public:
	NSnipMenuItem(const char* label, BMessage* message, const char* code,
	              snip_action action = SNIP_INSERT);

	BString code;
	snip_action action;
};

#endif
