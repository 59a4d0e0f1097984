/*
 * Draws a frame around child views with an optional label set into its top edge. The label is
 * either a text the box owns or a child view, and setting one removes the other. TopBorderOffset()
 * lowers the top line to the middle of the label, InnerFrame() leaves out the label's full height,
 * and Draw() builds on the same font measures, so these must change together.
 */
#include <Box.h>

#include <Window.h>

#include "platform/interface/ControlLook.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace {

const float kLabelLeft = 10;
const float kLabelPadding = 3;

} // namespace

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
    // A box takes no focus of its own: Tab goes on to the views inside it,
    // and B_NAVIGABLE_JUMP keeps it a group for Control+Tab.
    : BView(frame, name, resizingMode, (flags | B_WILL_DRAW | B_FRAME_EVENTS) & ~B_NAVIGABLE),
      fLabel(NULL), fLabelView(NULL), fStyle(border)
{
	BFont font(be_bold_font);
	SetFont(&font);
}

BBox::BBox(BMessage* archive)
    : BView(archive), fLabel(NULL), fLabelView(NULL), fStyle(B_FANCY_BORDER)
{
	if (archive == NULL)
		return;
	int32 style;
	if (archive->FindInt32("_style", &style) == B_OK)
		fStyle = (border_style)style;
	const char* label;
	bool labelView = false;
	// The label view was archived as an ordinary child; the flag only says that the first child
	// plays this role.
	if (archive->FindString("_label", &label) == B_OK)
		fLabel = strdup(label);
	else if (archive->FindBool("_lblview", &labelView) == B_OK && labelView)
		fLabelView = ChildAt(0);
}

BBox::~BBox()
{
	// Only the text is freed here; a label view is a child and goes with the others in BView.
	free(fLabel);
}

BArchivable* BBox::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BBox"))
		return NULL;
	return new BBox(archive);
}

status_t BBox::Archive(BMessage* archive, bool deep) const
{
	status_t status = BView::Archive(archive, deep);
	// The flag for a label view is written only in a deep archive, since a shallow one has no
	// children to find it among.
	if (status == B_OK && fLabel != NULL)
		status = archive->AddString("_label", fLabel);
	else if (status == B_OK && fLabelView != NULL && deep)
		status = archive->AddBool("_lblview", true);
	if (status == B_OK)
		status = archive->AddInt32("_style", (int32)fStyle);
	return status;
}

void BBox::SetBorder(border_style border)
{
	if (border == fStyle)
		return;
	fStyle = border;
	Invalidate();
}

border_style BBox::Border() const
{
	return fStyle;
}

void BBox::SetLabel(const char* string)
{
	// The box owns its label view, so replacing the label deletes it. It leaves the view tree
	// before that.
	if (fLabelView != NULL) {
		fLabelView->RemoveSelf();
		delete fLabelView;
		fLabelView = NULL;
	}
	free(fLabel);
	fLabel = string != NULL ? strdup(string) : NULL;
	Invalidate();
}

status_t BBox::SetLabel(BView* viewLabel)
{
	// The cast selects the text version, which clears either kind of label.
	SetLabel((const char*)NULL);
	if (viewLabel != NULL) {
		fLabelView = viewLabel;
		PlaceLabelView();
		// The label goes in front of the other children because the archive constructor looks for
		// it at index 0.
		AddChild(viewLabel, ChildAt(0));
	}
	Invalidate();
	return B_OK;
}

const char* BBox::Label() const
{
	return fLabel;
}

BView* BBox::LabelView() const
{
	return fLabelView;
}

float BBox::TopBorderOffset()
{
	if (fLabel != NULL) {
		font_height fh;
		GetFontHeight(&fh);
		// With ascent 9.3 and descent 2.6 the label is 10 + 3 = 13 high, and the line moves down
		// by 6.
		return floorf((ceilf(fh.ascent) + ceilf(fh.descent)) / 2);
	}
	if (fLabelView != NULL)
		return floorf(fLabelView->Bounds().Height() / 2);
	return 0;
}

BRect BBox::InnerFrame()
{
	BRect frame = Bounds();
	float border = fStyle == B_FANCY_BORDER ? 2 : (fStyle == B_PLAIN_BORDER ? 1 : 0);
	frame.InsetBy(border, border);
	if (fLabel != NULL) {
		font_height fh;
		GetFontHeight(&fh);
		// The label's height replaces the border inset at the top instead of adding to it.
		frame.top = Bounds().top + ceilf(fh.ascent) + ceilf(fh.descent);
	} else if (fLabelView != NULL) {
		frame.top = Bounds().top + fLabelView->Bounds().Height() + 1;
	}
	return frame;
}

void BBox::Draw(BRect updateRect)
{
	BRect frame = Bounds();
	frame.top += TopBorderOffset();
	rgb_color base = ViewColor();
	if (fStyle == B_FANCY_BORDER)
		kit::look::DrawFancyBorder(this, frame, base);
	else if (fStyle == B_PLAIN_BORDER)
		kit::look::DrawPlainBorder(this, frame, base);

	if (fLabel == NULL)
		return;
	font_height fh;
	GetFontHeight(&fh);
	float width = StringWidth(fLabel);
	BRect labelArea(kLabelLeft - kLabelPadding, Bounds().top, kLabelLeft + width + kLabelPadding,
	                Bounds().top + ceilf(fh.ascent) + ceilf(fh.descent));
	// The border is already drawn, so filling this area cuts the gap for the text. A label 40 wide
	// clears from 7 to 53 and starts at 10.
	SetHighColor(base);
	FillRect(labelArea);
	SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
	SetLowColor(base);
	DrawString(fLabel, BPoint(kLabelLeft, Bounds().top + ceilf(fh.ascent)));
}

void BBox::AttachedToWindow()
{
	rgb_color white = {255, 255, 255, 255};
	// White is taken to mean that no colour was chosen, so the box blends in with its parent;
	// other colours are kept.
	if (Parent() != NULL && ViewColor() == white)
		SetViewColor(Parent()->ViewColor());
	SetLowColor(ViewColor());
}

void BBox::FrameResized(float width, float height)
{
	// The border moves with the edges; redraw it.
	Invalidate();
}

void BBox::MessageReceived(BMessage* message)
{
	BView::MessageReceived(message);
}

void BBox::GetPreferredSize(float* width, float* height)
{
	float labelWidth = 0;
	// Leaves the label's margin on both sides: a text 40 wide asks for 40 + 2 * 13 = 66.
	if (fLabel != NULL)
		labelWidth = StringWidth(fLabel) + 2 * (kLabelLeft + kLabelPadding);
	else if (fLabelView != NULL)
		labelWidth = fLabelView->Bounds().Width() + 2 * kLabelLeft;
	if (width != NULL)
		*width = ceilf(labelWidth > 20 ? labelWidth : 20);
	if (height != NULL)
		*height = InnerFrame().top + 8;
}

void BBox::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

void BBox::PlaceLabelView()
{
	if (fLabelView == NULL)
		return;
	fLabelView->ResizeToPreferred();
	// Places the view at x = 10 - 3 + 1 = 8, after it has taken its preferred size.
	fLabelView->MoveTo(kLabelLeft - kLabelPadding + 1, 0);
}
