/*
 * Builds a tabbed container in which each BTab pairs a label with a contents view, and BTabView
 * keeps the tabs in an ordered list. Tabs are addressed by index, and Select decides whose view
 * appears in the container view. Drawing is split into virtual steps so a subclass can replace one
 * alone: TabFrame places a tab, DrawTabs paints the row, and DrawBox takes the selected tab's
 * rectangle.
 */
#ifndef _TAB_VIEW_H
#define _TAB_VIEW_H
#include <KitHeaderBegin.h>

#include <Archivable.h>
#include <InterfaceDefs.h>
#include <List.h>
#include <View.h>

enum tab_position { B_TAB_FIRST = 999, B_TAB_FRONT, B_TAB_ANY };

class BTabView;

// One tab of a BTabView: a label and the view shown while it is selected.
class BTab : public BArchivable {
public:
	BTab(BView* contentsView = NULL);
	virtual ~BTab();

	const char* Label() const;
	virtual void SetLabel(const char* label);
	bool IsSelected() const;
	virtual void Select(BView* owner);
	virtual void Deselect();
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;
	void MakeFocus(bool focus = true);
	bool IsFocus() const;
	// The tab owns its view; setting another deletes the old one.
	virtual void SetView(BView* view);
	BView* View() const;

	virtual void DrawFocusMark(BView* owner, BRect frame);
	virtual void DrawLabel(BView* owner, BRect frame);
	virtual void DrawTab(BView* owner, BRect frame, tab_position position, bool full = true);

private:
	// Not copyable: a tab deletes its view, so two tabs with the same pointer would delete it
	// twice.
	BTab(const BTab&);
	BTab& operator=(const BTab&);

	friend class BTabView;

	BView* fView;
	BTabView* fTabView;
	bool fEnabled;
	bool fSelected;
	bool fFocus;
};

// A row of tabs above a box; the selected tab's view shows in the box.
class BTabView : public BView {
public:
	BTabView(BRect frame, const char* name, button_width width = B_WIDTH_AS_USUAL,
	         uint32 resizingMode = B_FOLLOW_ALL,
	         uint32 flags = B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP |
	                        B_FRAME_EVENTS | B_NAVIGABLE);
	virtual ~BTabView();

	virtual void AttachedToWindow();
	virtual void MouseDown(BPoint where);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void FrameResized(float width, float height);
	virtual void MakeFocus(bool focus = true);
	virtual void Draw(BRect updateRect);

	virtual void Select(int32 index);
	int32 Selection() const;
	virtual void SetFocusTab(int32 index, bool focus);
	int32 FocusTab() const;

	virtual BRect DrawTabs();
	virtual void DrawBox(BRect selectedTabRect);
	virtual BRect TabFrame(int32 index) const;

	virtual void AddTab(BView* target, BTab* tab = NULL);
	virtual BTab* RemoveTab(int32 index);
	virtual BTab* TabAt(int32 index) const;
	int32 CountTabs() const;
	BView* ViewForTab(int32 index) const;
	int32 IndexOf(BTab* tab) const;

	virtual void SetTabWidth(button_width width);
	button_width TabWidth() const;
	virtual void SetTabHeight(float height);
	float TabHeight() const;
	BView* ContainerView() const;

private:
	BTabView(const BTabView&);
	BTabView& operator=(const BTabView&);

	void _LayoutContainer();

	// BList keeps bare pointers and does not delete what they point to, so dropping an entry does
	// not free the BTab.
	BList fTabs;
	BView* fContainerView;
	button_width fTabWidth;
	float fTabHeight;
	// Kept apart from the focus index below, so keyboard focus can rest on a tab that is not
	// selected. Each BTab has its own fSelected and fFocus too, so both records have to change
	// together.
	int32 fSelection;
	int32 fFocus;
};

#include <KitHeaderEnd.h>
#endif
