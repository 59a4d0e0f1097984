/*
 * Runs the designer window: messages from the palette, the item list, the properties panel and the
 * canvas arrive in MessageReceived, which changes the holders on the canvas. The holders are the
 * only model; the list is rebuilt from them by BuildList, the panel is filled from them by
 * ShowSelected, and the generated source is written from them in canvas order. The panel's edits
 * go to the element whose number is in shownNumber, looked up anew each time, so a removed element
 * is simply not found. A project is made by StartProject, whose save panel answers with the
 * message that NewProject handles.
 */
#include "designer/visualwindow.h"

#include <Alert.h>
#include <Application.h>
#include <CheckBox.h>
#include <FilePanel.h>
#include <InterfaceDefs.h>
#include <ListView.h>
#include <Messenger.h>
#include <Path.h>
#include <RadioButton.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TextControl.h>

#include "app/Mover.h"
#include "app/VornWindow.h"
#include "designer/DesignText.h"
#include "designer/DesignerCodes.h"
#include "designer/codewindow.h"
#include "designer/designview.h"
#include "designer/placeholder.h"
#include "designer/vdesignview.h"
#include "designer/velementsview.h"
#include "designer/vitemsview.h"
#include "designer/vlistitem.h"
#include "designer/vpropsview.h"

#include <algorithm>
#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

namespace {

// Narrowest the panes may become through the splitters; the window's size
// limits keep them so while it is resized.
const float kMinSidePane = 60;
// The design area keeps at least this width when a splitter is dragged or the window shrinks.
const float kMinDesignArea = 100;
const float kMinHeight = 460;
// The upper bound for either side of the canvas, checked in CanvasSize.
const int32 kMaxCanvasSize = 30000;

void Warn(const char* text)
{
	(new BAlert("Vorn", text, "Ok", NULL, NULL, B_WIDTH_AS_USUAL, B_WARNING_ALERT))->Go();
}

// List views are singled out because the generated code wraps each in a scroll view, which takes a
// name of its own and is added in place of the list.
bool IsList(const placeholder* holder)
{
	return strcmp(holder->elementType, "BListView") == 0;
}

// Gives two constructor arguments in one text, the resizing mode and the flags with the comma
// between them. A button that follows left and top gets "B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW
// | B_NAVIGABLE". followH and followV are already source text, so they are copied as they stand.
BString Rules(const placeholder* holder)
{
	BString rules;
	rules << holder->followH << " | " << holder->followV;
	// An element that stretches in either direction also asks for a full redraw when its size
	// changes.
	if (strcmp(holder->followH, "B_FOLLOW_LEFT_RIGHT") == 0 ||
	    strcmp(holder->followV, "B_FOLLOW_TOP_BOTTOM") == 0)
		rules << ", B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE";
	else
		rules << ", B_WILL_DRAW";
	const char* type = holder->elementType;
	if (strcmp(type, "BBox") == 0)
		rules << " | B_FANCY_BORDER";
	else if (strcmp(type, "BTextView") == 0)
		rules << " | B_NAVIGABLE | B_FRAME_EVENTS | B_PULSE_NEEDED";
	else if (strcmp(type, "BListView") == 0)
		rules << " | B_FRAME_EVENTS";
	else
		rules << " | B_NAVIGABLE";
	return rules;
}

// The construction line or lines of one element.
BString Construction(const placeholder* holder)
{
	BRect b = holder->ElementBounds();
	// Whole numbers, so that the generated rectangles carry no decimals.
	int32 l = int32(b.left), t = int32(b.top), r = int32(b.right), bottom = int32(b.bottom);
	const char* name = holder->Name();
	const char* type = holder->elementType;
	// The label is free text that ends up inside a string literal, so it must be escaped first.
	BString label = EscapeLiteral(holder->Label());
	BString rules = Rules(holder);
	BString rect;
	rect << "BRect(" << l << "," << t << "," << r << "," << bottom << ")";
	BString line;
	line << "\t" << name << " = new ";
	if (strcmp(type, "BBox") == 0) {
		line << "BBox(" << rect << ", \"" << name << "\"," << rules << ");\n";
		line << "\t" << name << "->SetLabel(\"" << label << "\");\n";
	} else if (strcmp(type, "BPictureButton") == 0) {
		line << "BPictureButton(" << rect << ", \"" << name
		     << "\", new BPicture(), new BPicture(), new BMessage(), B_ONE_STATE_BUTTON, " << rules
		     << ");\n";
	} else if (strcmp(type, "BStringView") == 0) {
		line << "BStringView(" << rect << ", \"" << name << "\", \"" << label << "\", " << rules
		     << ");\n";
	} else if (strcmp(type, "BTextControl") == 0) {
		line << "BTextControl(" << rect << ", \"" << name << "\", \"" << label
		     << "\", \"\", new BMessage(), " << rules << ");\n";
	} else if (strcmp(type, "BTextView") == 0) {
		// The text rectangle is in the view's own coordinates.
		line << "BTextView(" << rect << ", \"" << name << "\", BRect(2,2," << (r - l - 2) << ","
		     << (bottom - t - 2) << "), " << rules << ");\n";
	} else if (strcmp(type, "BListView") == 0) {
		// The list is made narrower by the scroll bar's width, written as a constant name so that
		// it is worked out where the generated code is compiled. List and bar together then fill
		// the bounds drawn on the canvas.
		line << "BListView(BRect(" << l << "," << t << "," << r << "-B_V_SCROLL_BAR_WIDTH,"
		     << bottom << "), \"" << name << "\", B_SINGLE_SELECTION_LIST, " << rules << ");\n";
		// The scroll view is a local variable of the generated code, while the list is a member
		// declared by GetHeaders. The AddChild lines must therefore stay in the same function as
		// this line.
		line << "\tBScrollView* scr" << name << " = new BScrollView(\"scr" << name << "\", " << name
		     << ", " << rules << ", false, true, B_PLAIN_BORDER);\n";
	} else {
		// The remaining kinds share one constructor form: frame, name, label, message, then mode
		// and flags.
		line << type << "(" << rect << ", \"" << name << "\", \"" << label << "\", new BMessage(), "
		     << rules << ");\n";
	}
	return line;
}

// Drops the fraction, so 12.7 is shown as 12.
void SetDecimal(BTextControl* field, float value)
{
	BString text;
	text << int32(value);
	field->SetText(text.String());
}

// A coordinate snapped to twice the grid spacing; a remainder of exactly
// the spacing goes down.
int32 Snap(float coordinate, int32 gridSize)
{
	int32 v = int32(coordinate);
	int32 step = 2 * gridSize;
	// With a spacing of 5 the step is 10: 23 and 25 become 20, 27 becomes 30. A negative
	// coordinate has a negative remainder and moves towards zero, so -17 becomes -10. The spacing
	// must not be 0, since the step is a divisor.
	int32 r = v % step;
	return r <= gridSize ? v - r : v + (step - r);
}

} // namespace

visualwindow::visualwindow(BPoint offset)
    : BWindow(BRect(100, 100, 900, 700), "Vorn Visual Designer", B_DOCUMENT_WINDOW, 0),
      vwItems(NULL), vwProps(NULL), vwDesign(NULL), vwElements(NULL), leftSplitter(NULL),
      rightSplitter(NULL), horzSplitter(NULL), savePanel(NULL), shownNumber(0)
{
	// These repeat the width and height of the frame given to BWindow above, and the panes are
	// laid out from them: 0 to 149, 157 to 649 and 657 to 800, with the splitters at 150 and 650.
	const float W = 800, H = 600, x0 = W - 150;
	MoveBy(offset.x, offset.y);
	leftSplitter = new Mover(BRect(150, 0, 156, H), B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, true);
	rightSplitter = new Mover(BRect(x0, 0, x0 + 6, H), B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM, true);
	horzSplitter = new Mover(BRect(-1, 205, 149, 209), B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, false);
	vwItems = new vitemsview(BRect(0, 0, 149, 204), "vwItems", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM,
	                         B_WILL_DRAW);
	vwProps = new vpropsview(BRect(0, 210, 149, H), "vwProps", B_FOLLOW_LEFT | B_FOLLOW_BOTTOM,
	                         B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_FRAME_EVENTS);
	// B_FRAME_EVENTS is needed here: without it FrameResized is not called and the canvas would
	// not be centred again after a resize.
	vwDesign = new vdesignview(BRect(157, 0, x0 - 1, H), "vwDesign", B_FOLLOW_ALL,
	                           B_WILL_DRAW | B_FRAME_EVENTS);
	vwElements = new velementsview(BRect(x0 + 7, 0, W, H), "vwElements",
	                               B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM,
	                               B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_FRAME_EVENTS);
	BView* panels[] = {vwItems, vwProps, vwDesign, vwElements};
	for (BView* panel : panels)
		panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(leftSplitter);
	AddChild(rightSplitter);
	AddChild(horzSplitter);
	AddChild(vwItems);
	AddChild(vwProps);
	AddChild(vwDesign);
	AddChild(vwElements);
	// Must come last, because it reads the widths of the panes and splitters made above.
	UpdateSizeLimits();
}

visualwindow::~visualwindow()
{
	// The file panel is not a child of this window, and a BListView does not delete its items, so
	// both are freed here. The views themselves still exist at this point; BWindow deletes them
	// afterwards.
	delete savePanel;
	BListView* list = vwItems->lstItems;
	// Counting down keeps the remaining indexes valid while rows are removed.
	for (int32 i = list->CountItems() - 1; i >= 0; i--)
		delete list->RemoveItem(i);
}

// Closing asks nothing: the layout goes with the window.
bool visualwindow::QuitRequested()
{
	return true;
}

// The element of the selected list row. With no selection the index is -1, ItemAt gives NULL and
// so does the cast, so the result is NULL.
placeholder* visualwindow::Selected() const
{
	BListView* list = vwItems->lstItems;
	vlistitem* item = dynamic_cast<vlistitem*>(list->ItemAt(list->CurrentSelection()));
	return item != NULL ? vwDesign->vwDes->FindElement(item->elementNumber) : NULL;
}

// The element whose values the properties panel holds, which may differ from the selected row. 0
// stands for none, so no element may have the number 0.
placeholder* visualwindow::Shown() const
{
	return shownNumber != 0 ? vwDesign->vwDes->FindElement(shownNumber) : NULL;
}

// Rebuilds the rows from the canvas and selects the last one, whichever was selected before. Call
// it after an element is added, removed or renamed, since a row is created with the holder's name
// and number and is not updated later.
void visualwindow::BuildList()
{
	BListView* list = vwItems->lstItems;
	std::vector<BListItem*> old;
	for (int32 i = 0; i < list->CountItems(); i++)
		old.push_back(list->ItemAt(i));
	// The list lets go of the items before they are deleted, so it never holds a pointer to a
	// freed row. MakeEmpty does not delete them, which is why they were collected first.
	list->MakeEmpty();
	for (BListItem* item : old)
		delete item;
	designview* canvas = vwDesign->vwDes;
	for (int32 i = 0; placeholder* holder = canvas->HolderAt(i); i++)
		list->AddItem(new vlistitem(holder->Name(), holder->elementNumber));
	if (list->CountItems() > 0)
		list->Select(list->CountItems() - 1);
	else {
		// The element the panel showed is gone.
		shownNumber = 0;
		vwProps->SetFieldsEnabled(false);
	}
}

void visualwindow::ShowSelected()
{
	BListView* list = vwItems->lstItems;
	vlistitem* item = dynamic_cast<vlistitem*>(list->ItemAt(list->CurrentSelection()));
	if (item == NULL) {
		vwProps->SetEditingEnabled(false);
		shownNumber = 0;
		return;
	}
	// Comes before the loop, which may turn txtLabel off again for an element without a label.
	vwProps->SetEditingEnabled(true);
	designview* canvas = vwDesign->vwDes;
	// Goes through all holders instead of stopping at the match, because the previously selected
	// one must lose its mark and be redrawn in the other colour.
	for (int32 i = 0; placeholder* holder = canvas->HolderAt(i); i++) {
		holder->selected = holder->elementNumber == item->elementNumber;
		holder->Invalidate();
		if (!holder->selected)
			continue;
		shownNumber = holder->elementNumber;
		vwProps->txtName->SetText(holder->Name());
		if (holder->defaultLabel[0] != '\0')
			vwProps->txtLabel->SetText(holder->Label());
		else {
			vwProps->txtLabel->SetText("");
			vwProps->txtLabel->SetEnabled(false);
		}
		BRect b = holder->ElementBounds();
		SetDecimal(vwProps->txtLeft, b.left);
		SetDecimal(vwProps->txtTop, b.top);
		SetDecimal(vwProps->txtRight, b.right);
		SetDecimal(vwProps->txtBottom, b.bottom);
		// Any value other than the two tested is shown as following both edges, the same fallback
		// that ChangeResizing uses when it stores the choice.
		const char* h = holder->followH;
		const char* v = holder->followV;
		(strcmp(h, "B_FOLLOW_LEFT") == 0    ? vwProps->chkXLeft
		 : strcmp(h, "B_FOLLOW_RIGHT") == 0 ? vwProps->chkXRight
		                                    : vwProps->chkXBoth)
		    ->SetValue(B_CONTROL_ON);
		(strcmp(v, "B_FOLLOW_TOP") == 0      ? vwProps->chkYTop
		 : strcmp(v, "B_FOLLOW_BOTTOM") == 0 ? vwProps->chkYBottom
		                                     : vwProps->chkYBoth)
		    ->SetValue(B_CONTROL_ON);
	}
}

// Tells whether name would clash in the generated code, where a list view also uses up its scroll
// view's name. With a list called Items, another element cannot become scrItems; with an element
// called scrItems, a list cannot become Items. The holder itself is left out, so keeping its own
// name is no clash. holder must not be NULL.
bool visualwindow::NameTaken(const char* name, const placeholder* holder) const
{
	designview* canvas = vwDesign->vwDes;
	if (canvas->FindNamed(name, holder) != NULL)
		return true;
	// A list view's scroll view is named "scr" and the list's name.
	for (int32 i = 0; placeholder* other = canvas->HolderAt(i); i++) {
		// The prefix is compared first, so name + 3 is read only when name has at least three
		// characters.
		if (other != holder && IsList(other) && strncmp(name, "scr", 3) == 0 &&
		    strcmp(name + 3, other->Name()) == 0)
			return true;
	}
	if (IsList(holder)) {
		BString scroll("scr");
		scroll << name;
		if (canvas->FindNamed(scroll.String(), holder) != NULL)
			return true;
	}
	return false;
}

void visualwindow::ChangeName()
{
	placeholder* holder = Shown();
	if (holder != NULL) {
		const char* name = vwProps->txtName->Text();
		// NULL means that the name is acceptable; otherwise this is the text to show.
		const char* problem = NameProblem(name);
		if (problem == NULL && NameTaken(name, holder))
			problem = "Another element already has this name.";
		if (problem != NULL) {
			Warn(problem);
			// The holder is used after the alert only if the panel still shows it. The old name
			// then replaces the refused one in the field.
			if (Shown() == holder)
				vwProps->txtName->SetText(holder->Name());
			return;
		}
		holder->SetName(name);
	}
	// The row still carries the old name, so the list is made again. This also runs when no
	// element is shown.
	BuildList();
}

// The fields hold the element's bounds as ElementBounds reports them, so the holder's extra 6 and
// 1 are added back. Left 10 and right 89 give a width of 85, and ElementBounds then returns 10 +
// 85 - 6 = 89 again. Text that does not start with a number counts as 0.
void visualwindow::ChangeBounds()
{
	placeholder* holder = Shown();
	if (holder == NULL)
		return;
	float l = strtol(vwProps->txtLeft->Text(), NULL, 10);
	float t = strtol(vwProps->txtTop->Text(), NULL, 10);
	float r = strtol(vwProps->txtRight->Text(), NULL, 10);
	float b = strtol(vwProps->txtBottom->Text(), NULL, 10);
	holder->MoveTo(l, t);
	holder->ResizeTo(r + 6 - l, b + 1 - t);
	holder->Invalidate();
}

// Stores the choice only as text for the generated code. The holder on the canvas keeps its own
// resizing mode.
void visualwindow::ChangeResizing()
{
	placeholder* holder = Shown();
	if (holder == NULL)
		return;
	holder->followH = vwProps->chkXLeft->Value()    ? "B_FOLLOW_LEFT"
	                  : vwProps->chkXRight->Value() ? "B_FOLLOW_RIGHT"
	                                                : "B_FOLLOW_LEFT_RIGHT";
	holder->followV = vwProps->chkYTop->Value()      ? "B_FOLLOW_TOP"
	                  : vwProps->chkYBottom->Value() ? "B_FOLLOW_BOTTOM"
	                                                 : "B_FOLLOW_TOP_BOTTOM";
}

void visualwindow::CanvasSize(bool width)
{
	BTextControl* field = width ? vwElements->txtCanvasWidth : vwElements->txtCanvasheight;
	const char* text = field->Text();
	// Only one to five digits pass, so signs, spaces and decimal points are refused and strtol
	// cannot overflow.
	bool accepted = text[0] != '\0' && strlen(text) <= 5;
	for (const char* c = text; *c != '\0' && accepted; c++)
		accepted = isdigit((unsigned char)*c);
	long value = accepted ? strtol(text, NULL, 10) : 0;
	// Refused text arrives here as 0 and shares the alert with numbers out of range: "12a", "0"
	// and "30001" all end here with the canvas unchanged.
	if (value < 1 || value > kMaxCanvasSize) {
		(new BAlert("Vorn Visual Designer", "Please enter a numeric value.", "Ok", NULL, NULL,
		            B_WIDTH_AS_USUAL, B_INFO_ALERT))
		    ->Go();
		return;
	}
	designview* canvas = vwDesign->vwDes;
	BRect frame = canvas->Frame();
	if (width)
		canvas->ResizeTo(value, frame.Height());
	else
		canvas->ResizeTo(frame.Width(), value);
	canvas->Invalidate();
	// The scroll ranges and the centred position depend on the canvas size, so they are worked out
	// again.
	vwDesign->CenterTarget();
}

// Snaps the top left corner of every holder, on the chosen axes only. Sizes stay as they are.
void visualwindow::Align(bool horizontal, bool vertical)
{
	designview* canvas = vwDesign->vwDes;
	for (int32 i = 0; placeholder* holder = canvas->HolderAt(i); i++) {
		BRect frame = holder->Frame();
		float left = horizontal ? Snap(frame.left, canvas->gridSize) : frame.left;
		float top = vertical ? Snap(frame.top, canvas->gridSize) : frame.top;
		holder->MoveTo(left, top);
	}
}

void visualwindow::RemoveAll()
{
	designview* canvas = vwDesign->vwDes;
	// Takes the first child each time, because removing it moves the next one to index 0. A view
	// has to be detached before it is deleted, and deleting the holder also deletes the control
	// inside it.
	while (BView* child = canvas->ChildAt(0)) {
		child->RemoveSelf();
		delete child;
	}
	// Only once the canvas is empty, since numbers may start again here and two elements must not
	// share one.
	canvas->ResetCounters();
	BuildList();
	vwProps->SetFieldsEnabled(false);
}

// Sets the narrowest window in which the side panes keep their width and the design area its
// minimum. With the starting layout this is 149 + 143 + 6 + 6 + 3 + 100 = 407; with narrow panes
// the floor of 350 applies. Call it whenever a side pane changes width.
void visualwindow::UpdateSizeLimits()
{
	float minWidth = 350;
	{
		float sides = vwItems->Frame().Width() + vwElements->Frame().Width() +
		              leftSplitter->Frame().Width() + rightSplitter->Frame().Width() + 3;
		minWidth = std::max(minWidth, sides + kMinDesignArea);
	}
	SetSizeLimits(minWidth, 30000, kMinHeight, 30000);
}

void visualwindow::SplitterMoved(BMessage* message)
{
	// The pointer from the message is only compared with the window's own splitters and never
	// followed.
	Mover* splitter = NULL;
	if (message->FindPointer("view", (void**)&splitter) != B_OK)
		return;
	// The message carries a screen coordinate, while the panes are placed in window coordinates.
	float x = ConvertFromScreen(BPoint(message->FindFloat("coord"), 0)).x;
	float winW = Frame().Width();
	float leftW = leftSplitter->Frame().Width(), rightW = rightSplitter->Frame().Width();
	if (splitter == leftSplitter) {
		float paletteW = vwElements->Frame().Width();
		// In the starting layout this is 800 - 6 - 6 - 143 - 3 - 100 = 542, which leaves the
		// design area exactly 100. The 3 covers the one-pixel steps between neighbouring views.
		float most = winW - leftW - rightW - paletteW - 3 - kMinDesignArea;
		// std::clamp needs its lower bound not to exceed the upper one, so a window without enough
		// room ignores the drag.
		if (most < kMinSidePane)
			return;
		x = std::clamp(x, kMinSidePane, most);
		vwItems->ResizeTo(x, vwItems->Frame().Height());
		vwProps->ResizeTo(x, vwProps->Frame().Height());
		// The right edge of the design area stays in place. For x = 200 it is 442 wide and starts
		// at 207, so it still ends at 649, next to the right splitter at 650.
		vwDesign->ResizeTo(winW - x - leftW - rightW - paletteW - 3, vwDesign->Frame().Height());
		vwDesign->MoveTo(x + leftW + 1, vwDesign->Frame().top);
		horzSplitter->ResizeTo(x, horzSplitter->Frame().Height());
		leftSplitter->MoveTo(x, leftSplitter->Frame().top);
	} else if (splitter == rightSplitter) {
		float listW = vwItems->Frame().Width();
		// The design area's left edge is fixed here, so its minimum width limits how far left the
		// splitter can go: 149 + 6 + 3 + 100 = 258 in the starting layout.
		float least = listW + leftW + 3 + kMinDesignArea;
		float most = winW - rightW - kMinSidePane;
		if (most < least)
			return;
		x = std::clamp(x, least, most);
		vwDesign->ResizeTo(x - listW - leftW - 3, vwDesign->Frame().Height());
		vwElements->ResizeTo(winW - x - rightW, vwElements->Frame().Height());
		vwElements->MoveTo(x + rightW, vwElements->Frame().top);
		rightSplitter->MoveTo(x, rightSplitter->Frame().top);
	} else
		return;
	UpdateSizeLimits();
}

void visualwindow::SelectKind(uint32 what)
{
	// Must stay in the order of designview::kKindKeys, and from the second entry on in the order
	// of the palette rows. SELECT_CHECKBOX_MSG is at index 4, so it turns on radios[3], the check
	// box row.
	static const uint32 kinds[designview::kKindCount] = {
	    SELECT_BOX_MSG,         SELECT_BUTTON_MSG,   SELECT_PICTUREBUTTON_MSG,
	    SELECT_RADIOBUTTON_MSG, SELECT_CHECKBOX_MSG, SELECT_STRINGVIEW_MSG,
	    SELECT_TEXTCONTROL_MSG, SELECT_TEXTVIEW_MSG, SELECT_LISTVIEW_MSG};
	for (int32 i = 0; i < designview::kKindCount; i++) {
		if (kinds[i] != what)
			continue;
		vwDesign->vwDes->currentKind = designview::kKindKeys[i];
		// The palette has no row for the first kind.
		if (i > 0)
			vwElements->radios[i - 1]->SetValue(B_CONTROL_ON);
	}
}

// One member declaration for each element, as "BButton*" followed by the name. Scroll views of
// lists are not declared here because Construction makes them local variables.
BString visualwindow::GetHeaders()
{
	BString text("\n\t//header code\n");
	designview* canvas = vwDesign->vwDes;
	for (int32 i = 0; placeholder* holder = canvas->HolderAt(i); i++)
		text << "\t" << holder->elementType << "*\t\t" << holder->Name() << ";\n";
	text << "\n";
	return text;
}

// Writes all constructions first and the AddChild calls after them, both in canvas order. For a
// list its scroll view is added, since the list is already inside that.
BString visualwindow::GetConstructors()
{
	BString text("\n\n\t//construct elements\n");
	designview* canvas = vwDesign->vwDes;
	for (int32 i = 0; placeholder* holder = canvas->HolderAt(i); i++)
		text << Construction(holder);
	text << "\n\t//add elements\n";
	for (int32 i = 0; placeholder* holder = canvas->HolderAt(i); i++)
		text << "\tAddChild(" << (IsList(holder) ? "scr" : "") << holder->Name() << ");\n";
	text << "\n";
	return text;
}

void visualwindow::StartProject()
{
	// Each start replaces the panel of the one before; deleting NULL does nothing the first time.
	delete savePanel;
	// The panel answers with NEW_PROJECT_MSG and adds the chosen "directory" and the typed "name",
	// which NewProject reads.
	BMessenger target(this);
	BMessage reply(NEW_PROJECT_MSG);
	savePanel = new BFilePanel(B_SAVE_PANEL, &target, NULL, 0, false, &reply, NULL, false, true);
	savePanel->SetSaveText("project name");
	// The panel's window runs in its own thread, so it must be locked while the title is changed.
	if (savePanel->Window() != NULL && savePanel->Window()->Lock()) {
		savePanel->Window()->SetTitle("Vorn: Select a location to save your project folder");
		savePanel->Window()->Unlock();
	}
	savePanel->Show();
}

// Fills in the three template files that must already be in folder. A file that fails does not
// stop the others, so some may be written even when the result is false, and one alert covers all
// failures.
bool visualwindow::WriteProject(const char* folder)
{
	BString base(folder);
	base << "/";
	bool written = true;
	BString path = base;
	path << "yourappview.cpp";
	BString old;
	// The text read is not used for the view files; a file that cannot be read is skipped and
	// counted as an error.
	if (ReadWholeFile(path.String(), old) != B_OK ||
	    ReplaceWholeFile(path.String(), ViewSource(GetConstructors())) != B_OK)
		written = false;
	path = base;
	path << "yourappwindow.cpp";
	BString window;
	designview* canvas = vwDesign->vwDes;
	// Only the window's rectangle is replaced and the rest of the file is kept. It becomes 100
	// larger than the canvas each way, so 470 by 580 gives 570 by 680.
	if (ReadWholeFile(path.String(), window) != B_OK ||
	    !ReplaceWindowRect(window, int32(canvas->Frame().Width()) + 100,
	                       int32(canvas->Frame().Height()) + 100) ||
	    ReplaceWholeFile(path.String(), window) != B_OK)
		written = false;
	path = base;
	path << "yourappview.h";
	if (ReadWholeFile(path.String(), old) != B_OK ||
	    ReplaceWholeFile(path.String(), ViewHeader(GetHeaders())) != B_OK)
		written = false;
	if (!written)
		Warn("There were errors while writing to your project");
	return written;
}

// Handles the save panel's answer. A message without a usable directory and name is dropped
// without an alert.
void visualwindow::NewProject(BMessage* message)
{
	entry_ref directory;
	const char* typed = NULL;
	BPath folder;
	if (message->FindRef("directory", &directory) != B_OK ||
	    message->FindString("name", &typed) != B_OK ||
	    BEntry(&directory, true).GetPath(&folder) != B_OK)
		return;
	BString name(typed);
	// Spaces are taken out of the typed name, so "My App" becomes "MyApp".
	name.RemoveAll(" ");
	// On failure the alerts have been shown; the layout stays for another try.
	entry_ref made = VornWindow::SaveProject(folder.Path(), name.String(), false);
	BPath project;
	if (made.name == NULL || BEntry(&made).GetPath(&project) != B_OK ||
	    !WriteProject(project.Path()))
		return;
	// Opened only now, so the editor reads the written files.
	BMessage refs(B_REFS_RECEIVED);
	refs.AddRef("refs", &made);
	be_app->PostMessage(&refs);
	// Reached only when every step has worked; the designer then closes, because the project opens
	// in the editor.
	PostMessage(B_QUIT_REQUESTED);
}

void visualwindow::MessageReceived(BMessage* message)
{
	designview* canvas = vwDesign->vwDes;
	switch (message->what) {
		case SPLITTER_MOVED_MSG:
			SplitterMoved(message);
			break;
		case SHOW_LOCATION_MSG: {
			const char* text = NULL;
			// A message without a text clears the display.
			if (message->FindString("loca", &text) != B_OK)
				text = "";
			vwDesign->strStatus->SetText(text);
			break;
		}
		case ITEM_SELECTED_MSG:
			ShowSelected();
			break;
		case CHANGE_NAME_MSG:
			ChangeName();
			break;
		case CHANGE_LABEL_MSG:
			// SetLabel itself ignores elements that have no label.
			if (placeholder* holder = Shown())
				holder->SetLabel(vwProps->txtLabel->Text());
			break;
		case CHANGE_BOUNDS_MSG:
			ChangeBounds();
			break;
		case CHANGE_RESIZING_MSG:
			ChangeResizing();
			break;
		case CREATE_CODE_MSG: {
			BString code = GetHeaders();
			code << GetConstructors();
			(new codewindow(code))->Show();
			break;
		}
		case START_PROJECT_MSG:
			StartProject();
			break;
		case NEW_PROJECT_MSG:
			NewProject(message);
			break;
		case SHOW_GRID_MSG:
			canvas->showGrid = vwElements->chkGrid->Value() == B_CONTROL_ON;
			canvas->Invalidate();
			break;
		case SHOW_HANDLES_MSG:
			canvas->showHandles = vwElements->chkHandles->Value() == B_CONTROL_ON;
			// Each holder draws its own handles, so the holders have to be redrawn, not just the
			// canvas.
			for (int32 i = 0; BView* child = canvas->ChildAt(i); i++)
				child->Invalidate();
			break;
		case CANVAS_WIDTH_MSG:
		case CANVAS_HEIGHT_MSG:
			CanvasSize(message->what == CANVAS_WIDTH_MSG);
			break;
		case ALIGN_HORZ_MSG:
		case ALIGN_VERT_MSG:
		case ALIGN_GRID_MSG:
			// ALIGN_HORZ_MSG gives true and false, ALIGN_VERT_MSG false and true, and
			// ALIGN_GRID_MSG true for both.
			Align(message->what != ALIGN_VERT_MSG, message->what != ALIGN_HORZ_MSG);
			break;
		case KILL_SELECTED_MSG:
			// Removal follows the list's selection, not the element shown in the panel. BuildList
			// must run after the delete, so that no row for the removed element is left.
			if (placeholder* holder = Selected()) {
				holder->RemoveSelf();
				delete holder;
			}
			BuildList();
			break;
		case KILL_ALL_MSG:
			RemoveAll();
			break;
		case BUILD_LIST_MSG:
			BuildList();
			break;
		case SELECT_BOX_MSG:
		case SELECT_BUTTON_MSG:
		case SELECT_PICTUREBUTTON_MSG:
		case SELECT_RADIOBUTTON_MSG:
		case SELECT_CHECKBOX_MSG:
		case SELECT_STRINGVIEW_MSG:
		case SELECT_TEXTCONTROL_MSG:
		case SELECT_TEXTVIEW_MSG:
		case SELECT_LISTVIEW_MSG:
			SelectKind(message->what);
			break;
		default:
			BWindow::MessageReceived(message);
	}
}
