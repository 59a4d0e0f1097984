/*
 * Declares an editable, styled text view whose text is addressed by byte offsets. Keyboard, mouse,
 * clipboard and drop input arrive through the virtual hooks and end in InsertText or DeleteText,
 * which a subclass can override to watch or filter edits. Styles travel beside the text as arrays
 * of runs, and a second group of methods converts between offsets, line numbers and points. All
 * state sits behind fData, so this header shows none of it.
 */
#ifndef _TEXT_VIEW_H
#define _TEXT_VIEW_H
#include <KitHeaderBegin.h>

#include <Font.h>
#include <GraphicsDefs.h>
#include <View.h>

class BClipboard;
class BFile;
class BMessage;
class BRegion;

namespace kit {
class TextViewData;
}

// A run of text in one font and colour, starting at offset.
struct text_run {
	// A run has no length: it reaches to the next run's offset, or to the end of the text. With
	// runs at 0 and 5 over ten bytes, the first styles bytes 0 to 4 and the second 5 to 9, so runs
	// must be in ascending order.
	int32 offset;
	BFont font;
	rgb_color color;
};

struct text_run_array {
	int32 count;
	// Declared with one element but used as a variable-length tail: count entries follow in the
	// same block. A plain local or copied text_run_array has room for one run only; use
	// AllocRunArray for more.
	text_run runs[1];
};

enum undo_state {
	B_UNDO_UNAVAILABLE,
	B_UNDO_TYPING,
	B_UNDO_CUT,
	B_UNDO_PASTE,
	B_UNDO_CLEAR,
	B_UNDO_DROP
};

// Multi-line text with selection, editing, word wrap, styles, clipboard and
// undo. The text is laid out in the text rectangle; only the lines in the
// updated area are painted.
class BTextView : public BView {
public:
	BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
	BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
	          const rgb_color* initialColor, uint32 resizingMode, uint32 flags);
	virtual ~BTextView();

	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void WindowActivated(bool active);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void Pulse();
	virtual void FrameResized(float width, float height);
	virtual void MakeFocus(bool focus = true);
	virtual void MessageReceived(BMessage* message);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

	void SetText(const char* text, const text_run_array* runs = NULL);
	// The length counts bytes, not characters, so a two-byte UTF-8 letter counts as 2. The
	// overload without a length relies on a terminating NUL instead.
	void SetText(const char* text, int32 length, const text_run_array* runs = NULL);
	void SetText(BFile* file, int32 offset, int32 length, const text_run_array* runs = NULL);

	void Insert(const char* text, const text_run_array* runs = NULL);
	void Insert(const char* text, int32 length, const text_run_array* runs = NULL);
	void Insert(int32 offset, const char* text, int32 length, const text_run_array* runs = NULL);

	void Delete();
	// The end offset is not included: Delete(2, 5) removes bytes 2, 3 and 4, and equal offsets
	// name an empty range.
	void Delete(int32 startOffset, int32 endOffset);

	const char* Text() const;
	int32 TextLength() const;
	// The buffer's size is not passed, so the caller must provide it large enough: allow length +
	// 1 bytes to leave space for a terminating NUL.
	void GetText(int32 offset, int32 length, char* buffer) const;
	uchar ByteAt(int32 offset) const;

	int32 CountLines() const;
	int32 CurrentLine() const;
	void GoToLine(int32 lineIndex);

	virtual void Cut(BClipboard* clipboard);
	virtual void Copy(BClipboard* clipboard);
	virtual void Paste(BClipboard* clipboard);
	// Takes no clipboard, unlike Cut: the selected text is removed without being stored for a
	// later Paste.
	void Clear();
	virtual bool AcceptsPaste(BClipboard* clipboard);
	virtual bool AcceptsDrop(const BMessage* message);

	virtual void Select(int32 startOffset, int32 endOffset);
	void SelectAll();
	void GetSelection(int32* start, int32* end) const;

	void SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL,
	                     const rgb_color* color = NULL);
	void SetFontAndColor(int32 startOffset, int32 endOffset, const BFont* font,
	                     uint32 mode = B_FONT_ALL, const rgb_color* color = NULL);
	void GetFontAndColor(int32 offset, BFont* font, rgb_color* color = NULL) const;
	// Describes the selection, so no offset is taken. The mode comes back as a mask of the font
	// attributes that are the same throughout it, and sameColor tells the same of the colour.
	void GetFontAndColor(BFont* font, uint32* mode, rgb_color* color = NULL,
	                     bool* sameColor = NULL) const;

	void SetRunArray(int32 startOffset, int32 endOffset, const text_run_array* runs);
	// A new array (free it with FreeRunArray) of the runs in the range.
	text_run_array* RunArray(int32 startOffset, int32 endOffset, int32* length = NULL) const;
	static text_run_array* AllocRunArray(int32 entryCount, int32* outSize = NULL);
	static void FreeRunArray(text_run_array* array);

	int32 LineAt(int32 offset) const;
	int32 LineAt(BPoint point) const;
	BPoint PointAt(int32 offset, float* height = NULL) const;
	int32 OffsetAt(BPoint point) const;
	// The counterpart of LineAt(int32): it gives the offset at which a line starts, while the
	// BPoint overload gives the one nearest a point.
	int32 OffsetAt(int32 line) const;

	// This and CanEndLine are virtual so that a subclass can change what counts as a word and
	// where a line may wrap.
	virtual void FindWord(int32 offset, int32* fromOffset, int32* toOffset);
	virtual bool CanEndLine(int32 offset);

	float LineWidth(int32 lineIndex = 0) const;
	float LineHeight(int32 lineIndex = 0) const;
	float TextHeight(int32 startLine, int32 endLine) const;

	void GetTextRegion(int32 startOffset, int32 endOffset, BRegion* region) const;

	virtual void ScrollToOffset(int32 offset);
	void ScrollToSelection();

	void Highlight(int32 startOffset, int32 endOffset);

	void SetTextRect(BRect rect);
	BRect TextRect() const;
	void SetInsets(float left, float top, float right, float bottom);
	void GetInsets(float* left, float* top, float* right, float* bottom) const;

	void SetStylable(bool stylable);
	bool IsStylable() const;
	void SetTabWidth(float width);
	float TabWidth() const;
	void MakeSelectable(bool selectable = true);
	bool IsSelectable() const;
	void MakeEditable(bool editable = true);
	bool IsEditable() const;
	void SetWordWrap(bool wrap);
	bool DoesWordWrap() const;
	void SetMaxBytes(int32 max);
	int32 MaxBytes() const;
	void DisallowChar(uint32 character);
	void AllowChar(uint32 character);
	void SetAlignment(alignment flag);
	alignment Alignment() const;
	void SetAutoindent(bool state);
	bool DoesAutoindent() const;
	void SetColorSpace(color_space colors);
	color_space ColorSpace() const;
	void MakeResizable(bool resize, BView* resizeView = NULL);
	bool IsResizable() const;
	void SetDoesUndo(bool undo);
	bool DoesUndo() const;
	void HideTyping(bool enabled);
	bool IsTypingHidden() const;

	// Undoes the last change; called again, redoes it.
	virtual void Undo(BClipboard* clipboard);
	// Undo works in both directions, so the kind of change alone is not enough: isRedo tells
	// whether the next call would redo it.
	undo_state UndoState(bool* isRedo) const;

protected:
	// Every change of the text goes through these two.
	virtual void InsertText(const char* text, int32 length, int32 offset,
	                        const text_run_array* runs);
	// Takes the same end-exclusive range as Delete. An override that does not call the inherited
	// version leaves the text unchanged.
	virtual void DeleteText(int32 fromOffset, int32 toOffset);

private:
	friend class kit::TextViewData;

	// Not copyable, since a member-by-member copy would leave two views sharing one fData.
	BTextView(const BTextView&);
	BTextView& operator=(const BTextView&);

	kit::TextViewData* fData;
};

#include <KitHeaderEnd.h>
#endif
