/*
 * Shows a row of tabs above a framed area that holds the selected tab's view. BTab pairs a
 * contents view, whose name doubles as the label, with its drawing and flags; BTabView keeps the
 * tabs in a list and tracks a selection and a separate keyboard focus by index, -1 meaning none.
 * Selecting moves views in and out of one container view, so unselected contents stay detached and
 * belong to their tabs. Mouse hits and drawing share the geometry of TabFrame().
 */
#include <TabView.h>

#include <Window.h>

#include "platform/interface/ControlLook.h"

#include <math.h>
#include <string.h>

namespace {

const float kTabPadding = 10;
const float kUsualTabWidth = 100;
const float kBoxBorder = 1;

} // namespace

// #pragma mark - BTab

BTab::BTab(BView* contentsView)
    : fView(contentsView), fTabView(NULL), fEnabled(true), fSelected(false), fFocus(false)
{
}

// The tab owns its view whether or not it is attached. It is detached first, so that the container
// does not keep a pointer to a deleted child.
BTab::~BTab()
{
	if (fView != NULL && fView->Parent() != NULL)
		fView->RemoveSelf();
	delete fView;
}

// The label is the view's name, so a tab without a view has no label and SetLabel() has nowhere to
// store one.
const char* BTab::Label() const
{
	return fView != NULL ? fView->Name() : NULL;
}

void BTab::SetLabel(const char* label)
{
	if (fView != NULL)
		fView->SetName(label);
	if (fTabView != NULL)
		fTabView->Invalidate();
}

bool BTab::IsSelected() const
{
	return fSelected;
}

// The tab counts as selected even without a view or an owner. A view that is already in the owner
// is left alone, since AddChild() needs a view without a parent.
void BTab::Select(BView* owner)
{
	fSelected = true;
	if (owner == NULL || fView == NULL || fView->Parent() == owner)
		return;
	owner->AddChild(fView);
}

void BTab::Deselect()
{
	fSelected = false;
	if (fView != NULL && fView->Parent() != NULL)
		fView->RemoveSelf();
}

void BTab::SetEnabled(bool enabled)
{
	fEnabled = enabled;
	if (fTabView != NULL)
		fTabView->Invalidate();
}

bool BTab::IsEnabled() const
{
	return fEnabled;
}

void BTab::MakeFocus(bool focus)
{
	fFocus = focus;
}

bool BTab::IsFocus() const
{
	return fFocus;
}

// Takes ownership of the new view and deletes the old one; passing the current view changes
// nothing, which keeps it from being deleted and then used.
void BTab::SetView(BView* view)
{
	if (view == fView)
		return;
	// Remembered before the old view is removed, as Parent() would be NULL afterwards. The new
	// view is attached only if the tab is selected and its predecessor was on show.
	BView* container = fView != NULL ? fView->Parent() : NULL;
	if (fView != NULL && container != NULL)
		fView->RemoveSelf();
	delete fView;
	fView = view;
	if (fSelected && container != NULL && fView != NULL)
		container->AddChild(fView);
	if (fTabView != NULL)
		fTabView->Invalidate();
}

BView* BTab::View() const
{
	return fView;
}

void BTab::DrawFocusMark(BView* owner, BRect frame)
{
	const char* label = Label();
	float width = label != NULL ? owner->StringWidth(label) : 0;
	float left = floorf((frame.left + frame.right - width) / 2);
	owner->SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
	owner->StrokeLine(BPoint(left, frame.bottom - 4), BPoint(left + width, frame.bottom - 4));
}

void BTab::DrawLabel(BView* owner, BRect frame)
{
	const char* label = Label();
	if (label == NULL)
		return;
	kit::look::DrawLabel(owner, label, frame, B_ALIGN_CENTER, owner->ViewColor(), fEnabled);
}

void BTab::DrawTab(BView* owner, BRect frame, tab_position position, bool full)
{
	rgb_color base = owner->ViewColor();
	rgb_color light = tint_color(base, B_LIGHTEN_MAX_TINT);
	rgb_color dark = tint_color(base, B_DARKEN_3_TINT);
	BRect tab = frame;
	// Tabs behind the front one start two pixels lower and are filled darker, so that the front
	// tab stands out.
	if (position != B_TAB_FRONT)
		tab.top += 2;
	owner->SetHighColor(position == B_TAB_FRONT ? base : tint_color(base, B_DARKEN_1_TINT));
	owner->FillRect(tab.InsetByCopy(1, 1));
	owner->SetHighColor(light);
	owner->StrokeLine(tab.LeftBottom(), tab.LeftTop());
	owner->StrokeLine(tab.LeftTop(), tab.RightTop());
	owner->SetHighColor(dark);
	owner->StrokeLine(tab.RightTop(), tab.RightBottom());
	DrawLabel(owner, tab);
}

// #pragma mark - BTabView

BTabView::BTabView(BRect frame, const char* name, button_width width, uint32 resizingMode,
                   uint32 flags)
    : BView(frame, name, resizingMode, flags), fContainerView(NULL), fTabWidth(width),
      fSelection(-1), fFocus(-1)
{
	font_height height;
	GetFontHeight(&height);
	// The tab height must be known and the container must exist before _LayoutContainer() uses
	// both.
	fTabHeight = ceilf(height.ascent + height.descent + height.leading) + 8;
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	fContainerView = new BView(BRect(0, 0, 0, 0), "view container", B_FOLLOW_ALL, 0);
	fContainerView->SetViewColor(ViewColor());
	AddChild(fContainerView);
	_LayoutContainer();
}

// Each tab takes its view out of the container and deletes it here, before BView's destructor
// disposes of the children that are left; otherwise the selected view would be deleted twice.
BTabView::~BTabView()
{
	for (int32 i = 0; i < fTabs.CountItems(); i++)
		delete static_cast<BTab*>(fTabs.ItemAt(i));
}

void BTabView::_LayoutContainer()
{
	BRect bounds = Bounds();
	// The container keeps 3 pixels clear on each side. A 300 by 200 view with tabs 24 high gets a
	// container at 3, 27 that is 294 wide and 170 high; a view too small for that gets size 0, not
	// a negative one.
	fContainerView->MoveTo(bounds.left + kBoxBorder + 2, bounds.top + fTabHeight + kBoxBorder + 2);
	fContainerView->ResizeTo(fmaxf(bounds.Width() - 2 * (kBoxBorder + 2), 0),
	                         fmaxf(bounds.Height() - fTabHeight - 2 * (kBoxBorder + 2), 0));
}

void BTabView::AttachedToWindow()
{
	BView::AttachedToWindow();
	// AddTab() selects nothing while there is no window, so the first tab is chosen here unless a
	// selection was already made.
	if (fSelection < 0 && CountTabs() > 0)
		Select(0);
}

void BTabView::FrameResized(float width, float height)
{
	BView::FrameResized(width, height);
	_LayoutContainer();
	Invalidate();
}

// Ignores an index without a tab, a disabled tab and the current selection. The old view leaves
// the container before the new one enters, so the two are never shown together.
void BTabView::Select(int32 index)
{
	BTab* tab = TabAt(index);
	if (tab == NULL || !tab->IsEnabled() || index == fSelection)
		return;
	if (BTab* old = TabAt(fSelection))
		old->Deselect();
	fSelection = index;
	tab->Select(fContainerView);
	// The focus mark follows the selection only if some tab has it already; a click does not
	// create one.
	if (fFocus >= 0)
		SetFocusTab(index, true);
	Invalidate();
}

int32 BTabView::Selection() const
{
	return fSelection;
}

// Moves the mark from one tab to another and redraws just the tab row. With focus false the index
// is ignored and no tab is marked.
void BTabView::SetFocusTab(int32 index, bool focus)
{
	if (BTab* old = TabAt(fFocus))
		old->MakeFocus(false);
	fFocus = focus ? index : -1;
	if (BTab* tab = TabAt(fFocus))
		tab->MakeFocus(true);
	Invalidate(BRect(Bounds().left, Bounds().top, Bounds().right, fTabHeight));
}

int32 BTabView::FocusTab() const
{
	return fFocus;
}

void BTabView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	SetFocusTab(focus ? (fSelection >= 0 ? fSelection : 0) : -1, focus);
}

void BTabView::MouseDown(BPoint where)
{
	for (int32 i = 0; i < CountTabs(); i++) {
		if (TabFrame(i).Contains(where)) {
			Select(i);
			return;
		}
	}
	BView::MouseDown(where);
}

// The arrows move only the focus mark, and Space or Enter selects the marked tab. Movement wraps:
// with three tabs, left from tab 0 gives (0 - 1 + 3) % 3 = 2.
void BTabView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1 || CountTabs() == 0) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	int32 focus = fFocus >= 0 ? fFocus : fSelection;
	switch (bytes[0]) {
		case B_LEFT_ARROW:
			SetFocusTab((focus - 1 + CountTabs()) % CountTabs(), true);
			break;
		case B_RIGHT_ARROW:
			SetFocusTab((focus + 1) % CountTabs(), true);
			break;
		case B_SPACE:
		case B_ENTER:
			Select(focus);
			break;
		default:
			BView::KeyDown(bytes, numBytes);
			break;
	}
}

// Adds up the widths of the tabs before index. Labels 40 and 55.5 wide with B_WIDTH_FROM_LABEL
// give widths 60 and 76, so in bounds starting at 0 the tabs span 6 to 65 and 66 to 141. A bad
// index gives an invalid rectangle.
BRect BTabView::TabFrame(int32 index) const
{
	if (index < 0 || index >= CountTabs())
		return BRect();
	float widest = 0;
	if (fTabWidth == B_WIDTH_FROM_WIDEST) {
		for (int32 i = 0; i < CountTabs(); i++) {
			const char* label = TabAt(i)->Label();
			widest = fmaxf(widest, label != NULL ? StringWidth(label) : 0);
		}
	}
	float left = Bounds().left + 6;
	for (int32 i = 0; i <= index; i++) {
		const char* label = TabAt(i)->Label();
		float width = kUsualTabWidth;
		if (fTabWidth == B_WIDTH_FROM_WIDEST)
			width = ceilf(widest + 2 * kTabPadding);
		else if (fTabWidth == B_WIDTH_FROM_LABEL)
			width = ceilf((label != NULL ? StringWidth(label) : 0) + 2 * kTabPadding);
		if (i == index)
			return BRect(left, Bounds().top, left + width - 1, Bounds().top + fTabHeight - 1);
		left += width;
	}
	return BRect();
}

void BTabView::Draw(BRect updateRect)
{
	DrawBox(DrawTabs());
}

BRect BTabView::DrawTabs()
{
	BRect selected;
	for (int32 i = 0; i < CountTabs(); i++) {
		BRect frame = TabFrame(i);
		bool front = i == fSelection;
		TabAt(i)->DrawTab(this, frame, front ? B_TAB_FRONT : (i == 0 ? B_TAB_FIRST : B_TAB_ANY));
		if (i == fFocus && IsFocus() && Window() != NULL && Window()->IsActive())
			TabAt(i)->DrawFocusMark(this, frame);
		if (front)
			selected = frame;
	}
	return selected;
}

void BTabView::DrawBox(BRect selectedTabRect)
{
	BRect box = Bounds();
	box.top += fTabHeight - 1;
	rgb_color base = ViewColor();
	SetHighColor(tint_color(base, B_LIGHTEN_MAX_TINT));
	StrokeLine(box.LeftTop(), box.LeftBottom());
	// The top line is left open under the selected tab, so tab and box look joined. Without a
	// selection DrawTabs() returns an invalid rectangle and the line is drawn whole.
	if (selectedTabRect.IsValid()) {
		StrokeLine(box.LeftTop(), BPoint(selectedTabRect.left, box.top));
		StrokeLine(BPoint(selectedTabRect.right, box.top), box.RightTop());
	} else {
		StrokeLine(box.LeftTop(), box.RightTop());
	}
	SetHighColor(tint_color(base, B_DARKEN_3_TINT));
	StrokeLine(box.RightTop(), box.RightBottom());
	StrokeLine(box.LeftBottom(), box.RightBottom());
}

// The view takes over the tab and its target. With both given, SetView() deletes the view the tab
// held before, unless it is the same one.
void BTabView::AddTab(BView* target, BTab* tab)
{
	if (tab == NULL)
		tab = new BTab(target);
	else if (target != NULL)
		tab->SetView(target);
	tab->fTabView = this;
	fTabs.AddItem(tab);
	if (fSelection < 0 && Window() != NULL)
		Select(0);
	Invalidate();
}

// The caller owns the returned tab, together with its view, which Deselect() has taken out of the
// container. An index without a tab returns NULL.
BTab* BTabView::RemoveTab(int32 index)
{
	BTab* tab = static_cast<BTab*>(fTabs.RemoveItem(index));
	if (tab == NULL)
		return NULL;
	tab->Deselect();
	tab->fTabView = NULL;
	if (index == fSelection) {
		// Cleared first because Select() ignores the current index, and the next tab has just
		// moved into that index. Removing the last tab selects the one before it.
		fSelection = -1;
		if (CountTabs() > 0)
			Select(index < CountTabs() ? index : CountTabs() - 1);
	} else if (index < fSelection) {
		// The selected tab moved down by one: with selection 3, removing tab 1 makes it 2. The
		// shown view stays the same.
		fSelection--;
	}
	if (fFocus >= CountTabs())
		fFocus = CountTabs() - 1;
	Invalidate();
	return tab;
}

BTab* BTabView::TabAt(int32 index) const
{
	return static_cast<BTab*>(fTabs.ItemAt(index));
}

int32 BTabView::CountTabs() const
{
	return fTabs.CountItems();
}

BView* BTabView::ViewForTab(int32 index) const
{
	BTab* tab = TabAt(index);
	return tab != NULL ? tab->View() : NULL;
}

int32 BTabView::IndexOf(BTab* tab) const
{
	return fTabs.IndexOf(tab);
}

void BTabView::SetTabWidth(button_width width)
{
	fTabWidth = width;
	Invalidate();
}

button_width BTabView::TabWidth() const
{
	return fTabWidth;
}

void BTabView::SetTabHeight(float height)
{
	fTabHeight = fmaxf(height, 8);
	_LayoutContainer();
	Invalidate();
}

float BTabView::TabHeight() const
{
	return fTabHeight;
}

BView* BTabView::ContainerView() const
{
	return fContainerView;
}
