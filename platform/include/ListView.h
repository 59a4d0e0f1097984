/*
 * Shows a BList of BListItem pointers as rows of a view and reports selection and invocation
 * through messages. BView supplies the drawing and input hooks, BInvoker the target and one
 * message; the selection message needs a field of its own, fSelectMessage. Selection state lives
 * in two places: each item has its own selected flag, while the list keeps row indexes such as
 * fFirstSelected and fLastSelected. Code that changes the order or number of items has to keep the
 * two in step.
 */
#ifndef _LIST_VIEW_H
#define _LIST_VIEW_H
#include <KitHeaderBegin.h>

#include <Invoker.h>
#include <List.h>
#include <ListItem.h>
#include <View.h>

enum list_view_type { B_SINGLE_SELECTION_LIST, B_MULTIPLE_SELECTION_LIST };

// A vertical list of items (BListItem) with single or multiple selection.
// Changing the selection sends the selection message; a double click or Enter
// sends the invocation message. The list does not own its items.
class BListView : public BView, public BInvoker {
public:
	// Flags given by the caller replace the default set instead of adding to it. Leaving out
	// B_WILL_DRAW stops the calls to Draw, and leaving out B_FRAME_EVENTS stops those to
	// FrameResized and FrameMoved.
	BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
	          uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	          uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	virtual ~BListView();

	virtual void Draw(BRect updateRect);
	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void FrameResized(float width, float height);
	virtual void FrameMoved(BPoint newPosition);
	virtual void MessageReceived(BMessage* message);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);
	virtual void TargetedByScrollView(BScrollView* scrollView);
	virtual void ScrollTo(BPoint where);
	// Forwards to the virtual BPoint form, so a subclass that overrides that one method changes
	// both ways of scrolling.
	void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
	virtual void WindowActivated(bool active);
	virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

	virtual bool AddItem(BListItem* item);
	virtual bool AddItem(BListItem* item, int32 atIndex);
	virtual bool AddList(BList* newItems);
	virtual bool AddList(BList* newItems, int32 atIndex);
	virtual bool RemoveItem(BListItem* item);
	// Returns the removed item so that its owner can delete it. RemoveItems answers only a bool,
	// so collect the pointers first if those items are to be deleted.
	virtual BListItem* RemoveItem(int32 index);
	virtual bool RemoveItems(int32 index, int32 count);

	virtual void SetSelectionMessage(BMessage* message);
	virtual void SetInvocationMessage(BMessage* message);
	BMessage* SelectionMessage() const;
	uint32 SelectionCommand() const;
	BMessage* InvocationMessage() const;
	uint32 InvocationCommand() const;

	virtual void SetListType(list_view_type type);
	list_view_type ListType() const;

	BListItem* ItemAt(int32 index) const;
	int32 IndexOf(BPoint point) const;
	int32 IndexOf(BListItem* item) const;
	BListItem* FirstItem() const;
	BListItem* LastItem() const;
	bool HasItem(BListItem* item) const;
	int32 CountItems() const;
	virtual void MakeEmpty();
	bool IsEmpty() const;
	void DoForEachItem(bool (*func)(BListItem* item));
	void DoForEachItem(bool (*func)(BListItem* item, void* arg), void* arg);
	const BListItem** Items() const;
	// An item holds no pointer to its list, so changing the item alone cannot cause a redraw; call
	// this afterwards with its index.
	void InvalidateItem(int32 index);
	void ScrollToSelection();

	void Select(int32 index, bool extend = false);
	// The type of the second argument picks the overload: an int32 gives the end of a range, a
	// bool sets extend for a single row.
	void Select(int32 from, int32 to, bool extend = false);
	bool IsItemSelected(int32 index) const;
	// The index of the index-th selected item, or -1.
	int32 CurrentSelection(int32 index = 0) const;
	// Adds "when", "source" and every selected "index" to a copy of the message.
	virtual status_t Invoke(BMessage* message = NULL);

	void DeselectAll();
	void DeselectExcept(int32 exceptFrom, int32 exceptTo);
	void Deselect(int32 index);

	// Called after the selection changed.
	virtual void SelectionChanged();

	void SortItems(int (*cmp)(const void*, const void*));
	bool SwapItems(int32 a, int32 b);
	bool MoveItem(int32 from, int32 to);
	bool ReplaceItem(int32 index, BListItem* item);

	BRect ItemFrame(int32 index);

protected:
	virtual bool InitiateDrag(BPoint where, int32 index, bool wasSelected);
	// Draws one visible item into its frame.
	virtual void DrawItem(BListItem* item, BRect itemRect, bool complete = false);

private:
	friend class BOutlineListView;

	BListView(const BListView&);
	BListView& operator=(const BListView&);

	bool DoSelect(int32 index, bool extend);
	bool DoSelectRange(int32 from, int32 to, bool extend);
	bool DoDeselect(int32 index);
	bool DoDeselectAll(int32 exceptFrom, int32 exceptTo);
	void SelectionDone();
	void RecountSelection();
	void UpdateItems(int32 from);
	void FixupScrollBar();
	void KeySelect(int32 index, bool extend);
	float ItemTop(int32 index) const;

	BList fList;
	list_view_type fListType;
	// These are positions, not item pointers, so inserting, removing or moving rows can make them
	// refer to other items.
	int32 fFirstSelected;
	int32 fLastSelected;
	int32 fAnchor;
	BMessage* fSelectMessage;
	BScrollView* fScrollView;
	bool fTrack;
	int32 fTrackIndex;
};

#include <KitHeaderEnd.h>
#endif
