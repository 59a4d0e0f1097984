// Drawing shared by the controls: bevels, frames, marks and labels, all made
// with the view's own drawing calls.
#ifndef KIT_CONTROL_LOOK_H
#define KIT_CONTROL_LOOK_H

#include <InterfaceDefs.h>
#include <Rect.h>

class BControl;
class BView;

namespace kit {
namespace look {

rgb_color Panel();
rgb_color Mix(rgb_color a, rgb_color b, float amount);

// Fills a rectangle with a vertical (or horizontal) blend between two colours.
void FillGradient(BView* view, BRect rect, rgb_color first, rgb_color last, bool vertical = true);

// The frame and face of a push button; returns the area left for the label.
BRect DrawButton(BView* view, BRect rect, rgb_color base, bool pressed, bool isDefault,
                 bool enabled);
// A raised bevel with a gradient face (scroll bar knobs and arrows).
void DrawRaised(BView* view, BRect rect, rgb_color base, bool pressed, bool enabled);

// A sunken field frame (text fields, check boxes); returns the inside.
BRect DrawSunkenFrame(BView* view, BRect rect, rgb_color base, bool focused, bool enabled);

// Box and scroll view borders.
void DrawFancyBorder(BView* view, BRect rect, rgb_color base);
void DrawPlainBorder(BView* view, BRect rect, rgb_color base);

void DrawCheckBox(BView* view, BRect box, rgb_color base, int32 value, bool pressed, bool enabled);
void DrawRadio(BView* view, BRect box, rgb_color base, bool on, bool pressed, bool enabled);
void DrawArrow(BView* view, BRect rect, int32 direction, bool enabled);

// Baseline that centres the view's font vertically in rect.
float Baseline(BView* view, BRect rect);
rgb_color LabelColor(rgb_color base, bool enabled);
// Draws a one-line label in rect with the alignment; returns its left and
// right edge in leftRight (when not NULL).
void DrawLabel(BView* view, const char* label, BRect rect, alignment align, rgb_color base,
               bool enabled, float* left = NULL, float* right = NULL);
// The keyboard focus mark: a line under a label.
void DrawFocusLine(BView* view, float left, float right, float y);

// The label of a check box or radio button right of its mark, with the focus line.
void DrawMarkLabel(BControl* control, BRect mark);
// Preferred size of a check box or radio button.
void GetMarkControlSize(BControl* control, float markSize, float* width, float* height);

// Side of the square mark of a check box or radio button for the view's font.
float MarkSize(BView* view);

} // namespace look
} // namespace kit

#endif
