/*
 * Pairs a text label with a pop-up button that opens a menu. The button is a MenuFieldBar, a child
 * view placed to the right of fDivider; the field draws the label, and the bar draws its own face,
 * item text and marker. Presses and opening keys on the field are handed to the bar's MouseDown,
 * which starts the tracking. Changes of size or divider go through _LayoutBar, which fits the bar
 * into the space left over.
 */
#include <MenuField.h>

#include <MenuBar.h>
#include <MenuItem.h>
#include <Window.h>

#include "platform/interface/MenuPrivate.h"

#include <String.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using kit::MenuData;

namespace kit {

// The pop-up button of a menu field: a bar with the one item that holds the
// field's menu, drawn as a raised button with a marker.
class MenuFieldBar : public BMenuBar {
public:
	// The inverse of fixedSize is passed on as the bar's resize-to-fit setting.
	MenuFieldBar(BRect frame, bool fixedSize)
	    : BMenuBar(frame, "_mc_mb_", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW,
	               !fixedSize),
	      fShowMarker(true)
	{
		SetBorder(B_BORDER_CONTENTS);
		MenuData::Of(this)->isFieldBar = true;
	}

	// Calling BMenu directly also skips the resize to preferred size in BMenuBar, leaving the
	// bar's size to the field.
	void AttachedToWindow() override
	{
		BMenu::AttachedToWindow();
		// A field's bar never takes the window's shortcuts.
	}

	void DetachedFromWindow() override { BMenu::DetachedFromWindow(); }

	void Draw(BRect updateRect) override
	{
		BRect bounds = Bounds();
		rgb_color base = ui_color(B_CONTROL_BACKGROUND_COLOR);
		if (base.red == 0 && base.green == 0 && base.blue == 0)
			base = ui_color(B_MENU_BACKGROUND_COLOR);
		rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
		BMenuItem* item = ItemAt(0);
		// The button is drawn pressed while its item is the menu's current selection.
		bool open = item != NULL && MenuData::Of(this)->selected == item;
		bool enabled = IsEnabled();

		SetHighColor(panel);
		FillRect(bounds);
		BRect box = bounds;
		SetHighColor(tint_color(panel, enabled ? B_DARKEN_3_TINT : B_DARKEN_1_TINT));
		StrokeRoundRect(box, 2, 2);
		box.InsetBy(1, 1);
		rgb_color face = open ? tint_color(base, B_DARKEN_1_TINT) : tint_color(base, 0.92f);
		SetHighColor(face);
		FillRect(box);
		SetHighColor(tint_color(face, open ? B_DARKEN_1_TINT : B_LIGHTEN_2_TINT));
		StrokeLine(box.LeftTop(), box.RightTop());
		StrokeLine(box.LeftTop(), box.LeftBottom());
		SetHighColor(tint_color(face, B_DARKEN_1_TINT));
		StrokeLine(box.LeftBottom(), box.RightBottom());
		StrokeLine(box.RightTop(), box.RightBottom());

		font_height height;
		GetFontHeight(&height);
		// Centres the text's ascent and descent in the bar and rounds to a whole pixel: bounds 0
		// to 20 with ascent 10 and descent 3 give 27 / 2 + 0.5, so 14.
		float baseline =
		    floorf((bounds.top + bounds.bottom + height.ascent - height.descent) / 2 + 0.5f);
		float markerRoom = fShowMarker ? 18 : 4;
		if (item != NULL) {
			SetHighColor(enabled ? ui_color(B_MENU_ITEM_TEXT_COLOR)
			                     : tint_color(panel, B_DISABLED_LABEL_TINT));
			SetLowColor(face);
			// Truncation edits the string in place, so it works on a copy and the item's label
			// stays whole. A bar 100 wide with its marker leaves 100 - 18 - 8 = 74 for the text.
			BString text(item->Label());
			GetTruncated(&text, bounds.Width() - markerRoom - 8);
			SetDrawingMode(B_OP_OVER);
			DrawString(text.String(), BPoint(bounds.left + 6, baseline));
			SetDrawingMode(B_OP_COPY);
		}
		if (fShowMarker) {
			float x = bounds.right - 10;
			float y = floorf((bounds.top + bounds.bottom) / 2) - 1;
			SetHighColor(enabled ? ui_color(B_MENU_ITEM_TEXT_COLOR)
			                     : tint_color(panel, B_DISABLED_LABEL_TINT));
			FillTriangle(BPoint(x - 4, y - 1), BPoint(x + 4, y - 1), BPoint(x, y + 3));
		}
	}

	void GetTruncated(BString* text, float width)
	{
		if (StringWidth(text->String()) <= width)
			return;
		BFont font;
		GetFont(&font);
		font.TruncateString(text, B_TRUNCATE_END, width);
	}

	// Adds room for the marker and keeps the button at least 20 high. Either pointer may be NULL
	// here, and _LayoutBar passes NULL for the height.
	void GetPreferredSize(float* width, float* height) override
	{
		BMenuBar::GetPreferredSize(width, height);
		if (width != NULL)
			*width += fShowMarker ? 12 : 0;
		if (height != NULL)
			*height = std::max(*height, 20.0f);
	}

	bool fShowMarker;
};

} // namespace kit

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
                       uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags)
{
	_Init(label, menu, false);
}

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
                       bool fixedSize, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags)
{
	_Init(label, menu, fixedSize);
}

void BMenuField::_Init(const char* label, BMenu* menu, bool fixedSize)
{
	// A NULL label is stored as an empty string, so Draw can test its first character without a
	// null check.
	fLabel = strdup(label != NULL ? label : "");
	fMenu = menu;
	fEnabled = true;
	fFixedSize = fixedSize;
	fAlign = B_ALIGN_LEFT;
	// The divider leaves 8 pixels after the text, rounded down: a label 40.6 wide puts it at 48.
	// With no label it is 0 and the bar starts at 1.
	fDivider = label != NULL && label[0] != '\0' ? floorf(StringWidth(fLabel) + 8) : 0;
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));

	BRect bounds = Bounds();
	// The bar is built as fixed size whatever the field's own setting, because _LayoutBar applies
	// fFixedSize. It must exist before the field's other methods run, as they use fBar unchecked.
	fBar = new kit::MenuFieldBar(BRect(fDivider + 1, 0, bounds.right, bounds.bottom), true);
	if (menu != NULL)
		fBar->AddItem(menu);
	AddChild(fBar);
	_LayoutBar();
}

// The bar is a child view and is deleted by BView's destructor, which leaves just the label to
// free.
BMenuField::~BMenuField()
{
	free(fLabel);
}

// Centres the bar vertically, at most 20 high. A fixed-size field gives it all the width right of
// the divider; otherwise it takes its preferred width, at least 30 but no more than that space.
// With the right edge at 200 and the divider at 60 there is room for 139, so a preferred 20
// becomes 30 and a preferred 180 becomes 139.
void BMenuField::_LayoutBar()
{
	BRect bounds = Bounds();
	float height = std::min(bounds.Height(), 20.0f);
	float width = bounds.right - fDivider - 1;
	if (!fFixedSize) {
		float preferred = 0;
		fBar->GetPreferredSize(&preferred, NULL);
		width = std::min(width, std::max(preferred, 30.0f));
	}
	fBar->MoveTo(fDivider + 1, floorf((bounds.Height() - height) / 2));
	fBar->ResizeTo(width, height);
}

void BMenuField::AttachedToWindow()
{
	BView::AttachedToWindow();
	rgb_color color = Parent() != NULL ? Parent()->ViewColor() : ui_color(B_PANEL_BACKGROUND_COLOR);
	SetViewColor(color);
	SetLowColor(color);
	_LayoutBar();
}

void BMenuField::AllAttached()
{
	BView::AllAttached();
}

void BMenuField::Draw(BRect updateRect)
{
	if (fLabel[0] == '\0')
		return;
	font_height height;
	GetFontHeight(&height);
	BRect bounds = Bounds();
	float baseline =
	    floorf((bounds.top + bounds.bottom + height.ascent - height.descent) / 2 + 0.5f);
	float width = StringWidth(fLabel);
	float x = 0;
	// Right-aligned text ends 4 pixels before the divider.
	if (fAlign == B_ALIGN_RIGHT)
		x = fDivider - width - 4;
	else if (fAlign == B_ALIGN_CENTER)
		x = floorf((fDivider - width) / 2);
	rgb_color panel = ViewColor();
	SetHighColor(fEnabled ? ui_color(B_PANEL_TEXT_COLOR)
	                      : tint_color(panel, B_DISABLED_LABEL_TINT));
	SetLowColor(panel);
	DrawString(fLabel, BPoint(x, baseline));
	if (IsFocus() && Window() != NULL && Window()->IsActive()) {
		SetHighColor(keyboard_navigation_color());
		StrokeLine(BPoint(x, baseline + 2), BPoint(x + width, baseline + 2));
	}
}

void BMenuField::MouseDown(BPoint where)
{
	if (!fEnabled)
		return;
	BPoint inBar = fBar->ConvertFromParent(where);
	// A press on the label lies outside the bar, so it is moved to a point inside it and opens the
	// menu too.
	if (!fBar->Bounds().Contains(inBar))
		inBar = BPoint(4, fBar->Bounds().Height() / 2);
	fBar->MouseDown(inBar);
}

void BMenuField::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes > 0 && fEnabled &&
	    (bytes[0] == B_SPACE || bytes[0] == B_ENTER || bytes[0] == B_DOWN_ARROW)) {
		fBar->MouseDown(BPoint(4, fBar->Bounds().Height() / 2));
		return;
	}
	BView::KeyDown(bytes, numBytes);
}

void BMenuField::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	if (Window() != NULL)
		Invalidate();
}

void BMenuField::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
	_LayoutBar();
}

void BMenuField::GetPreferredSize(float* width, float* height)
{
	float barWidth = 0, barHeight = 0;
	fBar->GetPreferredSize(&barWidth, &barHeight);
	if (width != NULL)
		*width = fDivider + 1 + barWidth;
	if (height != NULL)
		*height = barHeight;
}

void BMenuField::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
	// Places the bar at once, without waiting for FrameResized.
	_LayoutBar();
}

BMenu* BMenuField::Menu() const
{
	return fMenu;
}

BMenuBar* BMenuField::MenuBar() const
{
	return fBar;
}

// Yields NULL if the field was created without a menu, since the bar is then empty.
BMenuItem* BMenuField::MenuItem() const
{
	return fBar->ItemAt(0);
}

// The divider keeps its place, so a longer label needs a SetDivider call to gain room.
void BMenuField::SetLabel(const char* label)
{
	free(fLabel);
	fLabel = strdup(label != NULL ? label : "");
	if (Window() != NULL)
		Invalidate();
}

const char* BMenuField::Label() const
{
	return fLabel;
}

void BMenuField::SetEnabled(bool enabled)
{
	if (fEnabled == enabled)
		return;
	fEnabled = enabled;
	// The bar has its own enabled state, which its Draw reads for the colours and TrackBar checks
	// before opening.
	fBar->SetEnabled(enabled);
	if (Window() != NULL) {
		Invalidate();
		fBar->Invalidate();
	}
}

bool BMenuField::IsEnabled() const
{
	return fEnabled;
}

void BMenuField::SetAlignment(alignment label)
{
	fAlign = label;
	if (Window() != NULL)
		Invalidate();
}

alignment BMenuField::Alignment() const
{
	return fAlign;
}

void BMenuField::SetDivider(float divider)
{
	fDivider = floorf(divider);
	_LayoutBar();
	if (Window() != NULL)
		Invalidate();
}

float BMenuField::Divider() const
{
	return fDivider;
}

void BMenuField::ShowPopUpMarker()
{
	// The cast holds because _Init creates fBar as a MenuFieldBar.
	static_cast<kit::MenuFieldBar*>(fBar)->fShowMarker = true;
	if (Window() != NULL)
		fBar->Invalidate();
}

void BMenuField::HidePopUpMarker()
{
	static_cast<kit::MenuFieldBar*>(fBar)->fShowMarker = false;
	if (Window() != NULL)
		fBar->Invalidate();
}
