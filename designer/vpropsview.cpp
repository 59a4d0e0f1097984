/*
 * Lays out the properties panel from fixed coordinates: the fields count down from the top edge,
 * the splitter and the buttons up from the bottom. Each field, radio button and push button
 * carries a message code, and acting on the edits is left to the message's receiver. The panel
 * starts with its fields and radio buttons disabled, and SetEditingEnabled switches them together.
 */
#include "designer/vpropsview.h"

#include <Button.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <RadioButton.h>
#include <StringView.h>
#include <TextControl.h>

#include "app/Mover.h"
#include "designer/DesignerCodes.h"

namespace {

const uint32 kFieldFlags = B_WILL_DRAW | B_NAVIGABLE;
// Keeps a control at its height from the top while it stretches with the panel's width.
const uint32 kAcross = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP;

BStringView* Caption(BRect frame, const char* name, const char* text)
{
	return new BStringView(frame, name, text, kAcross, B_WILL_DRAW);
}

BTextControl* Field(BRect frame, const char* name, uint32 what, uint32 mode)
{
	return new BTextControl(frame, name, NULL, "", new BMessage(what), mode, kFieldFlags);
}

// All four bounds fields send the same code, so the code alone does not tell which edge was
// edited.
BTextControl* BoundsField(BRect frame, const char* name, uint32 mode)
{
	BTextControl* field = Field(frame, name, CHANGE_BOUNDS_MSG, mode);
	field->SetAlignment(B_ALIGN_LEFT, B_ALIGN_CENTER);
	return field;
}

// The rectangle is relative to the holding view, so the same three heights (0, 20, 40) serve both
// columns.
BRadioButton* Rule(float top, const char* name, const char* label)
{
	return new BRadioButton(BRect(0, top, 100, top + 15), name, label,
	                        new BMessage(CHANGE_RESIZING_MSG), B_FOLLOW_LEFT | B_FOLLOW_TOP,
	                        B_WILL_DRAW);
}

} // namespace

vpropsview::vpropsview(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags)
{
	// c is the middle of the panel; the top and bottom fields are centred on it, 17 to each side.
	float W = frame.Width(), H = frame.Height(), c = W * 0.5;
	const uint32 buttonFlags = B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE;
	strName = Caption(BRect(5, 10, W - 5, 20), "strName", "Name:");
	txtName = Field(BRect(5, 25, W - 5, 45), "txtName", CHANGE_NAME_MSG, kAcross);
	strLabel = Caption(BRect(5, 55, W - 5, 70), "strLabel", "Label:");
	txtLabel = Field(BRect(5, 75, W - 5, 95), "txtLabel", CHANGE_LABEL_MSG, kAcross);
	strBounds = Caption(BRect(5, 105, W - 5, 120), "strBounds", "Bounds:");
	// The four fields sit on the edges of the rectangle that Draw paints, so their coordinates and
	// those in Draw must change together.
	txtLeft = BoundsField(BRect(6, 160, 40, 180), "txtLeft", B_FOLLOW_LEFT | B_FOLLOW_TOP);
	txtTop =
	    BoundsField(BRect(c - 17, 130, c + 17, 150), "txtTop", B_FOLLOW_H_CENTER | B_FOLLOW_TOP);
	txtRight =
	    BoundsField(BRect(W - 40, 160, W - 6, 180), "txtRight", B_FOLLOW_RIGHT | B_FOLLOW_TOP);
	txtBottom =
	    BoundsField(BRect(c - 17, 190, c + 17, 210), "txtBottom", B_FOLLOW_H_CENTER | B_FOLLOW_TOP);
	strRes = Caption(BRect(5, 230, W - 5, 245), "strRes", "Resizing mode:");
	// A radio button switches off its siblings under the same parent. Two holding views therefore
	// keep the horizontal and the vertical rule independent; in one view, choosing "Top" would
	// clear "Left".
	vwResLeft = new BView(BRect(5, 250, c - 5, 320), "vwResLeft", B_FOLLOW_LEFT | B_FOLLOW_TOP,
	                      B_WILL_DRAW);
	vwResRight = new BView(BRect(c + 5, 250, W - 5, 320), "vwResRight",
	                       B_FOLLOW_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
	vwResLeft->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	vwResRight->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	chkXLeft = Rule(0, "chkXLeft", "Left");
	chkXRight = Rule(20, "chkXRight", "Right");
	chkXBoth = Rule(40, "chkXBoth", "Both");
	chkYTop = Rule(0, "chkYTop", "Top");
	chkYBottom = Rule(20, "chkYBottom", "Bottom");
	chkYBoth = Rule(40, "chkYBoth", "Both");
	splitter =
	    new Mover(BRect(-1, H - 64, W - 1, H - 60), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, false);
	btnCreateCode = new BButton(BRect(5, H - 55, W - 5, H - 35), "btnCreateCode", "Generate Code",
	                            new BMessage(CREATE_CODE_MSG),
	                            B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, buttonFlags);
	btnStartProject = new BButton(BRect(5, H - 30, W - 5, H - 10), "btnStartProject",
	                              "Start Project", new BMessage(START_PROJECT_MSG),
	                              B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, buttonFlags);

	// Each group starts with one rule chosen. SetValue does not invoke a control, so no
	// CHANGE_RESIZING_MSG goes out here.
	chkXLeft->SetValue(B_CONTROL_ON);
	chkYTop->SetValue(B_CONTROL_ON);
	SetEditingEnabled(false);

	AddChild(strName);
	AddChild(txtName);
	AddChild(strLabel);
	AddChild(txtLabel);
	AddChild(strBounds);
	AddChild(txtLeft);
	AddChild(txtTop);
	AddChild(txtRight);
	AddChild(txtBottom);
	AddChild(strRes);
	AddChild(vwResLeft);
	AddChild(vwResRight);
	vwResLeft->AddChild(chkXLeft);
	vwResLeft->AddChild(chkXRight);
	vwResLeft->AddChild(chkXBoth);
	vwResRight->AddChild(chkYTop);
	vwResRight->AddChild(chkYBottom);
	vwResRight->AddChild(chkYBoth);
	AddChild(splitter);
	AddChild(btnCreateCode);
	AddChild(btnStartProject);
}

// Leaves the radio buttons as they are, so the text fields can be switched on their own.
void vpropsview::SetFieldsEnabled(bool enabled)
{
	BTextControl* fields[] = {txtName, txtLabel, txtLeft, txtTop, txtRight, txtBottom};
	for (BTextControl* field : fields)
		field->SetEnabled(enabled);
}

// Covers the text fields through SetFieldsEnabled and then the radio buttons; the two push buttons
// stay usable either way.
void vpropsview::SetEditingEnabled(bool enabled)
{
	SetFieldsEnabled(enabled);
	BRadioButton* rules[] = {chkXLeft, chkXRight, chkXBoth, chkYTop, chkYBottom, chkYBoth};
	for (BRadioButton* rule : rules)
		rule->SetEnabled(enabled);
}

// Paints a picture of an element between the bounds fields. With a width of 200 it spans 25 to 175
// across and 140 to 200 down, so the left field (6 to 40) and the top field (130 to 150) straddle
// its edges.
void vpropsview::Draw(BRect updateRect)
{
	BRect b = Bounds();
	BRect frame(25, 140, b.Width() - 25, 200);
	SetHighColor(0, 0, 0);
	StrokeRect(frame);
	SetHighColor(20, 155, 230);
	// One pixel in on each side, so the black outline stays visible.
	FillRect(frame.InsetByCopy(1, 1));
}
