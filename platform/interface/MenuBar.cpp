/*
 * Runs a menu bar: it sizes and paints the strip and turns a mouse press into a tracked menu
 * session. A press goes from MouseDown to TrackBar, which lays out the items, runs a MenuTracker
 * and invokes the item that comes back. The layout, tracking and resize-to-fit state sits in the
 * bar's MenuData, which drawing and tracking share.
 */
#include <MenuBar.h>

#include <MenuItem.h>
#include <Window.h>

#include "platform/interface/MenuPrivate.h"

#include <cmath>

using kit::MenuData;

namespace kit {

void TrackBar(BMenuBar* bar, BPoint where, bool keyboard)
{
	BWindow* window = bar->Window();
	MenuData* data = MenuData::Of(bar);
	if (!bar->IsEnabled() || window == NULL || data->tracking || bar->IsHidden())
		return;
	// The window's hook runs before the layout is discarded and rebuilt, so items it adds, removes
	// or renames are measured before tracking starts.
	window->MenusBeginning();
	data->layoutValid = false;
	data->Layout();
	data->tracking = true;
	BMenuItem* chosen = NULL;
	{
		// The inner block destroys the tracker before the tracking flag drops and MenusEnded runs.
		MenuTracker tracker(bar, window);
		chosen = tracker.Run(where, false, NULL, keyboard);
	}
	data->tracking = false;
	window->MenusEnded();
	if (chosen != NULL) {
		// Marking comes before Invoke, so the item is already marked when its message is sent.
		if (chosen->Menu() != NULL && chosen->Menu()->IsRadioMode())
			chosen->SetMarked(true);
		chosen->Invoke();
	}
}

} // namespace kit

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
                   bool resizeToFit)
    : BMenu(frame, name, resizingMode, B_WILL_DRAW | B_FRAME_EVENTS, layout, resizeToFit),
      fBorder(B_BORDER_FRAME)
{
	MenuData::Of(this)->isBar = true;
	kit::InstallMenuHooks();
}

BMenuBar::~BMenuBar() {}

void BMenuBar::SetBorder(menu_bar_border border)
{
	fBorder = border;
	if (Window() != NULL)
		Invalidate();
}

menu_bar_border BMenuBar::Border() const
{
	return fBorder;
}

void BMenuBar::AttachedToWindow()
{
	BMenu::AttachedToWindow();
	// The first bar attached becomes the key menu bar; a later one leaves it in place.
	if (Window()->KeyMenuBar() == NULL)
		Window()->SetKeyMenuBar(this);
	if (MenuData::Of(this)->resizeToFit)
		ResizeToPreferred();
}

void BMenuBar::DetachedFromWindow()
{
	if (Window() != NULL && Window()->KeyMenuBar() == this)
		Window()->SetKeyMenuBar(NULL);
	BMenu::DetachedFromWindow();
}

void BMenuBar::Draw(BRect updateRect)
{
	MenuData* data = MenuData::Of(this);
	data->Layout();
	BRect bounds = Bounds();
	rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);

	SetHighColor(background);
	FillRect(updateRect);
	data->DrawItems(updateRect);
	if (fBorder == B_BORDER_FRAME || fBorder == B_BORDER_EACH_ITEM) {
		SetHighColor(tint_color(background, B_LIGHTEN_2_TINT));
		StrokeLine(bounds.LeftTop(), bounds.RightTop());
		StrokeLine(bounds.LeftTop(), bounds.LeftBottom());
		SetHighColor(tint_color(background, B_DARKEN_2_TINT));
		StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
		StrokeLine(BPoint(bounds.right, bounds.top), bounds.RightBottom());
	}
}

void BMenuBar::MouseDown(BPoint where)
{
	kit::TrackBar(this, where, false);
}

void BMenuBar::FrameResized(float newWidth, float newHeight)
{
	BMenu::FrameResized(newWidth, newHeight);
	Invalidate();
}

void BMenuBar::Show()
{
	BView::Show();
}

void BMenuBar::Hide()
{
	BView::Hide();
}

void BMenuBar::GetPreferredSize(float* width, float* height)
{
	BMenu::GetPreferredSize(width, height);
}

// The mask keeps just the horizontal part of the resizing mode, so the vertical rule has no say.
void BMenuBar::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	// A bar across its parent (or window) spans it, however narrow its frame
	// was made, and takes the height of its items.
	if (Layout() == B_ITEMS_IN_ROW && (ResizingMode() & 0x0f0f) == (B_FOLLOW_LEFT_RIGHT & 0x0f0f)) {
		// With a parent 400 wide and the bar's left edge at 10, the width becomes 390.
		width = Bounds().Width();
		if (Parent() != NULL)
			width = Parent()->Bounds().Width() - Frame().left;
		else if (Window() != NULL)
			width = Window()->Bounds().Width() - Frame().left;
	}
	ResizeTo(width, height);
}
