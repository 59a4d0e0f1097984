#ifndef VORN_APP_APP_CODES_H
#define VORN_APP_APP_CODES_H

#include "core/BuffCodes.h"
#include "project/controlview.h"
#include "project/listview.h"
#include "snippets/snippetmenu.h"

// Commands of the application and of its editor windows (the document's own
// codes are in core/BuffCodes.h, the panes' in their headers).
enum {
	FOCUS_FIND_MSG = 0x409,

	CLOSE_DOC_MSG = 0x1002,
	KEEP_FIRST_DOC_MSG = 0x1004,
	OPEN_PROJECT_MSG = 0x1005,
	BROWSE_PROJECTS_MSG = 0x1006,
	ADD_FILES_MSG = 0x1007,
	PREV_DOC_MSG = 0x1008,
	SAVE_ALL_MSG = 0x1009,
	EXPORT_APP_MSG = 0x1012,
	CREATE_BACKUP_MSG = 0x1013,
	NEW_WINDOW_MSG = 0x1014,
	NEW_PROJECT_REPLY_MSG = 0x1016,
	VISUAL_DESIGNER_MSG = 0x1018,
	API_REFERENCE_MSG = 0x101A,
	SEARCH_FILES_MSG = 0x101B,
	FACTORY_RESET_MSG = 0x101C,
	DOCUMENTATION_MSG = 0x101D,
	SNIPPET_EDITED_MSG = 0x101E,
	BACKUP_REPLY_MSG = 0x101F,
	CODE_COMPLETION_MSG = 0x1021,
	BUILD_RULES_MSG = 0x1023,
	SWITCH_FILE_UP_MSG = 0x1024,
	SWITCH_FILE_DOWN_MSG = 0x1025,
	NEXT_DOC_MSG = 0x2000,
	SHOW_DOC_MSG = 0x15F90,

	FOCUS_LINE_MSG = 0x22113,
	SHOW_LINE_MSG = 0x22117,
	UI_FONT_CHANGED_MSG = 0x26223,

	NEW_PROJECT_MSG = 'vanp',
	FONT_MENU_MSG = '!FNT',
	KEY_COMMAND_MSG = '_KYE',
	RAW_DATA_MSG = 'BRAW',
	// The first window's file list was rebuilt: mark the unsaved files again.
	MARK_UNSAVED_MSG = 'MkUs',
	// A background build step ended: "status".
	CLEAN_DONE_MSG = 'MkCl',
	RUN_BUILT_MSG = 'MkRn',
	// Alt+. and Alt+Shift+.: the next and previous place the build output names.
	NEXT_PLACE_MSG = 'PlNx',
	PREV_PLACE_MSG = 'PlPv'
};

#endif
