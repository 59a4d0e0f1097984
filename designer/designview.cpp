/*
 * Turns clicks on a canvas into live sample controls, each wrapped in a placeholder that carries
 * the element's name, label, type and number. MouseDown passes the current kind to AddElement,
 * which finds its table row, builds the control, adds the holder as a child and posts a message to
 * the window. The children are the element list itself: lookups walk them in order and stop at the
 * first that is not a placeholder, so other views must not be added ahead of the holders.
 */
#include "designer/designview.h"

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <InterfaceDefs.h>
#include <ListView.h>
#include <Message.h>
#include <RadioButton.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

#include "designer/DesignerCodes.h"
#include "designer/placeholder.h"

#include <stdio.h>
#include <string.h>

namespace {

struct ElementKind {
	const char* key;
	float width, height; // of the holder
	const char* label;   // empty when the label cannot be edited
	const char* type;
	const char* prefix;
	uint32 holderFlags;
};

// The row order is shared with the case numbers in BuildControl and with kindCounters: row 1 is
// BUTTON, built by case 1 and counted in slot 1. Insert or move a row in all of them together.
const ElementKind kKinds[designview::kKindCount] = {
    {"BOX", 206, 101, "Box Title", "BBox", "boxBox",
     B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_FRAME_EVENTS},
    {"BUTTON", 66, 21, "Button", "BButton", "btnButton", B_WILL_DRAW},
    {"PICTUREBUTTON", 86, 21, "", "BPictureButton", "pbnPictureButton", B_WILL_DRAW},
    {"RADIOBUTTON", 106, 17, "Radio Button", "BRadioButton", "radRadioButton", B_WILL_DRAW},
    {"CHECKBOX", 106, 17, "Check Box", "BCheckBox", "chkCheckBox", B_WILL_DRAW},
    {"STRINGVIEW", 86, 17, "String View", "BStringView", "strStringView", B_WILL_DRAW},
    {"TEXTCONTROL", 206, 17, "Text Control", "BTextControl", "txtTextControl", B_WILL_DRAW},
    {"TEXTVIEW", 256, 151, "", "BTextView", "txtTextView", B_WILL_DRAW},
    {"LISTVIEW", 157, 251, "", "BListView", "lstListView", B_WILL_DRAW},
};

const uint32 kControlFlags = B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW;

// The live control of the kind at index, placed at the holder's top left.
BView* BuildControl(int32 index)
{
	switch (index) {
		case 0: {
			BBox* box =
			    new BBox(BRect(0, 0, 200, 100), "box", B_FOLLOW_ALL, kControlFlags, B_FANCY_BORDER);
			box->SetLabel("Box Title");
			return box;
		}
		case 1:
			return new BButton(BRect(0, 0, 60, 20), "button", "Button", new BMessage(),
			                   B_FOLLOW_ALL, kControlFlags);
		case 2:
			// The canvas shows a plain button for this kind, although its holder carries the type
			// BPictureButton.
			return new BButton(BRect(0, 0, 80, 20), "picturebutton", "Picture Button",
			                   new BMessage(), B_FOLLOW_ALL, kControlFlags);
		case 3:
			return new BRadioButton(BRect(0, 0, 100, 16), "radiobutton", "Radio Button",
			                        new BMessage(), B_FOLLOW_ALL, kControlFlags);
		case 4:
			return new BCheckBox(BRect(0, 0, 100, 16), "checkbox", "Check Box", new BMessage(),
			                     B_FOLLOW_ALL, kControlFlags);
		case 5:
			return new BStringView(BRect(0, 0, 80, 16), "stringview", "String View", B_FOLLOW_ALL,
			                       kControlFlags);
		case 6:
			return new BTextControl(BRect(0, 0, 200, 16), "textcontrol", "Text Control", "",
			                        new BMessage(), B_FOLLOW_ALL, kControlFlags);
		case 7: {
			BTextView* text = new BTextView(BRect(0, 0, 250, 150), "textview",
			                                BRect(2, 2, 248, 148), B_FOLLOW_ALL, kControlFlags);
			text->SetText("Text View");
			return text;
		}
		// Row 8, the list view. The scroll view is what gets returned, so the list lies one level
		// deeper in the holder than the other controls do.
		default: {
			BListView* list = new BListView(BRect(1, 1, 136, 250), "listview",
			                                B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL, kControlFlags);
			return new BScrollView("scrollview", list, B_FOLLOW_ALL, B_WILL_DRAW, false, true,
			                       B_PLAIN_BORDER);
		}
	}
}

} // namespace

// AddElement compares these strings with the keys in kKinds, so a spelling that differs between
// the two tables adds no element.
const char* const designview::kKindKeys[designview::kKindCount] = {
    "BOX",        "BUTTON",      "PICTUREBUTTON", "RADIOBUTTON", "CHECKBOX",
    "STRINGVIEW", "TEXTCONTROL", "TEXTVIEW",      "LISTVIEW"};

designview::designview(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), showGrid(true), showHandles(true), gridSize(10),
      currentKind(kKindKeys[1]), lastNumber(0)
{
	ResetCounters();
}

// Leaves existing elements in place. If any remain, new ones repeat their numbers and default
// names, and FindElement returns the earlier child.
void designview::ResetCounters()
{
	for (int32 i = 0; i < kKindCount; i++)
		kindCounters[i] = 0;
	lastNumber = 0;
}

// A null or unknown kind adds nothing and returns null, yet the window is still notified. Once
// added, the holder belongs to the canvas and the control to the holder.
placeholder* designview::AddElement(BPoint where, const char* kind)
{
	placeholder* holder = NULL;
	for (int32 i = 0; i < kKindCount && holder == NULL; i++) {
		if (kind == NULL || strcmp(kind, kKinds[i].key) != 0)
			continue;
		const ElementKind& row = kKinds[i];
		BView* control = BuildControl(i);
		char name[64];
		// Names count per kind while element numbers run across kinds: a box and then a button
		// become boxBox1 with number 1 and btnButton1 with number 2.
		snprintf(name, sizeof(name), "%s%d", row.prefix, int(++kindCounters[i]));
		holder = new placeholder(BRect(where.x, where.y, where.x + row.width, where.y + row.height),
		                         name, row.label, row.type, ++lastNumber,
		                         B_FOLLOW_LEFT | B_FOLLOW_TOP, row.holderFlags);
		AddChild(holder);
		holder->AddChild(control);
	}
	if (Window() != NULL)
		Window()->PostMessage(BUILD_LIST_MSG);
	return holder;
}

// Draws the grid as single points, stopping short of the right and bottom edges: a width of 200
// and a grid of 10 give columns 10 to 190. gridSize must be above zero, or the loops never
// advance.
void designview::Draw(BRect updateRect)
{
	if (!showGrid)
		return;
	SetHighColor(0, 0, 0);
	int32 maxX = int32(Frame().Width()) - 5;
	int32 maxY = int32(Frame().Height()) - 5;
	for (int32 x = gridSize; x < maxX; x += gridSize) {
		// Skips columns outside the area being redrawn, which saves their whole inner loop.
		if (x < updateRect.left - 1 || x > updateRect.right + 1)
			continue;
		for (int32 y = gridSize; y < maxY; y += gridSize)
			StrokeRect(BRect(x, y, x, y));
	}
}

void designview::MouseDown(BPoint where)
{
	AddElement(where, currentKind);
}

void designview::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	// The text stays empty when the canvas has no parent, and the message is still sent.
	char text[64] = "";
	if (Parent() != NULL && Parent()->Bounds().Contains(where))
		snprintf(text, sizeof(text), "%d,%d", int(where.x), int(where.y));
	BMessage message(SHOW_LOCATION_MSG);
	message.AddString("loca", text);
	if (Window() != NULL)
		Window()->PostMessage(&message);
}

// Null means either that the index is past the last child or that the child is no placeholder; the
// loops below end on both.
placeholder* designview::HolderAt(int32 index) const
{
	return dynamic_cast<placeholder*>(ChildAt(index));
}

placeholder* designview::FindElement(int32 number) const
{
	for (int32 i = 0; placeholder* holder = HolderAt(i); i++) {
		if (holder->elementNumber == number)
			return holder;
	}
	return NULL;
}

// The name must not be null. Passing an element as except leaves it out, so its own name does not
// count as a match; null leaves out none.
placeholder* designview::FindNamed(const char* name, const placeholder* except) const
{
	for (int32 i = 0; placeholder* holder = HolderAt(i); i++) {
		if (holder != except && holder->Name() != NULL && strcmp(holder->Name(), name) == 0)
			return holder;
	}
	return NULL;
}
