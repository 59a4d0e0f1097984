/*
 * Draws a vertical list of items and lets mouse and keyboard select and invoke them. Item
 * positions are not stored: a position is the sum of the rounded-up heights before it, so drawing,
 * hit testing and scroll ranges walk the item list. The selected state lives in the items
 * themselves, while fFirstSelected and fLastSelected bracket the selected ones and have to follow
 * changes to the list. The Do... helpers change the selection and report whether anything changed;
 * the public calls then run SelectionDone(), which calls the hook and sends the selection message.
 */
#include <ListView.h>

#include <Message.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Window.h>

#include <algorithm>
#include <math.h>

BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags), BInvoker(), fListType(type), fFirstSelected(-1),
      fLastSelected(-1), fAnchor(-1), fSelectMessage(NULL), fScrollView(NULL), fTrack(false),
      fTrackIndex(-1)
{
	SetViewColor(ui_color(B_LIST_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
	BFont font(be_plain_font);
	BView::SetFont(&font);
}

BListView::~BListView()
{
	// Only the selection message is deleted here. The items are not, so whoever added them must
	// free them.
	delete fSelectMessage;
}

// #pragma mark - drawing and geometry

float BListView::ItemTop(int32 index) const
{
	// An index at or past the end gives the total height, which FixupScrollBar() and
	// GetPreferredSize() get by passing the item count. With heights 17.2 and 20, ItemTop(2) is 18
	// + 20 = 38.
	float top = 0;
	for (int32 i = 0; i < index && i < fList.CountItems(); i++)
		top += ceilf(((BListItem*)fList.ItemAtFast(i))->Height());
	return top;
}

BRect BListView::ItemFrame(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == NULL)
		return BRect();
	BRect bounds = Bounds();
	float top = ItemTop(index);
	// BRect edges are inclusive, hence the - 1: an item 18 high at top 36 covers 36 to 53, and the
	// next one starts at 54.
	return BRect(bounds.left, top, bounds.right, top + ceilf(item->Height()) - 1);
}

void BListView::Draw(BRect updateRect)
{
	// The background is the view colour, or what a subclass drew before.
	BRect bounds = Bounds();
	// The top is carried along, as calling ItemTop() per item would walk the list again each time.
	// The loop ends at the first item below the update area, and items above it only add their
	// height.
	float top = 0;
	int32 count = fList.CountItems();
	for (int32 i = 0; i < count && top <= updateRect.bottom; i++) {
		BListItem* item = (BListItem*)fList.ItemAtFast(i);
		float height = ceilf(item->Height());
		BRect frame(bounds.left, top, bounds.right, top + height - 1);
		top += height;
		if (frame.bottom < updateRect.top)
			continue;
		PushState();
		DrawItem(item, frame, false);
		PopState();
	}
}

void BListView::DrawItem(BListItem* item, BRect itemRect, bool complete)
{
	item->DrawItem(this, itemRect, complete);
}

void BListView::UpdateItems(int32 from)
{
	// Items measure themselves with the view's current font, so this must run before code that
	// reads their sizes, such as FixupScrollBar().
	BFont font;
	GetFont(&font);
	for (int32 i = std::max(from, (int32)0); i < fList.CountItems(); i++)
		((BListItem*)fList.ItemAtFast(i))->Update(this, &font);
}

void BListView::FixupScrollBar()
{
	// The + 1 below turns the inclusive bounds into a pixel count. With ten items 20 high and
	// bounds 99 high, visible is 100, the range is 0 to 100, the proportion 0.5 and the steps are
	// 20 and 80. Either bar may be missing.
	BRect bounds = Bounds();
	float total = ItemTop(fList.CountItems());
	if (BScrollBar* bar = ScrollBar(B_VERTICAL)) {
		float visible = bounds.Height() + 1;
		float max = std::max(0.0f, total - visible);
		bar->SetRange(0, max);
		bar->SetProportion(total > 0 ? std::min(1.0f, visible / total) : 1.0f);
		float step = fList.CountItems() > 0 ? ceilf(FirstItem()->Height()) : 16;
		if (step < 1)
			step = 16;
		bar->SetSteps(step, std::max(step, visible - step));
	}
	if (BScrollBar* bar = ScrollBar(B_HORIZONTAL)) {
		float widest = 0;
		for (int32 i = 0; i < fList.CountItems(); i++)
			widest = std::max(widest, ((BListItem*)fList.ItemAtFast(i))->Width());
		float visible = bounds.Width() + 1;
		bar->SetRange(0, std::max(0.0f, widest - visible));
		bar->SetProportion(widest > 0 ? std::min(1.0f, visible / widest) : 1.0f);
		bar->SetSteps(10, std::max(10.0f, visible - 10));
	}
}

void BListView::AttachedToWindow()
{
	if (!Messenger().IsValid())
		SetTarget(Window());
	UpdateItems(0);
	FixupScrollBar();
}

void BListView::DetachedFromWindow() {}

void BListView::FrameResized(float width, float height)
{
	FixupScrollBar();
	Invalidate();
}

void BListView::FrameMoved(BPoint newPosition) {}

void BListView::TargetedByScrollView(BScrollView* scrollView)
{
	fScrollView = scrollView;
}

void BListView::ScrollTo(BPoint where)
{
	BView::ScrollTo(where);
}

void BListView::WindowActivated(bool active)
{
	if (IsFocus())
		Invalidate();
}

void BListView::SetFont(const BFont* font, uint32 mask)
{
	BView::SetFont(font, mask);
	// Before the list is attached there is no need to measure, since AttachedToWindow() updates
	// the items itself. Afterwards the new heights must be in place before the scroll range is
	// worked out.
	if (Window() != NULL) {
		UpdateItems(0);
		FixupScrollBar();
		Invalidate();
	}
}

void BListView::MakeFocus(bool focus)
{
	if (focus == IsFocus())
		return;
	BView::MakeFocus(focus);
	if (fScrollView != NULL)
		fScrollView->SetBorderHighlighted(focus);
}

void BListView::GetPreferredSize(float* width, float* height)
{
	float widest = 0;
	for (int32 i = 0; i < fList.CountItems(); i++)
		widest = std::max(widest, ((BListItem*)fList.ItemAtFast(i))->Width());
	if (width != NULL)
		*width = std::max(widest, Bounds().Width());
	if (height != NULL)
		*height = std::max(ItemTop(fList.CountItems()), 16.0f);
}

void BListView::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

// #pragma mark - input

void BListView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case B_SELECT_ALL:
			if (fListType == B_MULTIPLE_SELECTION_LIST)
				Select(0, CountItems() - 1, false);
			break;
		default:
			BView::MessageReceived(message);
			break;
	}
}

void BListView::MouseDown(BPoint where)
{
	if (!IsFocus())
		MakeFocus(true);
	BMessage* message = Window() != NULL ? Window()->CurrentMessage() : NULL;
	int32 clicks = 1, modifiers = 0, buttons = B_PRIMARY_MOUSE_BUTTON;
	if (message != NULL) {
		message->FindInt32("clicks", &clicks);
		message->FindInt32("modifiers", &modifiers);
		message->FindInt32("buttons", &buttons);
	}
	int32 index = IndexOf(where);
	if (index < 0) {
		fTrackIndex = -1;
		return;
	}
	BListItem* item = ItemAt(index);
	if (!item->IsEnabled())
		return;

	// A second click on the same item invokes the list.
	if (clicks >= 2 && index == fTrackIndex) {
		// The first click may have unselected the item, as a command click does, and Invoke()
		// reports only selected items.
		if (!item->IsSelected())
			Select(index);
		Invoke();
		return;
	}
	fTrackIndex = index;
	bool wasSelected = item->IsSelected();

	if (fListType == B_MULTIPLE_SELECTION_LIST && (modifiers & B_SHIFT_KEY) != 0 && fAnchor >= 0) {
		// The range replaces the old selection and fAnchor stays put, so repeated shift clicks
		// pivot on the same item: with the anchor at 4, a click on 7 selects 4 to 7, and then a
		// click on 2 selects 2 to 4.
		Select(std::min(fAnchor, index), std::max(fAnchor, index), false);
	} else if (fListType == B_MULTIPLE_SELECTION_LIST && (modifiers & B_COMMAND_KEY) != 0) {
		if (wasSelected)
			Deselect(index);
		else
			Select(index, true);
		fAnchor = index;
	} else {
		// CurrentSelection(1) asks for a second selected item. Clicking the only selected item
		// therefore changes nothing, while clicking one of several narrows the selection to it.
		if (!wasSelected || CurrentSelection(1) >= 0)
			Select(index);
		fAnchor = index;
	}

	// Runs once the selection is settled, so an override sees the item's new state and learns the
	// old one from wasSelected. Returning true skips the tracking below.
	if (InitiateDrag(where, index, wasSelected))
		return;
	fTrack = true;
	SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
}

void BListView::MouseUp(BPoint where)
{
	fTrack = false;
}

void BListView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!fTrack)
		return;
	uint32 buttons = 0;
	BMessage* message = Window() != NULL ? Window()->CurrentMessage() : NULL;
	if (message != NULL)
		message->FindInt32("buttons", (int32*)&buttons);
	if (buttons == 0) {
		fTrack = false;
		return;
	}
	// Dragging over a single-selection list moves the selection along.
	if (fListType != B_SINGLE_SELECTION_LIST)
		return;
	int32 index = IndexOf(where);
	if (index >= 0 && index != fFirstSelected && ItemAt(index)->IsEnabled()) {
		Select(index);
		fTrackIndex = index;
		ScrollToSelection();
	}
}

bool BListView::InitiateDrag(BPoint where, int32 index, bool wasSelected)
{
	return false;
}

void BListView::KeySelect(int32 index, bool extend)
{
	int32 count = CountItems();
	if (count == 0)
		return;
	// Clamping lets KeyDown() pass one step too far: -1 from the first item becomes 0, and count
	// from the last becomes count - 1.
	index = std::max((int32)0, std::min(index, count - 1));
	if (extend && fListType == B_MULTIPLE_SELECTION_LIST && fAnchor >= 0) {
		// fAnchor stays and fTrackIndex moves, so the range can also shrink: with the anchor at 2
		// and 5 tracked, shift and up selects 2 to 4.
		Select(std::min(fAnchor, index), std::max(fAnchor, index), false);
		fTrackIndex = index;
	} else {
		Select(index);
		fAnchor = index;
		fTrackIndex = index;
	}
	BRect frame = ItemFrame(index);
	BRect bounds = Bounds();
	if (frame.top < bounds.top)
		ScrollTo(BPoint(bounds.left, frame.top));
	else if (frame.bottom > bounds.bottom)
		ScrollTo(BPoint(bounds.left, frame.bottom - bounds.Height()));
}

void BListView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes < 1)
		return;
	int32 modifiers = 0;
	if (Window() != NULL && Window()->CurrentMessage() != NULL)
		Window()->CurrentMessage()->FindInt32("modifiers", &modifiers);
	bool extend = (modifiers & B_SHIFT_KEY) != 0;
	// The item the keys move from: the last one clicked or reached by key.
	int32 current = fTrackIndex >= 0 && fTrackIndex < CountItems() ? fTrackIndex : fFirstSelected;
	// The tracked item may have been unselected since, so plain keys start from the first selected
	// item, or from -1 when nothing is selected. With shift the tracked item is the moving end of
	// the range and is kept.
	if (current >= 0 && !extend && !IsItemSelected(current))
		current = fFirstSelected;
	int32 count = CountItems();
	switch (bytes[0]) {
		case B_UP_ARROW:
			KeySelect(current < 0 ? count - 1 : current - 1, extend);
			break;
		case B_DOWN_ARROW:
			KeySelect(current < 0 ? 0 : current + 1, extend);
			break;
		case B_HOME:
			KeySelect(0, extend);
			break;
		case B_END:
			KeySelect(count - 1, extend);
			break;
		case B_PAGE_UP:
		case B_PAGE_DOWN: {
			if (count == 0)
				break;
			BRect bounds = Bounds();
			float step = bounds.Height();
			BRect frame = ItemFrame(std::max(current, (int32)0));
			// The target lies one view height beyond the item's edge. A point above the list or
			// past its end hits no item, and the index then falls back to the first or last one.
			BPoint target(bounds.left,
			              bytes[0] == B_PAGE_UP ? frame.top - step : frame.bottom + step);
			int32 index = IndexOf(target);
			if (index < 0)
				index = bytes[0] == B_PAGE_UP ? 0 : count - 1;
			KeySelect(index, extend);
			break;
		}
		case B_ENTER:
		case B_SPACE:
			if (fFirstSelected >= 0)
				Invoke();
			break;
		default:
			BView::KeyDown(bytes, numBytes);
			break;
	}
}

// #pragma mark - items

bool BListView::AddItem(BListItem* item)
{
	return AddItem(item, CountItems());
}

bool BListView::AddItem(BListItem* item, int32 atIndex)
{
	if (item == NULL || atIndex < 0 || atIndex > CountItems() || !fList.AddItem(item, atIndex))
		return false;
	// Items at or after atIndex have moved down by one. With 2 to 4 selected, inserting at 3 keeps
	// the first at 2 and moves the last to 5. A new item that is already selected may widen that
	// range, hence the recount.
	if (fFirstSelected >= atIndex)
		fFirstSelected++;
	if (fLastSelected >= atIndex)
		fLastSelected++;
	if (item->IsSelected())
		RecountSelection();
	if (Window() != NULL) {
		BFont font;
		GetFont(&font);
		item->Update(this, &font);
		FixupScrollBar();
		BRect dirty = Bounds();
		dirty.top = std::max(dirty.top, ItemTop(atIndex));
		Invalidate(dirty);
	}
	return true;
}

bool BListView::AddList(BList* newItems)
{
	return newItems != NULL && AddList(newItems, CountItems());
}

bool BListView::AddList(BList* newItems, int32 atIndex)
{
	if (newItems == NULL || atIndex < 0 || atIndex > CountItems() ||
	    !fList.AddList(newItems, atIndex))
		return false;
	RecountSelection();
	if (Window() != NULL) {
		BFont font;
		GetFont(&font);
		for (int32 i = 0; i < newItems->CountItems(); i++)
			((BListItem*)newItems->ItemAt(i))->Update(this, &font);
		FixupScrollBar();
		Invalidate();
	}
	return true;
}

bool BListView::RemoveItem(BListItem* item)
{
	return RemoveItem(IndexOf(item)) != NULL;
}

BListItem* BListView::RemoveItem(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == NULL)
		return NULL;
	// Remembered before Deselect(), so that the notice can go out last, after the list and the
	// selected range are up to date. The item is handed back unselected and is not deleted.
	bool wasSelected = item->IsSelected();
	float top = ItemTop(index);
	if (wasSelected)
		item->Deselect();
	fList.RemoveItem(index);
	RecountSelection();
	if (fAnchor >= CountItems())
		fAnchor = CountItems() - 1;
	// Keeps fTrackIndex on the same item: with 5 tracked, removing 3 makes it 4, and removing 5
	// itself leaves none tracked.
	if (fTrackIndex == index)
		fTrackIndex = -1;
	else if (fTrackIndex > index)
		fTrackIndex--;
	if (Window() != NULL) {
		FixupScrollBar();
		BRect dirty = Bounds();
		dirty.top = std::max(dirty.top, top);
		Invalidate(dirty);
	}
	if (wasSelected)
		SelectionDone();
	return item;
}

bool BListView::RemoveItems(int32 index, int32 count)
{
	if (index < 0 || count <= 0 || index + count > CountItems())
		return false;
	bool selectionChanged = false;
	for (int32 i = index; i < index + count; i++) {
		BListItem* item = ItemAt(i);
		if (item->IsSelected()) {
			item->Deselect();
			selectionChanged = true;
		}
	}
	fList.RemoveItems(index, count);
	RecountSelection();
	fAnchor = std::min(fAnchor, CountItems() - 1);
	fTrackIndex = -1;
	if (Window() != NULL) {
		FixupScrollBar();
		Invalidate();
	}
	if (selectionChanged)
		SelectionDone();
	return true;
}

void BListView::MakeEmpty()
{
	// The items are unselected and dropped but not deleted. This has to happen while the list
	// still holds them.
	for (int32 i = 0; i < CountItems(); i++)
		ItemAt(i)->Deselect();
	fList.MakeEmpty();
	fFirstSelected = fLastSelected = fAnchor = fTrackIndex = -1;
	if (Window() != NULL) {
		FixupScrollBar();
		Invalidate();
	}
}

BListItem* BListView::ItemAt(int32 index) const
{
	return (BListItem*)fList.ItemAt(index);
}

int32 BListView::IndexOf(BPoint point) const
{
	if (point.y < 0)
		return -1;
	float top = 0;
	for (int32 i = 0; i < fList.CountItems(); i++) {
		float height = ceilf(((BListItem*)fList.ItemAtFast(i))->Height());
		// Rows are half open, so a fractional y leaves no gap: 17.5 still hits a first row 18
		// high, and 18 hits the next.
		if (point.y >= top && point.y < top + height)
			return i;
		top += height;
	}
	return -1;
}

int32 BListView::IndexOf(BListItem* item) const
{
	return fList.IndexOf(item);
}

BListItem* BListView::FirstItem() const
{
	return (BListItem*)fList.FirstItem();
}

BListItem* BListView::LastItem() const
{
	return (BListItem*)fList.LastItem();
}

bool BListView::HasItem(BListItem* item) const
{
	return fList.HasItem(item);
}

int32 BListView::CountItems() const
{
	return fList.CountItems();
}

bool BListView::IsEmpty() const
{
	return fList.IsEmpty();
}

void BListView::DoForEachItem(bool (*func)(BListItem* item))
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (func(ItemAt(i)))
			break;
	}
}

void BListView::DoForEachItem(bool (*func)(BListItem* item, void* arg), void* arg)
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (func(ItemAt(i), arg))
			break;
	}
}

const BListItem** BListView::Items() const
{
	return (const BListItem**)fList.Items();
}

void BListView::InvalidateItem(int32 index)
{
	BRect frame = ItemFrame(index);
	if (frame.IsValid())
		Invalidate(frame);
}

void BListView::ScrollToSelection()
{
	if (fFirstSelected < 0)
		return;
	BRect frame = ItemFrame(fFirstSelected);
	BRect bounds = Bounds();
	if (frame.top < bounds.top)
		ScrollTo(BPoint(bounds.left, frame.top));
	else if (frame.bottom > bounds.bottom)
		ScrollTo(BPoint(bounds.left, std::max(0.0f, frame.bottom - bounds.Height())));
}

bool BListView::SwapItems(int32 a, int32 b)
{
	if (!fList.SwapItems(a, b))
		return false;
	// The selected state moves with the items, so the first and last selected index may differ now
	// although the same items are selected. No notice is sent for that.
	RecountSelection();
	Invalidate();
	return true;
}

bool BListView::MoveItem(int32 from, int32 to)
{
	if (!fList.MoveItem(from, to))
		return false;
	RecountSelection();
	Invalidate();
	return true;
}

bool BListView::ReplaceItem(int32 index, BListItem* item)
{
	BListItem* old = ItemAt(index);
	if (old == NULL || item == NULL)
		return false;
	// Compared while both items are at hand. The old item is neither deleted nor returned, so a
	// caller that needs it must fetch it first.
	bool selectionChanged = old->IsSelected() != item->IsSelected();
	fList.ReplaceItem(index, item);
	if (Window() != NULL) {
		BFont font;
		GetFont(&font);
		item->Update(this, &font);
		FixupScrollBar();
		Invalidate();
	}
	RecountSelection();
	if (selectionChanged)
		SelectionDone();
	return true;
}

void BListView::SortItems(int (*cmp)(const void*, const void*))
{
	fList.SortItems(cmp);
	RecountSelection();
	Invalidate();
}

// #pragma mark - selection

void BListView::SetSelectionMessage(BMessage* message)
{
	if (message == fSelectMessage)
		return;
	delete fSelectMessage;
	fSelectMessage = message;
}

void BListView::SetInvocationMessage(BMessage* message)
{
	SetMessage(message);
}

BMessage* BListView::SelectionMessage() const
{
	return fSelectMessage;
}

uint32 BListView::SelectionCommand() const
{
	return fSelectMessage != NULL ? fSelectMessage->what : 0;
}

BMessage* BListView::InvocationMessage() const
{
	return Message();
}

uint32 BListView::InvocationCommand() const
{
	return Command();
}

void BListView::SetListType(list_view_type type)
{
	if (type == fListType)
		return;
	fListType = type;
	if (type == B_SINGLE_SELECTION_LIST && fFirstSelected >= 0 &&
	    DoDeselectAll(fFirstSelected, fFirstSelected))
		SelectionDone();
}

list_view_type BListView::ListType() const
{
	return fListType;
}

void BListView::RecountSelection()
{
	// Both stay -1 when nothing is selected, which the loops over the selected range and the
	// checks for an empty selection rely on.
	fFirstSelected = fLastSelected = -1;
	for (int32 i = 0; i < CountItems(); i++) {
		if (ItemAt(i)->IsSelected()) {
			if (fFirstSelected < 0)
				fFirstSelected = i;
			fLastSelected = i;
		}
	}
}

bool BListView::DoSelect(int32 index, bool extend)
{
	BListItem* item = ItemAt(index);
	if (item == NULL)
		return false;
	bool changed = false;
	// The item itself is spared, so selecting the only selected item again reports no change and
	// sends no notice.
	if (!extend || fListType == B_SINGLE_SELECTION_LIST)
		changed = DoDeselectAll(index, index);
	if (!item->IsSelected()) {
		item->Select();
		InvalidateItem(index);
		changed = true;
	}
	RecountSelection();
	return changed;
}

bool BListView::DoSelectRange(int32 from, int32 to, bool extend)
{
	// Takes the ends in either order and clamps them: 8 and 2 in a list of five become 2 to 4. An
	// empty list, or a range wholly past the end, gives false and leaves the selection as it was.
	if (from > to)
		std::swap(from, to);
	from = std::max(from, (int32)0);
	to = std::min(to, CountItems() - 1);
	if (from > to)
		return false;
	if (fListType == B_SINGLE_SELECTION_LIST)
		return DoSelect(from, false);
	bool changed = false;
	if (!extend)
		changed = DoDeselectAll(from, to);
	for (int32 i = from; i <= to; i++) {
		BListItem* item = ItemAt(i);
		if (!item->IsSelected()) {
			item->Select();
			InvalidateItem(i);
			changed = true;
		}
	}
	RecountSelection();
	return changed;
}

bool BListView::DoDeselect(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == NULL || !item->IsSelected())
		return false;
	item->Deselect();
	InvalidateItem(index);
	RecountSelection();
	return true;
}

bool BListView::DoDeselectAll(int32 exceptFrom, int32 exceptTo)
{
	if (fFirstSelected < 0)
		return false;
	bool changed = false;
	for (int32 i = fFirstSelected; i <= fLastSelected && i < CountItems(); i++) {
		if (i >= exceptFrom && i <= exceptTo && exceptFrom >= 0)
			continue;
		BListItem* item = ItemAt(i);
		if (item->IsSelected()) {
			item->Deselect();
			InvalidateItem(i);
			changed = true;
		}
	}
	RecountSelection();
	return changed;
}

void BListView::SelectionDone()
{
	// The hook runs before the message goes out. InvokeNotify() leads to Invoke() below, with
	// B_CONTROL_MODIFIED as the kind.
	SelectionChanged();
	InvokeNotify(fSelectMessage, B_CONTROL_MODIFIED);
}

void BListView::Select(int32 index, bool extend)
{
	if (DoSelect(index, extend))
		SelectionDone();
}

void BListView::Select(int32 from, int32 to, bool extend)
{
	if (DoSelectRange(from, to, extend))
		SelectionDone();
}

bool BListView::IsItemSelected(int32 index) const
{
	BListItem* item = ItemAt(index);
	return item != NULL && item->IsSelected();
}

int32 BListView::CurrentSelection(int32 index) const
{
	if (fFirstSelected < 0 || index < 0)
		return -1;
	// index counts selected items, not rows: with rows 2, 5 and 6 selected, 1 gives row 5 and 3
	// gives -1.
	for (int32 i = fFirstSelected; i <= fLastSelected; i++) {
		if (ItemAt(i)->IsSelected()) {
			if (index == 0)
				return i;
			index--;
		}
	}
	return -1;
}

status_t BListView::Invoke(BMessage* message)
{
	bool notify = false;
	uint32 kind = InvokeKind(&notify);
	// NULL stands for the invocation message, except on the way from InvokeNotify(). Without that
	// exception, a list with no selection message would send its invocation message on a selection
	// change.
	if (message == NULL && !notify)
		message = Message();
	if (message == NULL && !IsWatched())
		return B_BAD_VALUE;

	// The fields are added to a copy, so they do not pile up in the stored message. With a watcher
	// but no message, the copy carries just the kind.
	BMessage clone(kind);
	if (message != NULL)
		clone = *message;
	clone.AddInt64("when", system_time());
	clone.AddPointer("source", this);
	clone.AddMessenger("be:sender", BMessenger(this));
	if (fListType == B_SINGLE_SELECTION_LIST) {
		// A single-selection list adds this field even when nothing is selected, as -1. A
		// multiple-selection list adds one entry per selected item, and none without a selection.
		clone.AddInt32("index", fFirstSelected);
	} else {
		for (int32 i = fFirstSelected; i >= 0 && i <= fLastSelected; i++) {
			if (ItemAt(i)->IsSelected())
				clone.AddInt32("index", i);
		}
	}
	status_t status = B_OK;
	if (message != NULL)
		status = BInvoker::Invoke(&clone);
	// Watchers are told even without a message, and the returned status is that of the send alone.
	SendNotices(kind, &clone);
	return status;
}

void BListView::DeselectAll()
{
	if (DoDeselectAll(-1, -1))
		SelectionDone();
}

void BListView::DeselectExcept(int32 exceptFrom, int32 exceptTo)
{
	if (exceptFrom > exceptTo || exceptFrom < 0)
		return;
	if (DoDeselectAll(exceptFrom, exceptTo))
		SelectionDone();
}

void BListView::Deselect(int32 index)
{
	if (DoDeselect(index))
		SelectionDone();
}

void BListView::SelectionChanged() {}
