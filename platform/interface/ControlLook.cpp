/*
 * Draws the shared parts of controls: frames, gradients, buttons, marks, arrows and labels.
 * Colours are mostly derived from a base colour by tint_color, where factors below 1 lighten and
 * factors above 1 darken. Frames are painted from the outside in, insetting the rect after each
 * layer, and the functions that return a rect return what is left for the content. Baseline places
 * both the text and the focus line under it, so the two stay aligned. Drawing changes the view's
 * high colour, and labels its low colour and drawing mode too, without restoring them.
 */
#include "platform/interface/ControlLook.h"

#include <Control.h>
#include <Font.h>
#include <View.h>
#include <Window.h>

#include <algorithm>
#include <math.h>
#include <string.h>

namespace kit {
namespace look {

namespace {

// Draws the four edges of rect in two colours (top-left, bottom-right).
void Bevel(BView* view, BRect r, rgb_color topLeft, rgb_color bottomRight)
{
	// The lines share no pixel: the first colour takes the top-left, top-right and bottom-left
	// corners, the second the bottom-right one. The count passed here has to cover the lines
	// added.
	view->BeginLineArray(4);
	view->AddLine(BPoint(r.left, r.bottom), BPoint(r.left, r.top), topLeft);
	view->AddLine(BPoint(r.left + 1, r.top), BPoint(r.right, r.top), topLeft);
	view->AddLine(BPoint(r.right, r.top + 1), BPoint(r.right, r.bottom), bottomRight);
	view->AddLine(BPoint(r.right - 1, r.bottom), BPoint(r.left + 1, r.bottom), bottomRight);
	view->EndLineArray();
}

// An outline whose corner pixels are blended into the background.
void RoundedOutline(BView* view, BRect r, rgb_color color, rgb_color background)
{
	// The edges stop one pixel short of the corners, which are then drawn as single-pixel lines.
	// With an outline of 100 on a background of 200 a corner channel becomes 160.
	rgb_color corner = Mix(color, background, 0.6f);
	view->BeginLineArray(8);
	view->AddLine(BPoint(r.left + 1, r.top), BPoint(r.right - 1, r.top), color);
	view->AddLine(BPoint(r.left + 1, r.bottom), BPoint(r.right - 1, r.bottom), color);
	view->AddLine(BPoint(r.left, r.top + 1), BPoint(r.left, r.bottom - 1), color);
	view->AddLine(BPoint(r.right, r.top + 1), BPoint(r.right, r.bottom - 1), color);
	view->AddLine(BPoint(r.left, r.top), BPoint(r.left, r.top), corner);
	view->AddLine(BPoint(r.right, r.top), BPoint(r.right, r.top), corner);
	view->AddLine(BPoint(r.left, r.bottom), BPoint(r.left, r.bottom), corner);
	view->AddLine(BPoint(r.right, r.bottom), BPoint(r.right, r.bottom), corner);
	view->EndLineArray();
}

} // namespace

rgb_color Panel()
{
	return ui_color(B_PANEL_BACKGROUND_COLOR);
}

// An amount of 0 gives a and 1 gives b; the half added rounds to the nearest level, so 0 and 255
// at 0.5 give 128. Keep the amount within 0 to 1, or a channel could leave the range of uint8. The
// result is opaque whatever the inputs' alpha.
rgb_color Mix(rgb_color a, rgb_color b, float amount)
{
	rgb_color result;
	result.red = (uint8)(a.red + (b.red - a.red) * amount + 0.5f);
	result.green = (uint8)(a.green + (b.green - a.green) * amount + 0.5f);
	result.blue = (uint8)(a.blue + (b.blue - a.blue) * amount + 0.5f);
	result.alpha = 255;
	return result;
}

void FillGradient(BView* view, BRect rect, rgb_color first, rgb_color last, bool vertical)
{
	if (!rect.IsValid())
		return;
	float length = vertical ? rect.Height() : rect.Width();
	// A BRect's height is one less than its rows: from 0 to 19 it is 19, and 20 lines are needed.
	int32 steps = (int32)floorf(length + 0.5f) + 1;
	view->BeginLineArray(steps);
	for (int32 i = 0; i < steps; i++) {
		// Dividing by one less than the count makes the last line exactly the last colour. A
		// single line takes the first colour, which also avoids dividing by zero.
		rgb_color color = Mix(first, last, steps > 1 ? (float)i / (steps - 1) : 0);
		if (vertical)
			view->AddLine(BPoint(rect.left, rect.top + i), BPoint(rect.right, rect.top + i), color);
		else
			view->AddLine(BPoint(rect.left + i, rect.top), BPoint(rect.left + i, rect.bottom),
			              color);
	}
	view->EndLineArray();
}

// Returns the area inside the frame. Outline and bevel take two pixels on each side, and the
// default ring two more, so a default button from 0,0 to 79,23 leaves 4,4 to 75,19.
BRect DrawButton(BView* view, BRect r, rgb_color base, bool pressed, bool isDefault, bool enabled)
{
	rgb_color background = view->ViewColor();
	if (isDefault) {
		// A darker ring around the button marks the default button.
		rgb_color ring = enabled ? tint_color(base, B_DARKEN_2_TINT) : tint_color(base, 1.1f);
		RoundedOutline(view, r, tint_color(base, enabled ? B_DARKEN_4_TINT : B_DARKEN_2_TINT),
		               background);
		r.InsetBy(1, 1);
		view->SetHighColor(ring);
		view->StrokeRect(r);
		r.InsetBy(1, 1);
	}
	rgb_color border = enabled ? tint_color(base, 1.45f) : tint_color(base, B_DARKEN_1_TINT);
	// The corners blend into what lies around this outline: the ring's darker tone on a default
	// button, the view's background on others.
	RoundedOutline(view, r, border, isDefault ? tint_color(base, B_DARKEN_2_TINT) : background);
	r.InsetBy(1, 1);

	rgb_color top, bottom, light, shadow;
	// Tested before pressed, so a disabled button never looks pushed in.
	if (!enabled) {
		top = tint_color(base, 0.8f);
		bottom = tint_color(base, 0.9f);
		light = tint_color(base, 0.7f);
		shadow = bottom;
	} else if (pressed) {
		top = tint_color(base, B_DARKEN_2_TINT);
		bottom = tint_color(base, B_DARKEN_1_TINT);
		light = tint_color(base, 1.35f);
		shadow = bottom;
	} else {
		top = tint_color(base, B_LIGHTEN_2_TINT);
		bottom = tint_color(base, 1.03f);
		light = tint_color(base, B_LIGHTEN_MAX_TINT);
		shadow = tint_color(base, B_DARKEN_1_TINT);
	}
	Bevel(view, r, light, shadow);
	r.InsetBy(1, 1);
	FillGradient(view, r, top, bottom);
	return r;
}

void DrawRaised(BView* view, BRect r, rgb_color base, bool pressed, bool enabled)
{
	rgb_color border = enabled ? tint_color(base, 1.45f) : tint_color(base, B_DARKEN_1_TINT);
	view->SetHighColor(border);
	view->StrokeRect(r);
	r.InsetBy(1, 1);
	// A rect two pixels wide or high has nothing left inside its border, so drawing stops there;
	// the same holds after the bevel.
	if (!r.IsValid())
		return;
	rgb_color light = tint_color(base, enabled && !pressed ? B_LIGHTEN_MAX_TINT : 0.8f);
	rgb_color shadow = tint_color(base, B_DARKEN_1_TINT);
	Bevel(view, r, light, shadow);
	r.InsetBy(1, 1);
	if (!r.IsValid())
		return;
	// Here a pressed look wins over a disabled one, the reverse of DrawButton.
	if (pressed)
		FillGradient(view, r, tint_color(base, B_DARKEN_2_TINT), tint_color(base, B_DARKEN_1_TINT));
	else
		FillGradient(view, r, tint_color(base, enabled ? B_LIGHTEN_2_TINT : 0.85f),
		             tint_color(base, 1.02f));
}

// The bevel is dark at the top left and light at the bottom right, which makes the area look
// lowered. Bevel and inner line take two pixels on each side, so a box from 0 to 15 leaves 2 to
// 13.
BRect DrawSunkenFrame(BView* view, BRect r, rgb_color base, bool focused, bool enabled)
{
	Bevel(view, r, tint_color(base, B_DARKEN_1_TINT), tint_color(base, B_LIGHTEN_MAX_TINT));
	r.InsetBy(1, 1);
	rgb_color inner;
	// The focus colour replaces the inner line and takes no extra room, so the content does not
	// move when the focus changes.
	if (focused)
		inner = keyboard_navigation_color();
	else
		inner = tint_color(base, enabled ? 1.5f : B_DARKEN_2_TINT);
	view->SetHighColor(inner);
	view->StrokeRect(r);
	r.InsetBy(1, 1);
	return r;
}

void DrawFancyBorder(BView* view, BRect r, rgb_color base)
{
	rgb_color shadow = tint_color(base, B_DARKEN_2_TINT);
	rgb_color light = tint_color(base, B_LIGHTEN_MAX_TINT);
	// Two bevels with swapped colours, one inside the other, look like a groove.
	Bevel(view, r, shadow, light);
	r.InsetBy(1, 1);
	Bevel(view, r, light, shadow);
}

void DrawPlainBorder(BView* view, BRect r, rgb_color base)
{
	view->SetHighColor(tint_color(base, B_DARKEN_2_TINT));
	view->StrokeRect(r);
}

// A value of 0 leaves the box empty, 2 draws a bar for the state in between, and other values draw
// a tick.
void DrawCheckBox(BView* view, BRect box, rgb_color base, int32 value, bool pressed, bool enabled)
{
	BRect inside = DrawSunkenFrame(view, box, base, false, enabled);
	rgb_color field = enabled ? ui_color(B_DOCUMENT_BACKGROUND_COLOR) : tint_color(base, 0.8f);
	if (pressed)
		field = tint_color(field, B_DARKEN_1_TINT);
	FillGradient(view, inside, tint_color(field, 1.05f), field);
	if (value == 0)
		return;
	rgb_color mark = enabled ? ui_color(B_CONTROL_MARK_COLOR) : tint_color(base, B_DARKEN_1_TINT);
	if (enabled)
		mark = tint_color(mark, B_DARKEN_2_TINT);
	view->SetHighColor(mark);
	BRect m = inside.InsetByCopy(1, 1);
	if (value == 2) {
		// The bar is three pixels high around the middle: with m from 3 to 12 it fills rows 6 to
		// 8.
		view->FillRect(BRect(m.left, floorf((m.top + m.bottom) / 2) - 1, m.right,
		                     floorf((m.top + m.bottom) / 2) + 1));
		return;
	}
	// A tick: a short stroke down to the bottom third, then up to the right.
	float w = m.Width();
	float h = m.Height();
	BPoint p1(m.left, m.top + h * 0.5f);
	BPoint p2(m.left + w * 0.38f, m.bottom);
	BPoint p3(m.right, m.top);
	// Each stroke is drawn twice, one pixel apart, to make the tick thicker; the line after the
	// loop fills out the long arm.
	for (int32 i = 0; i < 2; i++) {
		view->StrokeLine(p1 + BPoint(0, i - 1), p2 + BPoint(0, i - 1));
		view->StrokeLine(p2 + BPoint(0, i - 1), p3 + BPoint(0, i));
	}
	view->StrokeLine(p2 + BPoint(0, -2), p3 + BPoint(-1, 0));
}

void DrawRadio(BView* view, BRect box, rgb_color base, bool on, bool pressed, bool enabled)
{
	rgb_color field = enabled ? ui_color(B_DOCUMENT_BACKGROUND_COLOR) : tint_color(base, 0.8f);
	if (pressed)
		field = tint_color(field, B_DARKEN_1_TINT);
	view->SetHighColor(field);
	view->FillEllipse(box);
	view->SetHighColor(tint_color(base, enabled ? 1.55f : B_DARKEN_2_TINT));
	view->StrokeEllipse(box);
	// A light arc on the lower right gives the circle depth.
	view->SetHighColor(tint_color(base, B_LIGHTEN_MAX_TINT));
	// The arc lies one pixel outside the box, so callers have to leave room around it.
	view->StrokeArc(box.InsetByCopy(-1, -1), 270, 180);
	if (!on)
		return;
	rgb_color mark = enabled ? tint_color(ui_color(B_CONTROL_MARK_COLOR), B_DARKEN_2_TINT)
	                         : tint_color(base, B_DARKEN_1_TINT);
	view->SetHighColor(mark);
	// A box of width 12 gets an inset of 4 on each side, leaving a dot of width 4.
	float inset = floorf(box.Width() * 0.3f + 0.5f);
	view->FillEllipse(box.InsetByCopy(inset, inset));
}

void DrawArrow(BView* view, BRect r, int32 direction, bool enabled)
{
	// direction: 0 left, 1 right, 2 up, 3 down.
	float cx = floorf((r.left + r.right) / 2 + 0.5f);
	float cy = floorf((r.top + r.bottom) / 2 + 0.5f);
	// The arrow grows with the shorter side: a square 16 pixels wide has a width of 15 and gives
	// 3. The lower limit of 2 keeps it recognizable in small rects.
	float s = floorf(std::min(r.Width(), r.Height()) * 0.22f + 0.5f);
	if (s < 2)
		s = 2;
	BPoint a, b, c;
	switch (direction) {
		// The tip lies on the centre line and the other two corners s above and below it. With cx
		// 8 and s 4 the tip is at x 5 and the base at x 10.
		case 0:
			a = BPoint(cx - s / 2 - 1, cy);
			b = BPoint(cx + s / 2, cy - s);
			c = BPoint(cx + s / 2, cy + s);
			break;
		case 1:
			a = BPoint(cx + s / 2, cy);
			b = BPoint(cx - s / 2 - 1, cy - s);
			c = BPoint(cx - s / 2 - 1, cy + s);
			break;
		case 2:
			a = BPoint(cx, cy - s / 2 - 1);
			b = BPoint(cx - s, cy + s / 2);
			c = BPoint(cx + s, cy + s / 2);
			break;
		// Any direction other than 0, 1 and 2 points down.
		default:
			a = BPoint(cx, cy + s / 2);
			b = BPoint(cx - s, cy - s / 2 - 1);
			c = BPoint(cx + s, cy - s / 2 - 1);
			break;
	}
	view->SetHighColor(enabled ? rgb_color{70, 70, 70, 255} : tint_color(Panel(), B_DARKEN_2_TINT));
	view->FillTriangle(a, b, c);
}

// Centres the text's full height in the rect and returns the last row of the ascent. For 20 rows
// from 0, an ascent of 11 and a descent of 3, three rows stay free above and the baseline is 13.
float Baseline(BView* view, BRect rect)
{
	font_height fh;
	view->GetFontHeight(&fh);
	float textHeight = ceilf(fh.ascent) + ceilf(fh.descent);
	return floorf(rect.top + (rect.Height() + 1 - textHeight) / 2 + ceilf(fh.ascent) + 0.5f) - 1;
}

rgb_color LabelColor(rgb_color base, bool enabled)
{
	rgb_color text = ui_color(B_CONTROL_TEXT_COLOR);
	// Moves the text just over half way towards the background, so it looks faded on any base
	// colour.
	if (!enabled)
		text = Mix(text, base, 0.55f);
	return text;
}

void DrawLabel(BView* view, const char* label, BRect rect, alignment align, rgb_color base,
               bool enabled, float* left, float* right)
{
	if (label == NULL)
		label = "";
	float width = view->StringWidth(label);
	// The text is neither cut nor wrapped: a centred label wider than the rect starts left of it.
	float x = rect.left;
	if (align == B_ALIGN_CENTER)
		x = floorf(rect.left + (rect.Width() + 1 - width) / 2 + 0.5f);
	else if (align == B_ALIGN_RIGHT)
		x = rect.right - width;
	float y = Baseline(view, rect);
	view->SetHighColor(LabelColor(base, enabled));
	view->SetLowColor(base);
	// B_OP_OVER leaves the pixels between the letters alone, so a gradient below shows through.
	// Afterwards the mode is B_OP_COPY, whatever the caller had set.
	view->SetDrawingMode(B_OP_OVER);
	view->DrawString(label, BPoint(x, y));
	view->SetDrawingMode(B_OP_COPY);
	// Callers that underline the label need to know where the text really landed.
	if (left != NULL)
		*left = x;
	if (right != NULL)
		*right = x + width;
}

void DrawFocusLine(BView* view, float left, float right, float y)
{
	view->SetHighColor(keyboard_navigation_color());
	// Rounding outwards makes the line cover the whole text when its ends fall between pixels.
	view->StrokeLine(BPoint(floorf(left), y), BPoint(ceilf(right), y));
}

void DrawMarkLabel(BControl* control, BRect mark)
{
	BRect labelRect = control->Bounds();
	labelRect.left = mark.right + 6;
	float left, right;
	DrawLabel(control, control->Label(), labelRect, B_ALIGN_LEFT, control->ViewColor(),
	          control->IsEnabled(), &left, &right);
	// The focus shows only in the active window, and a control not attached to a window has none
	// to ask.
	if (control->IsFocus() && control->Window() != NULL && control->Window()->IsActive()) {
		float baseline = Baseline(control, labelRect);
		// In a low control the line would fall below the view, so it is held at the bottom edge.
		DrawFocusLine(control, left, right, std::min(baseline + 2, control->Bounds().bottom));
	}
}

void GetMarkControlSize(BControl* control, float markSize, float* width, float* height)
{
	font_height fh;
	control->GetFontHeight(&fh);
	const char* label = control->Label();
	// Either pointer may be NULL when only one measure is wanted. The width holds the mark, the
	// gap to the label and a little room at the end; the height fits the taller of text and mark.
	if (width != NULL)
		*width = markSize + 8 + ceilf(control->StringWidth(label != NULL ? label : "")) + 2;
	if (height != NULL)
		*height = std::max(ceilf(fh.ascent + fh.descent) + 2, markSize + 2);
}

float MarkSize(BView* view)
{
	font_height fh;
	view->GetFontHeight(&fh);
	// Takes the ascent and half the descent: 11 and 3 give 12.5, rounded up to 13 and then down to
	// the even 12. The result is never below 10.
	float size = ceilf(fh.ascent + fh.descent * 0.5f);
	if (size < 10)
		size = 10;
	// An even number of pixels inside keeps the tick and the dot centred.
	return floorf(size / 2) * 2;
}

} // namespace look
} // namespace kit
