#ifndef VORN_APP_MEN_IT_H
#define VORN_APP_MEN_IT_H

#include <SupportDefs.h>

// One entry of a static menu table. The first entry's label is the menu's
// title. In every other label the first byte says what the entry is: 1 a
// separator, 4 the preferences submenu, 8, 9 and 10 the dynamic submenus,
// anything else the shortcut character of a command (0 for none). A second
// byte of 1 adds Shift and 2 adds Option to the shortcut; the visible label
// then starts at the third byte, else at the second. A table ends at a null
// label or at one whose second byte is zero.
struct MenIt {
	const char* label;
	uint32 what;
};

enum {
	MENU_SEPARATOR = 1,
	MENU_PREFERENCES = 4,
	MENU_FONT_NAME = 8,
	MENU_THIRD_KIND = 9,
	MENU_FONT_SIZE = 10
};

extern const MenIt AppMenu[];
extern const MenIt PrefsMenu[];
extern const MenIt DocumentMenu[];
extern const MenIt EditMenu[];
extern const MenIt MoreEditMenu[];
extern const MenIt ProjectMenu[];
extern const MenIt ToolsMenu[];
extern const MenIt WinMenu[];

// Whether the entry ends its table.
bool MenuTableEnd(const MenIt& entry);
// The modifiers a command entry's shortcut needs besides Command.
uint32 MenuModifiers(const char* label);
// Where a command entry's visible label starts.
const char* MenuLabel(const char* label);

#endif
