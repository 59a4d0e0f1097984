/*
 * Defines the application's menus as constant tables and decodes the labels in them. A reader
 * takes the first entry as the title, then goes on until MenuTableEnd, choosing by the first byte
 * of each label. For a command, MenuModifiers and MenuLabel both look at the second byte, and they
 * must agree on which values are modifiers. A new modifier value needs a change in both.
 */
#include "app/MenIt.h"

#include "app/AppCodes.h"

#include <AppDefs.h>
#include <InterfaceDefs.h>

// Adjacent literals keep a label's first bytes from running into a hex escape.
const MenIt AppMenu[] = {{"Vorn", 0},
                         {"\0"
                          "About Vorn",
                          B_ABOUT_REQUESTED},
                         {"\x04"
                          "Preferences",
                          0},
                         {"\0"
                          "Documentation",
                          DOCUMENTATION_MSG},
                         {"\x01\x01", 0},
                         {"Q"
                          "Quit",
                          B_QUIT_REQUESTED},
                         {"\0", 0}};

// The entry with first byte 4 in AppMenu stands for this submenu. The closing "\0" holds two zero
// bytes, its own and the literal's terminator, and the second one ends the table.
const MenIt PrefsMenu[] = {{"Preferences", 0},
                           {"\0"
                            "Revert to factory standards",
                            FACTORY_RESET_MSG},
                           {"\0", 0}};

// The title is plain text and must not go through MenuLabel, which would turn "File" into "ile".
// "N" and "N\x01" share a key: the second byte of the first is the N of "New Window", so it has no
// modifier, while the 1 in the other adds Shift.
const MenIt DocumentMenu[] = {{"File", 0},
                              {"N"
                               "New Window",
                               NEW_WINDOW_MSG},
                              {"N\x01"
                               "New Project",
                               NEW_PROJECT_MSG},
                              {"O"
                               "Open Project",
                               OPEN_PROJECT_MSG},
                              {"B"
                               "Browse Projects",
                               BROWSE_PROJECTS_MSG},
                              {"\x01\x01", 0},
                              {"S"
                               "Save",
                               SAVE_MSG},
                              {"S\x01"
                               "Save As...",
                               SAVE_AS_MSG},
                              {"\0"
                               "Save All",
                               SAVE_ALL_MSG},
                              {"\0", 0}};

// A separator needs a non-zero second byte, or MenuTableEnd would stop at it. MenuModifiers would
// read that byte as Shift, so the first byte has to be tested before a label is treated as a
// command. Here Shift turns Indent and Undent into Quote and Unquote on the same bracket keys.
const MenIt EditMenu[] = {{"Edit", 0},
                          {"Z"
                           "Undo",
                           UNDO_MSG},
                          {"\x01\x01", 0},
                          {"X"
                           "Cut",
                           B_CUT},
                          {"C"
                           "Copy",
                           B_COPY},
                          {"V"
                           "Paste",
                           B_PASTE},
                          {"\x01\x01", 0},
                          {"A"
                           "Select All",
                           B_SELECT_ALL},
                          {"A\x01"
                           "Deselect All",
                           DESELECT_ALL_MSG},
                          {"\x01\x01", 0},
                          {"]"
                           "Indent",
                           INDENT_MSG},
                          {"["
                           "Undent",
                           UNDENT_MSG},
                          {"]\x01"
                           "Quote",
                           QUOTE_MSG},
                          {"[\x01"
                           "Unquote",
                           UNQUOTE_MSG},
                          {"\0", 0}};

// SEARCH_FILES_MSG is also sent by the "Tresk" entry of ToolsMenu, so a change to that command
// affects both menus.
const MenIt MoreEditMenu[] = {{"Search", 0},
                              {"F\x01"
                               "Search Multiple Documents",
                               SEARCH_FILES_MSG},
                              {"\x01\x01", 0},
                              {"F"
                               "Find",
                               FOCUS_FIND_MSG},
                              {"G"
                               "Find Forward",
                               FIND_FORWARD_MSG},
                              {"D"
                               "Find Backward",
                               FIND_BACKWARD_MSG},
                              {"H"
                               "Find Selection",
                               FIND_SELECTION_MSG},
                              {"J"
                               "Replace Selection",
                               REPLACE_SELECTION_MSG},
                              {"\x01\x01", 0},
                              {","
                               "Go To Line",
                               FOCUS_LINE_MSG},
                              {"\0", 0}};

// The split literals matter here: written as one, "E\x01Create Backup" would take the C into the
// escape and give 0x1C instead of 1, losing both the Shift and the first letter.
const MenIt ProjectMenu[] = {{"Project", 0},
                             {"T"
                              "Add Files To Project",
                              ADD_FILES_MSG},
                             {"Y"
                              "Build Rules",
                              BUILD_RULES_MSG},
                             {"\x01\x01", 0},
                             {"M"
                              "Make",
                              MAKE_MSG},
                             {"U"
                              "Make Clean",
                              MAKE_CLEAN_MSG},
                             {"R"
                              "Run",
                              RUN_MSG},
                             {"\x01\x01", 0},
                             {"E\x01"
                              "Create Backup",
                              CREATE_BACKUP_MSG},
                             {"E"
                              "Export Application",
                              EXPORT_APP_MSG},
                             {"\0", 0}};

// The commands here start with a zero byte and so have no shortcut. That zero doesn't end the
// table, because MenuTableEnd looks only at the second byte.
const MenIt ToolsMenu[] = {{"Tools", 0},
                           {"\0"
                            "Visual Designer",
                            VISUAL_DESIGNER_MSG},
                           {"\0"
                            "Snippet Manager",
                            SNIPPET_MANAGER_MSG},
                           {"\0"
                            "Tresk",
                            SEARCH_FILES_MSG},
                           {"\x01\x01", 0},
                           {"\0"
                            "The Be Book",
                            API_REFERENCE_MSG},
                           {"\0", 0}};

// The shortcuts '9' and '0' are the characters 57 and 48, not the byte values 9 (MENU_THIRD_KIND)
// and 0 (no shortcut). "\n" is byte 10, MENU_FONT_SIZE. The two font entries carry code 0, as they
// stand for submenus and not commands.
const MenIt WinMenu[] = {{"View", 0},
                         {"9"
                          "Switch File - up",
                          SWITCH_FILE_UP_MSG},
                         {"0"
                          "Switch File - down",
                          SWITCH_FILE_DOWN_MSG},
                         {"\x01\x01", 0},
                         {"\x08"
                          "Font Name",
                          0},
                         {"\n"
                          "Font Size",
                          0},
                         {"\x01\x01", 0},
                         {"\0"
                          "Code Completion",
                          CODE_COMPLETION_MSG},
                         {"\0", 0}};

bool MenuTableEnd(const MenIt& entry)
{
	// The null test must come first. A label needs at least two bytes counting its terminator, and
	// a one-character label also ends the table, so even a title must be longer than that.
	return entry.label == NULL || entry.label[1] == '\0';
}

// Expects the non-null label of a command entry; titles and separators have to be sorted out
// before.
uint32 MenuModifiers(const char* label)
{
	if (label[1] == 1)
		return B_SHIFT_KEY;
	// The tables above use no 2, but MenuLabel skips it in the same way.
	if (label[1] == 2)
		return B_OPTION_KEY;
	// Any other second byte is already the first letter of the visible text.
	return 0;
}

const char* MenuLabel(const char* label)
{
	// "S\x01Save As..." is entered at its third byte and "\0Save All" at its second. The result
	// points into the given label, so it lasts as long as that label and must not be freed.
	return label + (label[1] == 1 || label[1] == 2 ? 2 : 1);
}
