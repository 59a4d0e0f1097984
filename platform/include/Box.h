#ifndef _BOX_H
#define _BOX_H
#include <KitHeaderBegin.h>

#include <View.h>

// A frame around a group of views with an optional label (text or a view)
// set into its top edge.
class BBox : public BView {
public:
	BBox(BRect frame, const char* name = NULL, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	     uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
	     border_style border = B_FANCY_BORDER);
	BBox(BMessage* archive);
	virtual ~BBox();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void SetBorder(border_style border);
	border_style Border() const;

	void SetLabel(const char* string);
	status_t SetLabel(BView* viewLabel);
	const char* Label() const;
	BView* LabelView() const;

	// Height of the top edge with its label, and the area inside the border.
	float TopBorderOffset();
	BRect InnerFrame();

	virtual void Draw(BRect updateRect);
	virtual void AttachedToWindow();
	virtual void FrameResized(float width, float height);
	virtual void MessageReceived(BMessage* message);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

private:
	BBox(const BBox&);
	BBox& operator=(const BBox&);

	void PlaceLabelView();

	char* fLabel;
	BView* fLabelView;
	border_style fStyle;
};

#include <KitHeaderEnd.h>
#endif
