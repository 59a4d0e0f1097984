#ifndef _SCROLL_VIEW_H
#define _SCROLL_VIEW_H
#include <KitHeaderBegin.h>

#include <ScrollBar.h>

// Puts a target view in a frame with a horizontal and/or vertical scroll bar
// that scroll it. The scroll view's frame is the target's, grown by the
// border and the scroll bars.
class BScrollView : public BView {
public:
	BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	            uint32 flags = 0, bool horizontal = false, bool vertical = false,
	            border_style border = B_FANCY_BORDER);
	virtual ~BScrollView();

	virtual void Draw(BRect updateRect);
	virtual void AttachedToWindow();
	virtual void WindowActivated(bool active);
	virtual void FrameResized(float width, float height);
	virtual void MessageReceived(BMessage* message);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

	BScrollBar* ScrollBar(orientation direction) const;

	virtual void SetBorder(border_style border);
	border_style Border() const;
	virtual status_t SetBorderHighlighted(bool highlighted);
	bool IsBorderHighlighted() const;

	void SetTarget(BView* target);
	BView* Target() const;

private:
	BScrollView(const BScrollView&);
	BScrollView& operator=(const BScrollView&);

	static BRect FrameFor(BView* target, bool horizontal, bool vertical, border_style border);
	float BorderSize() const;
	void LayoutBars();

	BView* fTarget;
	BScrollBar* fHorizontal;
	BScrollBar* fVertical;
	border_style fBorder;
	bool fHighlighted;
};

#include <KitHeaderEnd.h>
#endif
