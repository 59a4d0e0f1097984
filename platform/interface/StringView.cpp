/*
 * Shows one line of fixed text at the left, centre or right of a view. The view owns a copy of the
 * string, and the setters ask for a redraw. Draw() works out the position anew each time from the
 * bounds, the string's width and the alignment, so nothing is cached that a font or size change
 * could make stale.
 */
#include <StringView.h>

#include <Window.h>

#include "platform/interface/ControlLook.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags), fText(NULL), fAlign(B_ALIGN_LEFT)
{
	if (text != NULL)
		fText = strdup(text);
	BFont font(be_plain_font);
	BView::SetFont(&font);
}

BStringView::BStringView(BMessage* archive) : BView(archive), fText(NULL), fAlign(B_ALIGN_LEFT)
{
	const char* text;
	if (archive != NULL && archive->FindString("_text", &text) == B_OK)
		fText = strdup(text);
	int32 align;
	if (archive != NULL && archive->FindInt32("_align", &align) == B_OK)
		fAlign = (alignment)align;
}

BStringView::~BStringView()
{
	free(fText);
}

BArchivable* BStringView::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BStringView"))
		return NULL;
	return new BStringView(archive);
}

status_t BStringView::Archive(BMessage* archive, bool deep) const
{
	status_t status = BView::Archive(archive, deep);
	if (status == B_OK && fText != NULL)
		status = archive->AddString("_text", fText);
	if (status == B_OK)
		status = archive->AddInt32("_align", (int32)fAlign);
	return status;
}

void BStringView::SetText(const char* text)
{
	// Setting the same text again, or NULL over NULL, causes no redraw, so callers may repeat it
	// cheaply.
	if ((text == NULL && fText == NULL) ||
	    (text != NULL && fText != NULL && strcmp(text, fText) == 0))
		return;
	free(fText);
	fText = text != NULL ? strdup(text) : NULL;
	Invalidate();
}

const char* BStringView::Text() const
{
	return fText;
}

void BStringView::SetAlignment(alignment flag)
{
	fAlign = flag;
	Invalidate();
}

alignment BStringView::Alignment() const
{
	return fAlign;
}

void BStringView::AttachedToWindow()
{
	// White counts as "no colour chosen": such a view takes its parent's colour here, so a view
	// meant to be white must be set so after it is attached.
	rgb_color white = {255, 255, 255, 255};
	if (Parent() != NULL && ViewColor() == white)
		SetViewColor(Parent()->ViewColor());
	SetLowColor(ViewColor());
}

void BStringView::Draw(BRect updateRect)
{
	if (fText == NULL)
		return;
	BRect bounds = Bounds();
	float width = StringWidth(fText);
	float x = bounds.left;
	// Bounds from 0 to 100 and a width of 41 give floor(29.5 + 0.5) = 30, a whole pixel.
	if (fAlign == B_ALIGN_CENTER)
		x = floorf((bounds.left + bounds.right - width) / 2 + 0.5f);
	else if (fAlign == B_ALIGN_RIGHT)
		x = bounds.right - width;
	// The view colour may have changed since attaching, and DrawString() blends glyph edges with
	// the low colour.
	SetLowColor(ViewColor());
	DrawString(fText, BPoint(x, kit::look::Baseline(this, bounds)));
}

void BStringView::MessageReceived(BMessage* message)
{
	BView::MessageReceived(message);
}

void BStringView::MouseDown(BPoint where)
{
	BView::MouseDown(where);
}

void BStringView::GetPreferredSize(float* width, float* height)
{
	font_height fh;
	GetFontHeight(&fh);
	// Either pointer may be NULL. A missing text measures as an empty one, but the height is still
	// a full line.
	if (width != NULL)
		*width = ceilf(StringWidth(fText != NULL ? fText : ""));
	if (height != NULL)
		*height = ceilf(fh.ascent + fh.descent + fh.leading);
}

void BStringView::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

void BStringView::SetFont(const BFont* font, uint32 mask)
{
	BView::SetFont(font, mask);
	Invalidate();
}
