/*
 * Shows progress as a partly filled bar below a line of text with a label and changing text at
 * each end. Progress arrives by direct calls or by update and reset messages, and the relative and
 * absolute updates both end in SetTo, which keeps the value between 0 and the maximum. The four
 * strings are private copies managed by Replace. Changes to the value, text, colour or bar height
 * just invalidate the view, and Draw works out the filled part from the current value.
 */
#include <StatusBar.h>

#include <Message.h>
#include <Window.h>

#include "platform/interface/ControlLook.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace {

const rgb_color kDefaultBarColor = {50, 150, 255, 255};
const float kDefaultBarHeight = 16;

} // namespace

BStatusBar::BStatusBar(BRect frame, const char* name, const char* label, const char* trailingLabel)
    : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fLabel(NULL),
      fTrailingLabel(NULL), fText(NULL), fTrailingText(NULL), fMax(100), fCurrent(0),
      fBarHeight(kDefaultBarHeight), fBarColor(kDefaultBarColor)
{
	// Replace frees the old string first, so the fields must already be NULL from the initialiser
	// list.
	Replace(&fLabel, label);
	Replace(&fTrailingLabel, trailingLabel);
	BFont font(be_plain_font);
	SetFont(&font);
}

BStatusBar::~BStatusBar()
{
	free(fLabel);
	free(fTrailingLabel);
	free(fText);
	free(fTrailingText);
}

void BStatusBar::Replace(char** field, const char* value)
{
	free(*field);
	*field = value != NULL ? strdup(value) : NULL;
}

void BStatusBar::AttachedToWindow()
{
	// Blends in with the parent. The low colour follows the view colour because text is smoothed
	// against it.
	if (Parent() != NULL)
		SetViewColor(Parent()->ViewColor());
	SetLowColor(ViewColor());
}

void BStatusBar::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case B_UPDATE_STATUS_BAR: {
			float delta = 0;
			const char* text = NULL;
			const char* trailing = NULL;
			message->FindFloat("delta", &delta);
			message->FindString("text", &text);
			message->FindString("trailing_text", &trailing);
			// A missing text is passed as NULL, which leaves the shown text as it is.
			Update(delta, text, trailing);
			break;
		}
		case B_RESET_STATUS_BAR: {
			const char* label = NULL;
			const char* trailing = NULL;
			message->FindString("label", &label);
			message->FindString("trailing_label", &trailing);
			// Here a missing label is passed as NULL too, but Reset then removes the old label.
			Reset(label, trailing);
			break;
		}
		default:
			BView::MessageReceived(message);
	}
}

float BStatusBar::TextHeight()
{
	font_height height;
	GetFontHeight(&height);
	return ceilf(height.ascent + height.descent);
}

BRect BStatusBar::BarFrame()
{
	BRect bounds = Bounds();
	float top = TextHeight() + 3;
	// Rectangles include their last pixel, hence the -1: a text height of 14 and a bar height of
	// 16 give rows 17 to 32.
	return BRect(bounds.left, top, bounds.right, top + fBarHeight - 1);
}

void BStatusBar::Draw(BRect updateRect)
{
	font_height height;
	GetFontHeight(&height);
	float baseline = ceilf(height.ascent);
	BRect bounds = Bounds();

	SetHighColor(kit::look::LabelColor(ViewColor(), true));
	SetLowColor(ViewColor());
	float x = bounds.left;
	if (fLabel != NULL) {
		DrawString(fLabel, BPoint(x, baseline));
		x += StringWidth(fLabel) + 4;
	}
	if (fText != NULL)
		DrawString(fText, BPoint(x, baseline));
	// The trailing strings are laid out from the right edge inwards, label outermost, with 4
	// pixels between the label and the text.
	float right = bounds.right;
	if (fTrailingLabel != NULL) {
		right -= StringWidth(fTrailingLabel);
		DrawString(fTrailingLabel, BPoint(right, baseline));
		right -= 4;
	}
	if (fTrailingText != NULL)
		DrawString(fTrailingText, BPoint(right - StringWidth(fTrailingText), baseline));

	BRect bar = BarFrame();
	BRect inside = kit::look::DrawSunkenFrame(this, bar, ViewColor(), false, true);
	SetHighColor(255, 255, 255);
	FillRect(inside);
	if (fMax > 0 && fCurrent > 0) {
		BRect filled = inside;
		// Width() + 1 is the number of pixels. With the inside from 2 to 101 and a value of 25 out
		// of 100, 25 pixels are filled, from 2 to 26. The test on fMax above prevents a division
		// by zero.
		filled.right = inside.left + roundf((inside.Width() + 1) * fCurrent / fMax) - 1;
		// A tiny value can round to no pixels, which puts the right edge before the left one.
		if (filled.right >= filled.left) {
			SetHighColor(fBarColor);
			FillRect(filled);
		}
	}
}

void BStatusBar::SetBarColor(rgb_color color)
{
	fBarColor = color;
	Invalidate();
}

void BStatusBar::SetBarHeight(float height)
{
	fBarHeight = height > 4 ? height : 4;
	Invalidate();
}

void BStatusBar::SetText(const char* string)
{
	Replace(&fText, string);
	Invalidate();
}

void BStatusBar::SetTrailingText(const char* string)
{
	Replace(&fTrailingText, string);
	Invalidate();
}

void BStatusBar::SetMaxValue(float max)
{
	fMax = max > 0 ? max : 0;
	// Lowering the maximum pulls the current value down with it, so the fill can't pass the end of
	// the bar.
	if (fCurrent > fMax)
		fCurrent = fMax;
	Invalidate();
}

void BStatusBar::Update(float delta, const char* text, const char* trailingText)
{
	SetTo(fCurrent + delta, text, trailingText);
}

void BStatusBar::SetTo(float value, const char* text, const char* trailingText)
{
	// Clamped at both ends: an update of 20 from 90 with a maximum of 100 stops at 100.
	fCurrent = value < 0 ? 0 : (value > fMax ? fMax : value);
	if (text != NULL)
		Replace(&fText, text);
	if (trailingText != NULL)
		Replace(&fTrailingText, trailingText);
	Invalidate();
}

void BStatusBar::Reset(const char* label, const char* trailingLabel)
{
	// Unlike in SetTo, NULL clears a string here. The maximum also returns to 100, so a caller
	// using another one must set it again.
	Replace(&fLabel, label);
	Replace(&fTrailingLabel, trailingLabel);
	Replace(&fText, NULL);
	Replace(&fTrailingText, NULL);
	fCurrent = 0;
	fMax = 100;
	Invalidate();
}

float BStatusBar::CurrentValue() const
{
	return fCurrent;
}

float BStatusBar::MaxValue() const
{
	return fMax;
}

rgb_color BStatusBar::BarColor() const
{
	return fBarColor;
}

float BStatusBar::BarHeight() const
{
	return fBarHeight;
}

const char* BStatusBar::Text() const
{
	// Gives an empty string in place of NULL, so callers can use the result directly.
	return fText != NULL ? fText : "";
}

const char* BStatusBar::TrailingText() const
{
	return fTrailingText != NULL ? fTrailingText : "";
}

const char* BStatusBar::Label() const
{
	return fLabel != NULL ? fLabel : "";
}

const char* BStatusBar::TrailingLabel() const
{
	return fTrailingLabel != NULL ? fTrailingLabel : "";
}

void BStatusBar::GetPreferredSize(float* width, float* height)
{
	float textWidth = 0;
	// All four strings share one line, so their widths add up, with 4 pixels for each one present
	// and a total of at least 100.
	for (const char* text : {fLabel, fText, fTrailingText, fTrailingLabel}) {
		if (text != NULL)
			textWidth += StringWidth(text) + 4;
	}
	if (width != NULL)
		*width = ceilf(textWidth > 100 ? textWidth : 100);
	if (height != NULL)
		*height = TextHeight() + 3 + fBarHeight;
}

void BStatusBar::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}
