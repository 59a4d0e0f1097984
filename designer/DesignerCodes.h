// Message codes of the visual designer. The window handles them all; the
// canvas, the panels and the save panel send them.
#ifndef VORN_DESIGNER_DESIGNERCODES_H
#define VORN_DESIGNER_DESIGNERCODES_H

enum {
	BUILD_LIST_MSG = 'vabl',
	SHOW_LOCATION_MSG = 'vasl', // "loca" (string)
	ITEM_SELECTED_MSG = 'vais',
	CHANGE_NAME_MSG = 'vacn',
	CHANGE_LABEL_MSG = 'vacl',
	CHANGE_BOUNDS_MSG = 'vacb',
	CHANGE_RESIZING_MSG = 'vacr',
	CREATE_CODE_MSG = 'vacc',
	START_PROJECT_MSG = 'vasp',
	NEW_PROJECT_MSG = 'vnpm', // "directory" (entry_ref), "name" (string)
	SHOW_GRID_MSG = 'vosg',
	SHOW_HANDLES_MSG = 'vosh',
	CANVAS_WIDTH_MSG = 'vosw',
	CANVAS_HEIGHT_MSG = 'vosy',
	ALIGN_HORZ_MSG = 'voah',
	ALIGN_VERT_MSG = 'voav',
	ALIGN_GRID_MSG = 'voag',
	KILL_SELECTED_MSG = 'voks',
	KILL_ALL_MSG = 'voka',
	SELECT_BOX_MSG = 'vabb',
	SELECT_BUTTON_MSG = 'vabo',
	SELECT_PICTUREBUTTON_MSG = 'vapb',
	SELECT_RADIOBUTTON_MSG = 'varb',
	SELECT_CHECKBOX_MSG = 'vach',
	SELECT_STRINGVIEW_MSG = 'vasv',
	SELECT_TEXTCONTROL_MSG = 'vatc',
	SELECT_TEXTVIEW_MSG = 'vatv',
	SELECT_LISTVIEW_MSG = 'valv',
};

#endif
