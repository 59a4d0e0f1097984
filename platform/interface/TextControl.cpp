/*
 * Joins a label and a one-line text field into one control. The field is a BTextView subclass that
 * is a child of the control and does the editing; it calls back when the text is modified, when
 * Enter is pressed and when the focus leaves changed text. The control draws the label and the
 * sunken frame around the field, places it by the divider, and hands it focus, navigation and the
 * disabled look. Text set by the program goes through SetTextQuietly(), which sends no
 * modification message.
 */
#include <TextControl.h>

#include <Window.h>

#include "platform/interface/ControlLook.h"

#include <algorithm>
#include <math.h>
#include <string.h>
#include <string>

namespace kit {

// The one-line field of a text control.
class TextInput : public BTextView {
public:
	// Keeps a plain pointer to the control for callbacks; it becomes NULL through ForgetControl(),
	// so each use checks it.
	TextInput(BRect frame, BTextControl* control)
	    : BTextView(frame, "_input_", BRect(0, 0, 10, 10), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
	                B_WILL_DRAW),
	      fControl(control)
	{
		SetWordWrap(false);
		DisallowChar('\n');
	}

	// Called when the control goes away before its field.
	void ForgetControl() { fControl = NULL; }

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		if (numBytes == 1 && bytes[0] == B_ENTER) {
			// Enter is consumed even when the control is disabled. After invoking, the current
			// text becomes the new starting point, so leaving the field without another change
			// does not invoke again.
			if (fControl != NULL && fControl->IsEnabled()) {
				fControl->Invoke();
				fInitialText = Text();
				SelectAll();
			}
			return;
		}
		// BTextView would insert a tab as text; going straight to BView leaves these keys to the
		// surrounding views for navigation.
		if (numBytes == 1 && (bytes[0] == B_TAB || bytes[0] == B_ESCAPE)) {
			BView::KeyDown(bytes, numBytes);
			return;
		}
		BTextView::KeyDown(bytes, numBytes);
	}

	void MakeFocus(bool focus) override
	{
		// Repeating the same state must not record the text anew, or a change made since the focus
		// arrived would be forgotten.
		if (focus == IsFocus())
			return;
		BTextView::MakeFocus(focus);
		if (fControl == NULL)
			return;
		if (focus) {
			fInitialText = Text();
			SelectAll();
		} else {
			// Leaving a changed field counts as confirming it.
			if (fInitialText != Text())
				fControl->Invoke();
			Select(0, 0);
		}
		fControl->Invalidate();
	}

	void MouseDown(BPoint where) override
	{
		bool wasFocus = IsFocus();
		BTextView::MouseDown(where);
		// The first click into the field keeps the whole text selected.
		if (!wasFocus && IsFocus()) {
			// BTextView::MouseDown() gives the field the focus, which selects everything, and then
			// sets a caret at the click. The selection is made again unless the click itself
			// selected something, such as a word.
			int32 start, end;
			GetSelection(&start, &end);
			if (start == end)
				SelectAll();
		}
	}

	void SetTextQuietly(const char* text)
	{
		// SetText() works through DeleteText() and InsertText(), and both report a modification;
		// the flag silences them.
		fQuiet = true;
		SetText(text);
		fQuiet = false;
		// While focused, text set by the program becomes the starting point, so it does not count
		// as a change by the user. Without focus, MakeFocus() records it later.
		if (IsFocus())
			fInitialText = Text();
	}

protected:
	void InsertText(const char* text, int32 length, int32 offset,
	                const text_run_array* runs) override
	{
		// One line only: line breaks become spaces.
		std::string line(text, length);
		// One byte replaces one byte, so the inserted length stays what the caller passed;
		// BTextView's typing code places the caret by that length.
		std::replace(line.begin(), line.end(), '\n', ' ');
		std::replace(line.begin(), line.end(), '\r', ' ');
		BTextView::InsertText(line.data(), (int32)line.size(), offset, runs);
		Modified();
	}

	void DeleteText(int32 fromOffset, int32 toOffset) override
	{
		BTextView::DeleteText(fromOffset, toOffset);
		Modified();
	}

private:
	// Reached from both editing primitives, so typing, pasting, clearing and undo all report here.
	void Modified()
	{
		if (!fQuiet && fControl != NULL)
			fControl->InvokeNotify(fControl->ModificationMessage(), B_CONTROL_MODIFIED);
	}

	BTextControl* fControl;
	std::string fInitialText;
	bool fQuiet = false;
};

} // namespace kit

BTextControl::BTextControl(BRect frame, const char* name, const char* label,
                           const char* initialText, BMessage* message, uint32 resizingMode,
                           uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags | B_WILL_DRAW | B_FRAME_EVENTS),
      fText(NULL), fModificationMessage(NULL), fLabelAlign(B_ALIGN_LEFT), fDivider(0),
      fNavigableWhenEnabled(false)
{
	// The divider must be set before _InitText(), whose layout reads it. A label gets the left
	// half: a width of 201 puts the divider at 100. Without a label the field takes the whole
	// width.
	if (label != NULL && label[0] != '\0')
		fDivider = floorf(Bounds().Width() / 2);
	_InitText(initialText, (flags & B_NAVIGABLE) != 0);
}

BTextControl::BTextControl(BMessage* archive)
    : BControl(archive), fText(NULL), fModificationMessage(NULL), fLabelAlign(B_ALIGN_LEFT),
      fDivider(0), fNavigableWhenEnabled(false)
{
	const char* text = NULL;
	int32 labelAlign = B_ALIGN_LEFT, textAlign = B_ALIGN_LEFT;
	BMessage modification;
	if (archive != NULL) {
		archive->FindString("_text", &text);
		archive->FindFloat("_divide", &fDivider);
		archive->FindInt32("_a_label", &labelAlign);
		archive->FindInt32("_a_text", &textAlign);
		if (archive->FindMessage("_mod_msg", &modification) == B_OK)
			fModificationMessage = new BMessage(modification);
	}
	fLabelAlign = (alignment)labelAlign;
	// The field takes over the focus and the disabled look.
	bool disabled = !IsEnabled();
	// The base class has already restored the disabled state, and SetEnabled(false) would return
	// early on an unchanged value. Enabling first and disabling after the field exists makes that
	// call do its full work.
	if (disabled)
		BControl::SetEnabled(true);
	_InitText(text, (Flags() & B_NAVIGABLE) != 0);
	fText->SetAlignment((alignment)textAlign);
	if (disabled)
		SetEnabled(false);
}

// Creates the field and moves B_NAVIGABLE to it. The text goes in after the layout and without a
// modification message, since nobody has edited anything yet.
void BTextControl::_InitText(const char* initialText, bool navigable)
{
	fText = new kit::TextInput(BRect(0, 0, 10, 10), this);
	// The field, not the control, takes the keyboard focus.
	if (navigable) {
		BView::SetFlags(Flags() & ~B_NAVIGABLE);
		fText->SetFlags(fText->Flags() | B_NAVIGABLE);
	}
	LayoutTextView();
	fText->SetTextQuietly(initialText != NULL ? initialText : "");
	AddChild(fText);
}

BTextControl::~BTextControl()
{
	// The field is a child and is deleted later, by BView's destructor, when the control's own
	// part is already gone. It must not call back by then.
	fText->ForgetControl();
	delete fModificationMessage;
}

BArchivable* BTextControl::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BTextControl"))
		return NULL;
	return new BTextControl(archive);
}

status_t BTextControl::Archive(BMessage* archive, bool deep) const
{
	// The field is part of the control, made again from these fields.
	status_t status = BControl::Archive(archive, false);
	if (status != B_OK)
		return status;
	// The control's own flags lack B_NAVIGABLE because the field holds it, or would hold it once
	// enabled. It is written back into the archive, so that the archive constructor can pass it on
	// again.
	if ((fText->Flags() & B_NAVIGABLE) != 0 || fNavigableWhenEnabled)
		archive->ReplaceInt32("_flags", (int32)(Flags() | B_NAVIGABLE));
	alignment textAlign = fText->Alignment();
	archive->AddString("_text", Text());
	archive->AddFloat("_divide", fDivider);
	archive->AddInt32("_a_label", (int32)fLabelAlign);
	archive->AddInt32("_a_text", (int32)textAlign);
	if (fModificationMessage != NULL)
		archive->AddMessage("_mod_msg", fModificationMessage);
	return B_OK;
}

void BTextControl::LayoutTextView()
{
	BRect bounds = Bounds();
	// Draw() computes the frame from the same expression; both have to change together. The inset
	// leaves two pixels on each side for that frame.
	BRect frame(fDivider + (fDivider > 0 ? 1 : 0), bounds.top, bounds.right, bounds.bottom);
	frame.InsetBy(2, 2);
	if (!frame.IsValid())
		frame.right = frame.left, frame.bottom = frame.top;
	fText->MoveTo(frame.LeftTop());
	fText->ResizeTo(frame.Width(), frame.Height());
	// Centre one line vertically; the text rectangle grows to the right as needed.
	float lineHeight = fText->LineHeight(0);
	// A field height of 16 and a line height of 13 give floor((17 - 13) / 2) = 2. A line taller
	// than the field starts at 0.
	float top = std::max(0.0f, floorf((frame.Height() + 1 - lineHeight) / 2));
	fText->SetTextRect(BRect(2, top, std::max(frame.Width() - 2, 3.0f), top + lineHeight));
}

void BTextControl::SetText(const char* text)
{
	fText->SetTextQuietly(text != NULL ? text : "");
}

const char* BTextControl::Text() const
{
	return fText->Text();
}

void BTextControl::SetValue(int32 value)
{
	BControl::SetValue(value);
}

status_t BTextControl::Invoke(BMessage* message)
{
	return BControl::Invoke(message);
}

BTextView* BTextControl::TextView() const
{
	return fText;
}

// The control owns the message and deletes the one it replaces. Passing the current message again
// is ignored, as it would be deleted while still in use.
void BTextControl::SetModificationMessage(BMessage* message)
{
	if (message == fModificationMessage)
		return;
	delete fModificationMessage;
	fModificationMessage = message;
}

BMessage* BTextControl::ModificationMessage() const
{
	return fModificationMessage;
}

void BTextControl::SetAlignment(alignment forLabel, alignment forText)
{
	fLabelAlign = forLabel;
	fText->SetAlignment(forText);
	Invalidate();
}

void BTextControl::GetAlignment(alignment* forLabel, alignment* forText) const
{
	if (forLabel != NULL)
		*forLabel = fLabelAlign;
	if (forText != NULL)
		*forText = fText->Alignment();
}

void BTextControl::SetDivider(float position)
{
	// Rounded to a whole pixel and kept at 0 or more: 57.6 becomes 58. At 0 the label is not drawn
	// and the field starts at the left edge.
	fDivider = std::max(0.0f, floorf(position + 0.5f));
	LayoutTextView();
	Invalidate();
}

float BTextControl::Divider() const
{
	return fDivider;
}

void BTextControl::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	rgb_color base = ViewColor();
	BRect field(fDivider + (fDivider > 0 ? 1 : 0), bounds.top, bounds.right, bounds.bottom);
	bool focused = fText->IsFocus() && Window() != NULL && Window()->IsActive();
	kit::look::DrawSunkenFrame(this, field, base, focused, IsEnabled());

	if (fDivider > 0 && Label() != NULL) {
		BRect labelRect(bounds.left, bounds.top, fDivider - 3, bounds.bottom);
		// The label shares the field text's baseline.
		font_height fh;
		GetFontHeight(&fh);
		BPoint caret = fText->PointAt(0);
		// PointAt() is in the field's coordinates, so the field's top is added: top 2, line at 2
		// and an ascent of 9.3 give 2 + 2 + 10 = 14.
		float baseline = fText->Frame().top + caret.y + ceilf(fh.ascent);
		float width = StringWidth(Label());
		float x = labelRect.left;
		if (fLabelAlign == B_ALIGN_CENTER)
			x = floorf((labelRect.left + labelRect.right - width) / 2);
		else if (fLabelAlign == B_ALIGN_RIGHT)
			x = labelRect.right - width;
		SetHighColor(kit::look::LabelColor(base, IsEnabled()));
		SetLowColor(base);
		DrawString(Label(), BPoint(x, baseline));
	}
}

void BTextControl::MouseDown(BPoint where)
{
	if (IsEnabled() && !fText->IsFocus())
		fText->MakeFocus(true);
}

void BTextControl::AttachedToWindow()
{
	BControl::AttachedToWindow();
	// The disabled background is a tint of the control's view colour, so it is worked out after
	// the base class has had its turn at attaching.
	fText->SetViewColor(IsEnabled() ? ui_color(B_DOCUMENT_BACKGROUND_COLOR)
	                                : tint_color(ViewColor(), 0.8f));
	fText->SetLowColor(fText->ViewColor());
	LayoutTextView();
}

void BTextControl::DetachedFromWindow()
{
	BControl::DetachedFromWindow();
}

void BTextControl::MakeFocus(bool focus)
{
	fText->MakeFocus(focus);
}

void BTextControl::SetEnabled(bool enabled)
{
	if (enabled == IsEnabled())
		return;
	// A disabled field must not be reached by navigation, but enabling should bring that back only
	// if it was there before; fNavigableWhenEnabled remembers it in between.
	bool navigable = (fText->Flags() & B_NAVIGABLE) != 0;
	BControl::SetEnabled(enabled);
	if (!enabled && fText->IsFocus())
		fText->MakeFocus(false);
	fText->MakeEditable(enabled);
	fText->MakeSelectable(enabled);
	if (!enabled && navigable) {
		fText->SetFlags(fText->Flags() & ~B_NAVIGABLE);
		fNavigableWhenEnabled = true;
	} else if (enabled && fNavigableWhenEnabled) {
		fText->SetFlags(fText->Flags() | B_NAVIGABLE);
		fNavigableWhenEnabled = false;
	}
	fText->SetViewColor(enabled ? ui_color(B_DOCUMENT_BACKGROUND_COLOR)
	                            : tint_color(ViewColor(), 0.8f));
	fText->SetLowColor(fText->ViewColor());
	// The text greys out with the field.
	rgb_color text = ui_color(B_DOCUMENT_TEXT_COLOR);
	if (!enabled)
		text = kit::look::LabelColor(fText->ViewColor(), false);
	// A NULL font with mode 0 leaves the font alone and changes just the colour. The field is not
	// stylable, so this covers the whole text.
	fText->SetFontAndColor(NULL, 0, &text);
	fText->Invalidate();
	Invalidate();
}

void BTextControl::SetLabel(const char* label)
{
	BControl::SetLabel(label);
	Invalidate();
}

void BTextControl::FrameResized(float width, float height)
{
	LayoutTextView();
	Invalidate();
}

void BTextControl::WindowActivated(bool active)
{
	if (fText->IsFocus())
		Invalidate();
}

void BTextControl::MessageReceived(BMessage* message)
{
	BControl::MessageReceived(message);
}

void BTextControl::GetPreferredSize(float* width, float* height)
{
	font_height fh;
	GetFontHeight(&fh);
	if (width != NULL) {
		// The width never drops below the current one: a label 40 wide asks for 46 + 60 = 106,
		// which counts only if the control is narrower.
		float labelWidth = Label() != NULL ? ceilf(StringWidth(Label())) + 6 : 0;
		*width = std::max(Bounds().Width(), labelWidth + 60);
	}
	if (height != NULL)
		*height = ceilf(fh.ascent + fh.descent + fh.leading) + 7;
}

void BTextControl::ResizeToPreferred()
{
	BControl::ResizeToPreferred();
}

void BTextControl::SetFlags(uint32 flags)
{
	// Navigation belongs to the field.
	if (flags & B_NAVIGABLE) {
		fText->SetFlags(fText->Flags() | B_NAVIGABLE);
		flags &= ~B_NAVIGABLE;
	}
	BControl::SetFlags(flags);
}
