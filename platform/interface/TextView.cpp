/*
 * Implements an editable text view with styles, word wrap, selection, clipboard and a single undo
 * record. TextViewData holds the state: UTF-8 text addressed by byte offsets, style runs, laid-out
 * lines and the selection. Typing, pasting and undo end in the view's InsertText() and
 * DeleteText(), which change the text, then the runs, then the lines, in that order, and ask for a
 * redraw. Drawing, hit testing and scrolling read the lines and measure characters through
 * WalkChars(). The callers of the two primitives keep the undo record; the primitives do not touch
 * it.
 */
#include <TextView.h>

#include <Clipboard.h>
#include <Cursor.h>
#include <File.h>
#include <Message.h>
#include <Region.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Window.h>

#include "platform/interface/ControlLook.h"

#include <algorithm>
#include <limits.h>
#include <math.h>
#include <new>
#include <set>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace kit {

namespace {

const char* kTextType = "text/plain";

// In UTF-8 the bytes after a character's first have the form 10xxxxxx. Offsets count bytes, so
// code that steps through or cuts the text uses this to stay on character starts.
bool IsContinuation(uchar c)
{
	return (c & 0xc0) == 0x80;
}

// Copies the attributes that mode names from source to target.
void ApplyFont(BFont* target, const BFont* source, uint32 mode)
{
	// With a NULL source nothing changes, which lets SetFontAndColor() set only a colour.
	if (source == NULL)
		return;
	if (mode & B_FONT_FAMILY_AND_STYLE)
		target->SetFamilyAndStyle(source->FamilyAndStyle());
	if (mode & B_FONT_SIZE)
		target->SetSize(source->Size());
	if (mode & B_FONT_SHEAR)
		target->SetShear(source->Shear());
	if (mode & B_FONT_ROTATION)
		target->SetRotation(source->Rotation());
	if (mode & B_FONT_SPACING)
		target->SetSpacing(source->Spacing());
	if (mode & B_FONT_ENCODING)
		target->SetEncoding(source->Encoding());
	if (mode & B_FONT_FACE)
		target->SetFace(source->Face());
	if (mode & B_FONT_FLAGS)
		target->SetFlags(source->Flags());
	if (mode & B_FONT_FALSE_BOLD_WIDTH)
		target->SetFalseBoldWidth(source->FalseBoldWidth());
}

enum CharClass { kSpace, kWord, kOther };

CharClass ClassOf(uchar c)
{
	// Bytes from 0x80 up count as word characters, so a non-ASCII letter is not split whichever of
	// its bytes is asked about. The parameter is unsigned because isalnum() is undefined for most
	// negative values.
	if (c == ' ' || c == '\t' || c == '\n')
		return kSpace;
	if (isalnum(c) || c == '_' || c >= 0x80)
		return kWord;
	return kOther;
}

} // namespace

// A style holds from its offset to the next run's offset, or to the end of the text. The list is
// never empty, is sorted by offset and begins at 0; RunAt() and RunEnd() rely on that.
struct StyleRun {
	int32 offset;
	BFont font;
	rgb_color color;
};

// A line ends where the next one starts, so its bytes include a final newline or the space it
// wrapped after. y counts from the top of the text rectangle. The width leaves out the newline and
// the space or tab at a wrap.
struct Line {
	int32 offset;
	float y;
	float height;
	float ascent;
	float width;
};

// Describes one change: at offset, removed was replaced by inserted. Typing "ab" over a selected
// "xyz" at 4 gives offset 4, removed "xyz" and inserted "ab". Undoing swaps the two strings, so
// the same record then serves to redo.
struct UndoRecord {
	undo_state kind = B_UNDO_UNAVAILABLE;
	bool redo = false;
	// Typing goes on into the same record until the selection moves.
	bool open = false;
	int32 offset = 0;
	std::string removed;
	std::string inserted;
};

// State and algorithms behind one BTextView, which creates and deletes it. Methods that edit call
// the view's virtual InsertText() and DeleteText() instead of changing text directly, so that
// subclasses take part.
class TextViewData {
public:
	TextViewData(BTextView* view, BRect textRect, const BFont* font, const rgb_color* color);

	static TextViewData* Of(const BTextView* view) { return view->fData; }

	// Characters.
	int32 Length() const { return (int32)text.size(); }
	int32 NextChar(int32 offset) const;
	int32 PrevChar(int32 offset) const;
	int32 Clamp(int32 offset) const { return std::max((int32)0, std::min(offset, Length())); }

	// Styles.
	int32 RunAt(int32 offset) const;
	void InsertRuns(int32 offset, int32 length, const text_run_array* runs);
	void DeleteRuns(int32 from, int32 to);
	void SetStyle(int32 from, int32 to, const BFont* font, uint32 mode, const rgb_color* color);
	void MergeRuns();
	int32 RunEnd(int32 run) const;

	// Layout.
	float WrapWidth() const;
	float LineHeightOf(int32 from, int32 to, float* ascent) const;
	template <typename Function>
	void WalkChars(int32 from, int32 to, float x, Function function) const;
	float Measure(int32 from, int32 to, float x = 0) const;
	Line LayoutLine(int32 start, int32* next) const;
	// Lays out again after [from, from + removed) became inserted bytes.
	void Relayout(int32 from, int32 removed, int32 inserted);
	void RelayoutAll();
	int32 LineIndex(int32 offset) const;
	int32 LineIndexAtY(float y) const;
	int32 LineEnd(int32 index) const;
	int32 VisibleLineEnd(int32 index) const;
	float TextHeight() const;
	float AlignOffset(const Line& line) const;
	float MaxLineWidth();
	BPoint PointOf(int32 offset, float* height) const;
	int32 OffsetOf(BPoint point) const;

	// Display.
	void InvalidateFrom(float y);
	void InvalidateRange(int32 from, int32 to);
	void InvalidateCaret();
	void UpdateScrollBars();
	void AutoResize();
	void DrawLine(int32 index, BRect update);
	bool ShowsCaret() const;
	bool IsActive() const;
	rgb_color SelectionColor() const;

	// Editing through the view's hooks.
	void Replace(int32 from, int32 to, const char* bytes, int32 length);
	void Type(const char* bytes, int32 length);
	void Backspace();
	void ForwardDelete();
	void MoveCaret(int32 offset, bool extend);
	void VerticalMove(int32 lines, bool extend);
	int32 LineStartOf(int32 offset) const;
	int32 LineEndOf(int32 offset) const;
	void SelectByUnit(int32 anchorFrom, int32 anchorTo, int32 offset);
	std::string SelectedText() const;

	BTextView* view;
	std::string text;
	std::vector<StyleRun> runs;
	std::vector<Line> lines;
	BRect textRect;
	// selStart is at most selEnd, and the two are equal when there is just a caret. The anchor and
	// caret name the ends by role and may be in either order.
	int32 selStart = 0;
	int32 selEnd = 0;
	int32 anchor = 0;
	int32 caret = 0;
	// The horizontal position wanted during a series of vertical moves, in view coordinates. A
	// negative value makes the next such move take it from the caret.
	float desiredX = -1;

	bool editable = true;
	bool selectable = true;
	bool wordWrap = true;
	bool stylable = false;
	bool autoindent = false;
	bool doesUndo = true;
	bool hideTyping = false;
	bool resizable = false;
	BView* resizeView = NULL;
	alignment align = B_ALIGN_LEFT;
	float tabWidth = 28;
	// A limit in bytes, not characters. Type() and Paste() cut their text to it; InsertText() does
	// not look at it.
	int32 maxBytes = INT32_MAX;
	std::set<uint32> disallowed;
	color_space colorSpace = B_CMAP8;
	// Space kept below the last line in scroll ranges and the preferred height. It is stored apart
	// from the text rectangle because those sums follow the text's height, not the rectangle's
	// bottom.
	float insetBottom = 2;

	bool caretShown = true;
	bool windowActive = false;
	bool pulseAdded = false;
	bool tracking = false;
	// Mouse selection goes by characters (1), words (2) or lines (3). unitFrom and unitTo hold the
	// unit first clicked, which stays selected during the whole drag.
	int32 clickUnit = 1;
	int32 unitFrom = 0;
	int32 unitTo = 0;

	// The width of the widest line. When that line may be gone the flag is cleared, and
	// MaxLineWidth() scans the lines only once somebody asks.
	float maxWidth = 0;
	bool maxWidthValid = true;
	UndoRecord undo;
	// Scratch buffer of WalkChars(), kept to avoid allocating on each call. A callback must not
	// measure text itself: that would overwrite the widths still being read.
	mutable std::vector<float> escapements;
};

TextViewData::TextViewData(BTextView* owner, BRect rect, const BFont* font, const rgb_color* color)
    : view(owner), textRect(rect)
{
	// The view's fData is not set until this constructor returns, so nothing here may call back
	// into the view. The first run has to exist before the layout, which needs a font even for
	// empty text.
	StyleRun run;
	run.offset = 0;
	run.font = font != NULL ? *font : *be_plain_font;
	run.color = color != NULL ? *color : ui_color(B_DOCUMENT_TEXT_COLOR);
	runs.push_back(run);
	RelayoutAll();
}

// Steps over whole characters: with a two-byte character at 3, NextChar(3) is 5 and PrevChar(5) is
// 3. At the ends of the text both stay within 0 and Length().
int32 TextViewData::NextChar(int32 offset) const
{
	int32 length = Length();
	if (offset >= length)
		return length;
	offset++;
	while (offset < length && IsContinuation(text[offset]))
		offset++;
	return offset;
}

int32 TextViewData::PrevChar(int32 offset) const
{
	if (offset <= 0)
		return 0;
	offset--;
	while (offset > 0 && IsContinuation(text[offset]))
		offset--;
	return offset;
}

// #pragma mark - styles

int32 TextViewData::RunAt(int32 offset) const
{
	// Finds the first run that starts after offset and steps back one. With runs at 0, 4 and 9,
	// offsets 4 and 8 both give run 1.
	auto it = std::upper_bound(runs.begin(), runs.end(), offset,
	                           [](int32 value, const StyleRun& run) { return value < run.offset; });
	return std::max((int32)(it - runs.begin()) - 1, (int32)0);
}

int32 TextViewData::RunEnd(int32 run) const
{
	return run + 1 < (int32)runs.size() ? runs[run + 1].offset : Length();
}

// Called when the text is already in, so Length() counts the new bytes while the runs still have
// their old offsets. Inserting 3 bytes at 4 with runs at 0 and 4 moves the second run to 7, and
// the new text takes the style before it.
void TextViewData::InsertRuns(int32 offset, int32 length, const text_run_array* given)
{
	// Text inserted inside or at the end of a run takes that run's style.
	int32 run = RunAt(offset > 0 ? offset - 1 : 0);
	for (size_t i = run + 1; i < runs.size(); i++)
		runs[i].offset += length;
	if (!stylable || given == NULL || given->count <= 0)
		return;
	int32 end = offset + length;
	// The style that follows the insertion is saved before the list is rebuilt. It is put back at
	// end; without it the last given run would spread over the old text behind.
	StyleRun after = runs[RunAt(end)];
	std::vector<StyleRun> merged;
	for (const StyleRun& r : runs) {
		if (r.offset < offset)
			merged.push_back(r);
	}
	for (int32 i = 0; i < given->count; i++) {
		// Given offsets count from the start of the inserted text. Runs that would begin at or
		// past its end are dropped, so they cannot restyle existing text.
		int32 at = offset + std::max(given->runs[i].offset, (int32)0);
		if (at >= end)
			break;
		merged.push_back(StyleRun{at, given->runs[i].font, given->runs[i].color});
	}
	if (end < Length()) {
		after.offset = end;
		merged.push_back(after);
	}
	for (const StyleRun& r : runs) {
		if (r.offset > end)
			merged.push_back(r);
	}
	runs.swap(merged);
	MergeRuns();
}

// Expects the text to be shortened already, since MergeRuns() reads the new length. Deleting 2 to
// 5 with runs at 0, 3 and 8 gives runs at 0, 2 and 5: the run at 3 still styles what followed the
// gap.
void TextViewData::DeleteRuns(int32 from, int32 to)
{
	int32 length = to - from;
	std::vector<StyleRun> kept;
	for (size_t i = 0; i < runs.size(); i++) {
		StyleRun r = runs[i];
		if (r.offset > from && r.offset < to) {
			// A run starting inside the deleted range starts at its end now.
			bool nextInside = i + 1 < runs.size() && runs[i + 1].offset <= to;
			// The next run starts no later than the end of the gap, so this one styled nothing but
			// deleted bytes.
			if (nextInside)
				continue;
			r.offset = from;
		} else if (r.offset >= to) {
			r.offset -= length;
		}
		// Two runs can land on one offset, and the later one styles the text that remains. With
		// runs at 2 and 5, deleting 2 to 5 moves the second to 2, where it replaces the first.
		if (!kept.empty() && kept.back().offset == r.offset)
			kept.back() = r;
		else
			kept.push_back(r);
	}
	if (kept.empty() || kept[0].offset != 0) {
		StyleRun first = runs[0];
		first.offset = 0;
		kept.insert(kept.begin(), first);
	}
	runs.swap(kept);
	MergeRuns();
}

void TextViewData::SetStyle(int32 from, int32 to, const BFont* font, uint32 mode,
                            const rgb_color* color)
{
	// A view that is not stylable has one style, so the range is ignored and a single run is left.
	// In an empty stylable view the style is changed as well, and text typed next takes it.
	// Callers must lay out again, because a font changes widths and heights.
	if (!stylable) {
		from = 0;
		to = INT32_MAX;
	}
	from = Clamp(from);
	to = std::min(to, Length());
	if (!stylable || Length() == 0) {
		for (StyleRun& r : runs) {
			ApplyFont(&r.font, font, mode);
			if (color != NULL)
				r.color = *color;
		}
		if (!stylable)
			runs.resize(1);
		return;
	}
	if (from >= to)
		return;
	// Split the runs at both ends, then restyle the runs in between.
	for (int32 edge : {from, to}) {
		if (edge >= Length())
			continue;
		// With a single run at 0 and a range from 3 to 6, copies are added at 3 and 6. The run at
		// 3 can then change while the one at 6 keeps the old style. An edge at the end of the text
		// needs no split.
		int32 run = RunAt(edge);
		if (runs[run].offset != edge) {
			StyleRun copy = runs[run];
			copy.offset = edge;
			runs.insert(runs.begin() + run + 1, copy);
		}
	}
	for (StyleRun& r : runs) {
		if (r.offset >= from && r.offset < to) {
			ApplyFont(&r.font, font, mode);
			if (color != NULL)
				r.color = *color;
		}
	}
	MergeRuns();
}

// Restores the rules of the run list after an edit: neighbours with the same font and colour
// become one run, at least one run remains, and the first starts at 0.
void TextViewData::MergeRuns()
{
	std::vector<StyleRun> merged;
	for (const StyleRun& r : runs) {
		// Runs that start at the end style nothing.
		if (!merged.empty() && r.offset >= Length())
			continue;
		if (!merged.empty() && merged.back().font == r.font && merged.back().color == r.color)
			continue;
		merged.push_back(r);
	}
	if (merged.empty())
		merged.push_back(runs[0]);
	merged[0].offset = 0;
	runs.swap(merged);
}

// #pragma mark - layout

float TextViewData::WrapWidth() const
{
	float width = textRect.Width();
	return width >= 1 ? width : 1;
}

// Ascent and the rest of the height are maximised separately, so that mixed fonts share one
// baseline: ascents 9.2 and 14.5 with rests 3.1 and 4.2 give 15 + 5 = 20. The run at from counts
// even past the end of the text, which gives an empty last line its height.
float TextViewData::LineHeightOf(int32 from, int32 to, float* ascent) const
{
	float maxAscent = 0, maxRest = 0;
	int32 run = RunAt(from);
	do {
		font_height fh;
		runs[run].font.GetHeight(&fh);
		maxAscent = std::max(maxAscent, ceilf(fh.ascent));
		maxRest = std::max(maxRest, ceilf(fh.descent + fh.leading));
		run++;
	} while (run < (int32)runs.size() && runs[run].offset < to);
	if (ascent != NULL)
		*ascent = maxAscent;
	return maxAscent + maxRest;
}

// Calls function(offset, bytes, width) for each character of [from, to)
// starting at x; stops when it returns false.
template <typename Function>
void TextViewData::WalkChars(int32 from, int32 to, float x, Function function) const
{
	// Layout, hit testing and drawing get their widths here, so they agree with each other. x is
	// the distance from the start of the line and decides how wide a tab is; a caller that begins
	// inside a line must pass the distance already covered.
	int32 offset = from;
	int32 run = RunAt(from);
	while (offset < to) {
		int32 runEnd = std::min(RunEnd(run), to);
		const BFont& font = runs[run].font;
		float size = font.Size();
		// Measure in chunks so that a long paragraph is not measured at once.
		while (offset < runEnd) {
			int32 chunkEnd = std::min(runEnd, offset + 256);
			// The chunk size is in bytes, so the end is moved on to the next character start.
			// GetEscapements() takes a count of characters and has to find them whole.
			while (chunkEnd < runEnd && IsContinuation(text[chunkEnd]))
				chunkEnd++;
			int32 chars = 0;
			for (int32 i = offset; i < chunkEnd; i++) {
				if (!IsContinuation(text[i]))
					chars++;
			}
			escapements.resize(chars);
			if (hideTyping) {
				float star = font.StringWidth("*");
				// Escapements are relative to the font size and are multiplied by it below, so the
				// star's width in pixels is divided by the size first.
				for (int32 i = 0; i < chars; i++)
					escapements[i] = star / (size > 0 ? size : 1);
			} else {
				font.GetEscapements(text.data() + offset, chars, escapements.data());
			}
			int32 c = 0;
			while (offset < chunkEnd) {
				int32 next = offset + 1;
				while (next < chunkEnd && IsContinuation(text[next]))
					next++;
				float width;
				uchar byte = text[offset];
				// A tab reaches to the next multiple of tabWidth. With a tabWidth of 28, x = 30
				// gives 28 - 2 = 26 and ends at 56; at exactly 28 the tab is a full 28 wide, never
				// 0.
				if (byte == '\t' && !hideTyping)
					width = tabWidth - fmodf(x, tabWidth);
				else if (byte == '\n')
					width = 0;
				else
					width = escapements[c] * size;
				if (!function(offset, next - offset, width))
					return;
				x += width;
				offset = next;
				c++;
			}
		}
		run++;
	}
}

// Tabs depend on x, so the width of a piece that contains one is right only if x is its distance
// from the start of the line.
float TextViewData::Measure(int32 from, int32 to, float x) const
{
	float width = 0;
	WalkChars(from, to, x, [&](int32, int32, float w) {
		width += w;
		return true;
	});
	return width;
}

// Lays out one line and reports in next where the following one begins. The newline belongs to the
// line it ends. As long as start is before the end of the text, next is greater than start, and
// the layout loops need that to finish.
Line TextViewData::LayoutLine(int32 start, int32* next) const
{
	int32 length = Length();
	const char* newline = (const char*)memchr(text.data() + start, '\n', length - start);
	int32 paragraphEnd = newline != NULL ? (int32)(newline - text.data()) : length;
	int32 end = newline != NULL ? paragraphEnd + 1 : length;
	float width = 0;

	if (!wordWrap) {
		width = Measure(start, paragraphEnd);
	} else {
		float wrap = WrapWidth();
		float x = 0;
		int32 lastBreak = -1;
		float widthAtBreak = 0;
		int32 breakAt = -1;
		WalkChars(start, paragraphEnd, 0, [&](int32 offset, int32 bytes, float w) {
			uchar c = text[offset];
			// Spaces may hang over the edge, so no line wraps because of one. With a wrap width of
			// 50 and characters 10 wide, "abc defgh" is full after the d; the line then ends at 4,
			// behind the space, with width 30. A word with no break before it is cut where it
			// stops fitting, but offset > start leaves at least one character on the line.
			if (x + w > wrap && offset > start && c != ' ') {
				if (lastBreak > start) {
					breakAt = lastBreak;
					width = widthAtBreak;
				} else {
					breakAt = offset;
					width = x;
				}
				return false;
			}
			x += w;
			if (c == ' ' || c == '\t' || c == '-') {
				lastBreak = offset + bytes;
				// A hyphen stays visible at the end of the line and counts in its width. A space
				// or tab does not, so it cannot shift centred or right-aligned text.
				widthAtBreak = c == '-' ? x : x - w;
			}
			return true;
		});
		if (breakAt >= 0)
			end = breakAt;
		else
			width = x;
	}
	Line line;
	line.offset = start;
	line.y = 0;
	line.width = width;
	line.height = LineHeightOf(start, std::max(end, start + 1), &line.ascent);
	*next = end;
	return line;
}

// Expects the text and runs to be changed already, while lines still describes the old text. It
// lays out from the change, or one line earlier when wrapping, until a new line start meets an old
// one behind the change. The remaining old lines are then moved, not measured again, so typing in
// a long text stays cheap.
void TextViewData::Relayout(int32 from, int32 removed, int32 inserted)
{
	int32 length = Length();
	int32 delta = inserted - removed;
	int32 changeEnd = from + inserted;
	int32 first = LineIndex(std::min(from, (int32)lines.back().offset));
	// Before the edit the same bytes were laid out; a wrapped line may take
	// words back from the next one, so start one line earlier.
	if (wordWrap && first > 0)
		first--;

	// Only the lines from the first changed one on are laid out again.
	std::vector<Line> old(lines.begin() + first, lines.end());
	lines.resize(first);
	int32 pos = old[0].offset;
	float y = old[0].y;
	size_t k = 1;
	bool removedWidest = false;
	// Translates an old line start into the new text. With bytes 3 to 5 removed and none inserted,
	// 2 stays 2, 8 becomes 6, and 4 lay inside the gap and gives -1, which matches no position.
	auto mapped = [&](int32 s) -> int32 {
		if (s < from)
			return s;
		if (s >= from + removed)
			return s + delta;
		return -1;
	};
	// If the widest line is among those taken out, the maximum may have dropped. It still holds if
	// an equally wide line is kept below, or is raised if a wider one appears; otherwise
	// MaxLineWidth() has to scan.
	for (const Line& line : old) {
		if (line.width >= maxWidth)
			removedWidest = true;
	}

	while (true) {
		if (pos >= length) {
			// Empty text and text that ends in a newline get one more, empty line, so that the
			// caret has a place there. It also means that lines always has an entry, which code
			// that uses its first or last element relies on.
			if (length == 0 || text[length - 1] == '\n') {
				Line line{length, y, 0, 0, 0};
				line.height = LineHeightOf(length, length + 1, &line.ascent);
				lines.push_back(line);
			}
			break;
		}
		if (pos >= changeEnd) {
			while (k < old.size() && (mapped(old[k].offset) < pos))
				k++;
			// From here on the old layout is valid again. With unwrapped lines at 0, 3 and 6 and
			// one byte inserted at 1, the first line now ends at 4, which is the old start 3 plus
			// 1; the other two lines are kept as 4 and 7.
			if (k < old.size() && mapped(old[k].offset) == pos) {
				float shift = y - old[k].y;
				for (size_t i = k; i < old.size(); i++) {
					Line line = old[i];
					line.offset += delta;
					line.y += shift;
					lines.push_back(line);
					if (line.width >= maxWidth)
						removedWidest = false;
				}
				break;
			}
		}
		int32 next;
		Line line = LayoutLine(pos, &next);
		line.y = y;
		y += line.height;
		lines.push_back(line);
		if (line.width > maxWidth) {
			maxWidth = line.width;
			removedWidest = false;
		}
		pos = next;
	}
	if (removedWidest)
		maxWidthValid = false;
}

// For changes that touch each line, such as fonts, wrapping, tab width or the text rectangle.
// Edits use Relayout(), and both must produce the same lines for the same text.
void TextViewData::RelayoutAll()
{
	maxWidth = 0;
	maxWidthValid = true;
	lines.clear();
	int32 length = Length();
	int32 pos = 0;
	float y = 0;
	while (pos < length) {
		int32 next;
		Line line = LayoutLine(pos, &next);
		line.y = y;
		y += line.height;
		maxWidth = std::max(maxWidth, line.width);
		lines.push_back(line);
		pos = next;
	}
	if (length == 0 || text[length - 1] == '\n') {
		Line line{length, y, 0, 0, 0};
		line.height = LineHeightOf(length, length + 1, &line.ascent);
		lines.push_back(line);
	}
}

int32 TextViewData::LineIndex(int32 offset) const
{
	auto it = std::upper_bound(lines.begin(), lines.end(), offset,
	                           [](int32 value, const Line& line) { return value < line.offset; });
	return std::max((int32)(it - lines.begin()) - 1, (int32)0);
}

int32 TextViewData::LineIndexAtY(float y) const
{
	// Positions above the text give the first line and those below it the last; callers that need
	// to tell the difference check before.
	auto it = std::upper_bound(lines.begin(), lines.end(), y,
	                           [](float value, const Line& line) { return value < line.y; });
	return std::max((int32)(it - lines.begin()) - 1, (int32)0);
}

int32 TextViewData::LineEnd(int32 index) const
{
	return index + 1 < (int32)lines.size() ? lines[index + 1].offset : Length();
}

// The end of a line without its line break (where the caret can go).
int32 TextViewData::VisibleLineEnd(int32 index) const
{
	int32 end = LineEnd(index);
	if (end > lines[index].offset && text[end - 1] == '\n')
		end--;
	return end;
}

float TextViewData::TextHeight() const
{
	const Line& last = lines.back();
	return last.y + last.height;
}

// The offset is worked out on each use and not stored in the line, which is why SetAlignment()
// needs a redraw but no new layout.
float TextViewData::AlignOffset(const Line& line) const
{
	if (align == B_ALIGN_CENTER)
		return floorf((textRect.Width() - line.width) / 2);
	if (align == B_ALIGN_RIGHT)
		return floorf(textRect.Width() - line.width);
	return 0;
}

float TextViewData::MaxLineWidth()
{
	if (!maxWidthValid) {
		maxWidth = 0;
		for (const Line& line : lines)
			maxWidth = std::max(maxWidth, line.width);
		maxWidthValid = true;
	}
	return maxWidth;
}

// Gives the top left corner of the character at offset, in view coordinates. At a wrap point that
// is the start of the later line, as LineIndex() decides.
BPoint TextViewData::PointOf(int32 offset, float* height) const
{
	offset = Clamp(offset);
	int32 index = LineIndex(offset);
	const Line& line = lines[index];
	if (height != NULL)
		*height = line.height;
	float x = textRect.left + AlignOffset(line) + Measure(line.offset, offset);
	return BPoint(x, textRect.top + line.y);
}

int32 TextViewData::OffsetOf(BPoint point) const
{
	// Points above the text give 0 and points below it the length. Along a line the nearer side of
	// a character wins: with characters 10 wide, x = 14 gives offset 1 and x = 16 gives 2.
	float y = point.y - textRect.top;
	if (y < 0)
		return 0;
	if (y >= TextHeight())
		return Length();
	int32 index = LineIndexAtY(y);
	const Line& line = lines[index];
	float x = point.x - textRect.left - AlignOffset(line);
	int32 end = VisibleLineEnd(index);
	// A wrapped line that ends in a space keeps the caret before it.
	if (index + 1 < (int32)lines.size() && end == LineEnd(index) && end > line.offset &&
	    text[end - 1] == ' ')
		end--;
	int32 result = end;
	float at = 0;
	WalkChars(line.offset, end, 0, [&](int32 offset, int32, float w) {
		if (x < at + w / 2) {
			result = offset;
			return false;
		}
		at += w;
		return true;
	});
	return result;
}

// #pragma mark - display

void TextViewData::InvalidateFrom(float y)
{
	BRect bounds = view->Bounds();
	bounds.top = std::max(bounds.top, textRect.top + y);
	if (bounds.IsValid())
		view->Invalidate(bounds);
}

void TextViewData::InvalidateRange(int32 from, int32 to)
{
	if (from > to)
		std::swap(from, to);
	int32 first = LineIndex(Clamp(from));
	int32 last = LineIndex(Clamp(to));
	BRect bounds = view->Bounds();
	BRect dirty(bounds.left, textRect.top + lines[first].y, bounds.right,
	            textRect.top + lines[last].y + lines[last].height);
	view->Invalidate(dirty & bounds);
}

void TextViewData::InvalidateCaret()
{
	float height;
	BPoint at = PointOf(caret, &height);
	view->Invalidate(BRect(at.x - 1, at.y, at.x + 1, at.y + height));
}

bool TextViewData::IsActive() const
{
	BWindow* window = view->Window();
	return window != NULL && view->IsFocus() && window->IsActive();
}

bool TextViewData::ShowsCaret() const
{
	return editable && selStart == selEnd && IsActive() && caretShown;
}

rgb_color TextViewData::SelectionColor() const
{
	rgb_color background = view->ViewColor();
	if (IsActive())
		return look::Mix(ui_color(B_CONTROL_HIGHLIGHT_COLOR), background, 0.55f);
	return tint_color(background, B_DARKEN_1_TINT);
}

void TextViewData::UpdateScrollBars()
{
	BRect bounds = view->Bounds();
	if (BScrollBar* bar = view->ScrollBar(B_VERTICAL)) {
		// A document 400 high with 100 visible gets a range of 0 to 300 and a proportion of 0.25.
		// A page step leaves one line of overlap, and the range is 0 when everything fits.
		float document = textRect.top + TextHeight() + insetBottom;
		float visible = bounds.Height() + 1;
		bar->SetRange(0, std::max(0.0f, document - visible));
		bar->SetProportion(document > 0 ? std::min(1.0f, visible / document) : 1.0f);
		float line = lines[0].height > 0 ? lines[0].height : 12;
		bar->SetSteps(line, std::max(line, visible - line));
	}
	if (BScrollBar* bar = view->ScrollBar(B_HORIZONTAL)) {
		float document = textRect.left + MaxLineWidth() + 4;
		float visible = bounds.Width() + 1;
		bar->SetRange(0, std::max(0.0f, document - visible));
		bar->SetProportion(document > 0 ? std::min(1.0f, visible / document) : 1.0f);
		bar->SetSteps(10, std::max(10.0f, visible - 10));
	}
}

// A resizable view is as wide as its widest line (and its container grows with it).
void TextViewData::AutoResize()
{
	if (!resizable)
		return;
	float textWidth = std::max(MaxLineWidth(), 1.0f);
	// MakeResizable() turns wrapping off, so moving the right edge changes no line break and needs
	// no new layout.
	textRect.right = textRect.left + textWidth + 1;
	BRect bounds = view->Bounds();
	float wanted = ceilf(textRect.right + std::max(textRect.left, 2.0f));
	float delta = wanted - bounds.Width();
	if (delta == 0)
		return;
	view->ResizeBy(delta, 0);
	if (resizeView != NULL)
		resizeView->ResizeBy(delta, 0);
	if (view->Window() != NULL)
		view->Invalidate();
}

void TextViewData::DrawLine(int32 index, BRect update)
{
	const Line& line = lines[index];
	float top = textRect.top + line.y;
	float left = textRect.left + AlignOffset(line);
	int32 end = LineEnd(index);
	int32 visibleEnd = VisibleLineEnd(index);

	if (selStart != selEnd && selStart < std::max(end, line.offset + 1) && selEnd > line.offset) {
		int32 from = std::max(selStart, line.offset);
		int32 to = std::min(selEnd, visibleEnd);
		// Measured from the start of the line and not from the selection, because the width of a
		// tab depends on what comes before it.
		float x1 = left + Measure(line.offset, from);
		float x2 = left + Measure(line.offset, to);
		// A selected line break reaches to the right edge.
		if (selEnd > visibleEnd && end > visibleEnd)
			x2 = std::max(x2 + 4, view->Bounds().right);
		view->SetHighColor(SelectionColor());
		view->FillRect(BRect(x1, top, std::max(x1, x2 - 1), top + line.height - 1));
	}

	float baseline = top + line.ascent;
	float x = left;
	int32 offset = line.offset;
	// The line is drawn in pieces that end at a run's end or at a tab. x - left tells Measure()
	// how far into the line a piece starts, so tabs meet the same stops as in the layout. Pieces
	// left of the update area are measured but not drawn, and the first one past its right edge
	// ends the work.
	while (offset < visibleEnd) {
		int32 run = RunAt(offset);
		int32 runEnd = std::min(RunEnd(run), visibleEnd);
		view->SetFont(&runs[run].font);
		view->SetHighColor(runs[run].color);
		// Draw up to each tab, then skip the tab's width.
		while (offset < runEnd) {
			const char* start = text.data() + offset;
			const char* tab = (const char*)memchr(start, '\t', runEnd - offset);
			int32 pieceEnd = tab != NULL ? (int32)(tab - text.data()) : runEnd;
			if (pieceEnd > offset && x <= update.right) {
				float width = Measure(offset, pieceEnd, x - left);
				if (x + width >= update.left) {
					if (hideTyping) {
						int32 chars = 0;
						for (int32 i = offset; i < pieceEnd; i++)
							chars += IsContinuation(text[i]) ? 0 : 1;
						std::string stars(chars, '*');
						view->DrawString(stars.c_str(), chars, BPoint(x, baseline));
					} else {
						view->DrawString(start, pieceEnd - offset, BPoint(x, baseline));
					}
				}
				x += width;
			} else if (pieceEnd > offset) {
				return;
			}
			offset = pieceEnd;
			if (tab != NULL && offset < runEnd) {
				x += Measure(offset, offset + 1, x - left);
				offset++;
			}
		}
	}
}

// #pragma mark - editing

std::string TextViewData::SelectedText() const
{
	return text.substr(selStart, selEnd - selStart);
}

// Goes through the virtual primitives, so a subclass sees both halves. Deleting comes first and
// leaves from valid as the place to insert. No undo is recorded here; that is up to the caller.
void TextViewData::Replace(int32 from, int32 to, const char* bytes, int32 length)
{
	if (to > from)
		view->DeleteText(from, to);
	if (length > 0)
		view->InsertText(bytes, length, from, NULL);
}

void TextViewData::Type(const char* bytes, int32 length)
{
	// The selection counts as free room because it is about to be replaced: a limit of 10 with 9
	// bytes, 3 of them selected, leaves room for 4.
	int32 room = maxBytes - (Length() - (selEnd - selStart));
	if (room <= 0) {
		beep();
		return;
	}
	if (length > room) {
		length = room;
		// bytes[length] is the first byte left out. If it continues a character, the cut moves
		// back to where that character starts, so no partial character is inserted.
		while (length > 0 && IsContinuation(bytes[length]))
			length--;
	}
	if (length <= 0)
		return;
	int32 from = selStart;
	if (doesUndo) {
		// Typing joins the open record only when the caret is right behind the text recorded so
		// far. After "ab" at 4, a "c" typed at 6 fits, since 4 + 2 = 6, and one undo takes back
		// all three.
		bool continues = undo.kind == B_UNDO_TYPING && undo.open && selStart == selEnd &&
		                 from == undo.offset + (int32)undo.inserted.size();
		if (!continues) {
			undo = UndoRecord();
			undo.kind = B_UNDO_TYPING;
			undo.offset = from;
			undo.removed = SelectedText();
		}
		undo.inserted.append(bytes, length);
	}
	undo.open = doesUndo;
	Replace(selStart, selEnd, bytes, length);
	// Set directly and not through Select(), which would close the record and make each key an
	// undo step of its own.
	selStart = selEnd = caret = anchor = from + length;
}

void TextViewData::Backspace()
{
	if (selStart != selEnd) {
		int32 from = selStart;
		if (doesUndo) {
			undo = UndoRecord();
			undo.kind = B_UNDO_TYPING;
			undo.offset = from;
			undo.removed = SelectedText();
		}
		undo.open = doesUndo;
		Replace(selStart, selEnd, NULL, 0);
		selStart = selEnd = caret = anchor = from;
		return;
	}
	if (selStart == 0)
		return;
	int32 from = PrevChar(selStart);
	std::string gone = text.substr(from, selStart - from);
	if (doesUndo) {
		bool continues = undo.kind == B_UNDO_TYPING && undo.open &&
		                 selStart == undo.offset + (int32)undo.inserted.size();
		// Deleting text that was just typed shortens inserted; once that is used up, removed grows
		// to the left. With "abc" and an "x" typed at 3, the first Backspace empties inserted and
		// the second leaves offset 2 and removed "c".
		if (continues && !undo.inserted.empty()) {
			undo.inserted.erase(undo.inserted.size() - gone.size());
		} else if (continues) {
			undo.removed.insert(0, gone);
			undo.offset = from;
		} else {
			undo = UndoRecord();
			undo.kind = B_UNDO_TYPING;
			undo.offset = from;
			undo.removed = gone;
		}
	}
	undo.open = doesUndo;
	Replace(from, selStart, NULL, 0);
	selStart = selEnd = caret = anchor = from;
}

void TextViewData::ForwardDelete()
{
	if (selStart != selEnd) {
		Backspace();
		return;
	}
	if (selStart >= Length())
		return;
	int32 to = NextChar(selStart);
	std::string gone = text.substr(selStart, to - selStart);
	if (doesUndo) {
		bool continues = undo.kind == B_UNDO_TYPING && undo.open &&
		                 selStart == undo.offset + (int32)undo.inserted.size();
		// The character deleted lay right behind the recorded place, so it is added to the end of
		// removed and the offset stays.
		if (continues) {
			undo.removed.append(gone);
		} else {
			undo = UndoRecord();
			undo.kind = B_UNDO_TYPING;
			undo.offset = selStart;
			undo.removed = gone;
		}
	}
	undo.open = doesUndo;
	int32 at = selStart;
	Replace(selStart, to, NULL, 0);
	selStart = selEnd = caret = anchor = at;
}

void TextViewData::MoveCaret(int32 offset, bool extend)
{
	offset = Clamp(offset);
	// In a view that is not selectable, extending is ignored and just the caret moves.
	if (extend && selectable) {
		caret = offset;
		view->Select(std::min(anchor, caret), std::max(anchor, caret));
		caret = offset;
	} else {
		view->Select(offset, offset);
	}
	view->ScrollToOffset(caret);
}

void TextViewData::VerticalMove(int32 count, bool extend)
{
	float height;
	BPoint at = PointOf(caret, &height);
	// The first move of a series fixes the wanted position, so that passing through a short line
	// does not pull the caret left for good. KeyDown() and MouseDown() reset it. Moving past the
	// first or last line goes to the start or end of the text.
	if (desiredX < 0)
		desiredX = at.x;
	int32 index = LineIndex(caret) + count;
	int32 target;
	if (index < 0)
		target = 0;
	else if (index >= (int32)lines.size())
		target = Length();
	else
		target = OffsetOf(BPoint(desiredX, textRect.top + lines[index].y + 1));
	float keep = desiredX;
	MoveCaret(target, extend);
	desiredX = keep;
}

int32 TextViewData::LineStartOf(int32 offset) const
{
	return lines[LineIndex(offset)].offset;
}

int32 TextViewData::LineEndOf(int32 offset) const
{
	int32 index = LineIndex(offset);
	int32 end = VisibleLineEnd(index);
	// On a line wrapped after a space, the offset behind the space already belongs to the next
	// line. Stopping before the space keeps the caret on this one.
	if (index + 1 < (int32)lines.size() && end == LineEnd(index) && end > lines[index].offset &&
	    text[end - 1] == ' ')
		end--;
	return end;
}

// Extends the unit first clicked to the one under the pointer, in either direction. With the word
// at 4 to 7 clicked, reaching a word at 10 to 13 selects 4 to 13, and one at 0 to 3 selects 0 to
// 7.
void TextViewData::SelectByUnit(int32 fromA, int32 toA, int32 offset)
{
	int32 from, to;
	if (clickUnit == 2) {
		view->FindWord(offset, &from, &to);
	} else if (clickUnit >= 3) {
		int32 index = LineIndex(offset);
		from = lines[index].offset;
		to = LineEnd(index);
	} else {
		from = to = offset;
	}
	view->Select(std::min(fromA, from), std::max(toA, to));
}

} // namespace kit

using kit::TextViewData;

// #pragma mark - BTextView

BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                     uint32 flags)
    : BTextView(frame, name, textRect, NULL, NULL, resizingMode, flags)
{
}

// B_FRAME_EVENTS is forced on because FrameResized() keeps the scroll bars in step with the size.
BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
                     const rgb_color* initialColor, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags | B_FRAME_EVENTS),
      fData(new TextViewData(this, textRect, initialFont, initialColor))
{
	SetViewColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
	BView::SetFont(&fData->runs[0].font);
}

BTextView::~BTextView()
{
	delete fData;
}

void BTextView::AttachedToWindow()
{
	SetLowColor(ViewColor());
	fData->UpdateScrollBars();
}

void BTextView::DetachedFromWindow() {}

void BTextView::Draw(BRect updateRect)
{
	// The window has filled the area with the view colour; subclasses may have
	// drawn a background of their own before calling this.
	TextViewData* d = fData;
	PushState();
	// Starts at the line at the top of the update area, found by binary search, and stops at the
	// first one below it, so the cost depends on what is redrawn and not on the length of the
	// text.
	float from = updateRect.top - d->textRect.top;
	int32 index = d->LineIndexAtY(std::max(from, 0.0f));
	for (; index < (int32)d->lines.size(); index++) {
		if (d->textRect.top + d->lines[index].y > updateRect.bottom)
			break;
		d->DrawLine(index, updateRect);
	}
	PopState();
	if (d->ShowsCaret()) {
		float height;
		BPoint at = d->PointOf(d->caret, &height);
		// The caret takes the colour of the character before it, whose style text typed there
		// would get.
		SetHighColor(d->runs[d->RunAt(std::max(d->caret - 1, (int32)0))].color);
		StrokeLine(at, BPoint(at.x, at.y + height - 1));
	}
}

void BTextView::MouseDown(BPoint where)
{
	TextViewData* d = fData;
	if (!d->selectable) {
		// A view that can be edited but not selected still takes the focus on a click, but the
		// caret does not move.
		if (d->editable)
			MakeFocus(true);
		return;
	}
	MakeFocus(true);
	BMessage* message = Window() != NULL ? Window()->CurrentMessage() : NULL;
	int32 clicks = 1, modifiers = 0;
	if (message != NULL) {
		message->FindInt32("clicks", &clicks);
		message->FindInt32("modifiers", &modifiers);
	}
	int32 offset = d->OffsetOf(where);
	d->clickUnit = std::min(std::max(clicks, (int32)1), (int32)3);
	d->desiredX = -1;
	if ((modifiers & B_SHIFT_KEY) != 0 && d->clickUnit == 1) {
		// Select() puts the anchor at the lower end and the caret at the upper, so both are set
		// again. With the anchor at 8, a Shift click at 3 selects 3 to 8 and keeps 8 as the fixed
		// end.
		int32 keep = d->anchor;
		Select(std::min(keep, offset), std::max(keep, offset));
		d->anchor = keep;
		d->caret = offset;
		d->unitFrom = d->unitTo = keep;
	} else {
		d->unitFrom = d->unitTo = offset;
		if (d->clickUnit == 2)
			FindWord(offset, &d->unitFrom, &d->unitTo);
		else if (d->clickUnit == 3) {
			int32 line = d->LineIndex(offset);
			d->unitFrom = d->lines[line].offset;
			d->unitTo = d->LineEnd(line);
		}
		Select(d->unitFrom, d->unitTo);
		d->anchor = d->unitFrom;
		d->caret = d->unitTo;
	}
	d->tracking = true;
	// Pointer events are wanted from outside the view too while the button is down, so that a drag
	// can go on past the edge and scroll the text.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}

void BTextView::MouseUp(BPoint where)
{
	fData->tracking = false;
}

void BTextView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	TextViewData* d = fData;
	if (!d->tracking) {
		if (d->selectable || d->editable) {
			if (transit == B_ENTERED_VIEW || transit == B_INSIDE_VIEW)
				SetViewCursor(B_CURSOR_I_BEAM);
			else if (transit == B_EXITED_VIEW)
				SetViewCursor(B_CURSOR_SYSTEM_DEFAULT);
		}
		return;
	}
	uint32 buttons = 0;
	if (Window() != NULL && Window()->CurrentMessage() != NULL)
		Window()->CurrentMessage()->FindInt32("buttons", (int32*)&buttons);
	// A move with no button down ends the drag, even if no MouseUp() came.
	if (buttons == 0) {
		d->tracking = false;
		return;
	}
	int32 offset = d->OffsetOf(where);
	int32 from = d->unitFrom, to = d->unitTo;
	d->SelectByUnit(from, to, offset);
	// The fixed end is the side of the first unit that faces away from the pointer, so that a
	// later Shift click extends from there.
	d->anchor = offset < from ? to : from;
	d->caret = offset;
	ScrollToOffset(offset);
}

void BTextView::WindowActivated(bool active)
{
	// A repeated report of the same state does not restart the blinking.
	if (active == fData->windowActive)
		return;
	fData->windowActive = active;
	fData->caretShown = true;
	// The selection's colour and the caret both depend on the window being active, so whichever is
	// present has to be redrawn.
	if (fData->selStart != fData->selEnd)
		fData->InvalidateRange(fData->selStart, fData->selEnd);
	else
		fData->InvalidateCaret();
}

// Works in stages: command shortcuts first, then movement keys, which also serve views that cannot
// be edited, then editing keys, and last plain characters. Keys that no stage uses go on to BView.
void BTextView::KeyDown(const char* bytes, int32 numBytes)
{
	TextViewData* d = fData;
	if (numBytes <= 0)
		return;
	int32 modifiers = 0;
	if (Window() != NULL && Window()->CurrentMessage() != NULL)
		Window()->CurrentMessage()->FindInt32("modifiers", &modifiers);
	bool shift = (modifiers & B_SHIFT_KEY) != 0;
	bool word = (modifiers & (B_CONTROL_KEY | B_OPTION_KEY)) != 0;
	bool command = (modifiers & B_COMMAND_KEY) != 0;
	uchar key = bytes[0];

	if (command && numBytes == 1) {
		switch (key) {
			case 'z':
			case 'Z':
				if (d->editable)
					Undo(be_clipboard);
				return;
			case 'x':
			case 'X':
				Cut(be_clipboard);
				return;
			case 'c':
			case 'C':
				Copy(be_clipboard);
				return;
			case 'v':
			case 'V':
				Paste(be_clipboard);
				return;
			case 'a':
			case 'A':
				SelectAll();
				return;
			default:
				break;
		}
	}

	// Any key other than a vertical move ends the series, and the next one starts from the caret's
	// real position.
	if (key != B_UP_ARROW && key != B_DOWN_ARROW && key != B_PAGE_UP && key != B_PAGE_DOWN)
		d->desiredX = -1;
	d->caretShown = true;

	switch (key) {
		case B_LEFT_ARROW: {
			int32 target;
			if (!shift && d->selStart != d->selEnd)
				target = d->selStart;
			else if (word) {
				target = d->caret;
				// Skips the white space before the caret and then goes to the start of the word:
				// in "foo  bar" with the caret at 5, target drops to 3 and then to 0.
				while (target > 0 && kit::ClassOf(d->text[target - 1]) == kit::kSpace)
					target--;
				int32 from, to;
				FindWord(std::max(target - 1, (int32)0), &from, &to);
				target = std::min(from, target);
			} else {
				target = d->PrevChar(d->caret);
			}
			d->MoveCaret(target, shift);
			return;
		}
		case B_RIGHT_ARROW: {
			int32 target;
			if (!shift && d->selStart != d->selEnd)
				target = d->selEnd;
			else if (word) {
				int32 from, to;
				FindWord(d->caret, &from, &to);
				// FindWord() returns an empty range on a newline, so NextChar() makes sure that
				// the caret moves on.
				target = std::max(to, d->NextChar(d->caret));
			} else {
				target = d->NextChar(d->caret);
			}
			d->MoveCaret(target, shift);
			return;
		}
		case B_UP_ARROW:
			d->VerticalMove(-1, shift);
			return;
		case B_DOWN_ARROW:
			d->VerticalMove(1, shift);
			return;
		case B_HOME:
			d->MoveCaret(command ? 0 : d->LineStartOf(d->caret), shift);
			return;
		case B_END:
			d->MoveCaret(command ? d->Length() : d->LineEndOf(d->caret), shift);
			return;
		case B_PAGE_UP:
		case B_PAGE_DOWN: {
			float lineHeight = d->lines[0].height > 0 ? d->lines[0].height : 12;
			int32 count = std::max((int32)1, (int32)((Bounds().Height() + 1) / lineHeight) - 1);
			float dy = count * lineHeight * (key == B_PAGE_UP ? -1 : 1);
			BRect bounds = Bounds();
			float maxTop = std::max(0.0f, d->textRect.top + d->TextHeight() + d->insetBottom -
			                                  bounds.Height() - 1);
			float top = std::max(0.0f, std::min(bounds.top + dy, maxTop));
			if (top != bounds.top)
				ScrollTo(BPoint(bounds.left, top));
			d->VerticalMove(key == B_PAGE_UP ? -count : count, shift);
			return;
		}
		default:
			break;
	}

	if (!d->editable) {
		BView::KeyDown(bytes, numBytes);
		return;
	}

	switch (key) {
		case B_BACKSPACE:
			d->Backspace();
			ScrollToOffset(d->caret);
			return;
		case B_DELETE:
			d->ForwardDelete();
			ScrollToOffset(d->caret);
			return;
		case B_ENTER: {
			std::string line = "\n";
			if (d->autoindent) {
				// Copies the spaces and tabs at the start of the line, but only those before the
				// caret. Newline and indentation are typed in one go, so they are undone together.
				int32 start = d->LineStartOf(d->selStart);
				while (start < d->selStart && (d->text[start] == ' ' || d->text[start] == '\t'))
					line += d->text[start++];
			}
			d->Type(line.data(), (int32)line.size());
			ScrollToOffset(d->caret);
			return;
		}
		case B_TAB:
			if (command || (modifiers & B_CONTROL_KEY) != 0) {
				BView::KeyDown(bytes, numBytes);
				return;
			}
			d->Type("\t", 1);
			ScrollToOffset(d->caret);
			return;
		case B_ESCAPE:
		case B_FUNCTION_KEY:
		case B_INSERT:
			BView::KeyDown(bytes, numBytes);
			return;
		default:
			break;
	}
	if (key < 0x20 || command) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	uint32 character = key;
	if (numBytes > 1) {
		// Decode the first UTF-8 character for the disallowed set.
		character = key & (key >= 0xf0 ? 0x07 : key >= 0xe0 ? 0x0f : 0x1f);
		// Each further byte adds its six low bits. For the bytes C3 A9, C3 & 1F is 3, and 3
		// shifted by six plus 29 gives E9, all in hexadecimal; that is the code point the set is
		// searched for.
		for (int32 i = 1; i < numBytes && kit::IsContinuation(bytes[i]); i++)
			character = (character << 6) | ((uchar)bytes[i] & 0x3f);
	}
	if (d->disallowed.count(character) != 0) {
		beep();
		return;
	}
	d->Type(bytes, numBytes);
	ScrollToOffset(d->caret);
}

void BTextView::Pulse()
{
	TextViewData* d = fData;
	// With a range selected, without the focus or in an inactive window there is no caret to
	// blink.
	if (!d->editable || d->selStart != d->selEnd || !d->IsActive())
		return;
	d->caretShown = !d->caretShown;
	d->InvalidateCaret();
}

void BTextView::FrameResized(float width, float height)
{
	// The wrap width comes from the text rectangle and not from the frame, so a new size changes
	// the scroll bars but no line.
	fData->UpdateScrollBars();
}

void BTextView::MakeFocus(bool focus)
{
	TextViewData* d = fData;
	bool was = IsFocus();
	BView::MakeFocus(focus);
	if (IsFocus() == was)
		return;
	// The caret blinks on the window's pulse.
	if (focus && (Flags() & B_PULSE_NEEDED) == 0) {
		BView::SetFlags(Flags() | B_PULSE_NEEDED);
		// Remembers that the flag was set here, so that losing the focus does not take away a
		// pulse the view was created with.
		d->pulseAdded = true;
	} else if (!focus && d->pulseAdded) {
		BView::SetFlags(Flags() & ~B_PULSE_NEEDED);
		d->pulseAdded = false;
	}
	d->caretShown = true;
	if (BScrollView* scrollView = dynamic_cast<BScrollView*>(Parent())) {
		if (scrollView->Target() == this)
			scrollView->SetBorderHighlighted(focus);
	}
	if (d->selStart != d->selEnd)
		d->InvalidateRange(d->selStart, d->selEnd);
	else
		d->InvalidateCaret();
}

void BTextView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case B_CUT:
			Cut(be_clipboard);
			break;
		case B_COPY:
			Copy(be_clipboard);
			break;
		case B_PASTE:
			Paste(be_clipboard);
			break;
		case B_SELECT_ALL:
			SelectAll();
			break;
		case B_UNDO:
		case B_REDO:
			// Both messages make the same call because the single record switches between undoing
			// and redoing each time it is used.
			Undo(be_clipboard);
			break;
		default:
			BView::MessageReceived(message);
			break;
	}
}

void BTextView::GetPreferredSize(float* width, float* height)
{
	TextViewData* d = fData;
	if (width != NULL)
		*width = Bounds().Width();
	if (height != NULL)
		*height = ceilf(d->textRect.top + d->TextHeight() + d->insetBottom);
}

void BTextView::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

// #pragma mark - text

void BTextView::SetText(const char* text, const text_run_array* runs)
{
	SetText(text, text != NULL ? (int32)strlen(text) : 0, runs);
}

void BTextView::SetText(const char* text, int32 length, const text_run_array* runs)
{
	TextViewData* d = fData;
	// The record's offset would mean nothing in the new text, so it is dropped. The change itself
	// goes through DeleteText() and InsertText(), so overrides of those see it. The text ends at
	// length or at the first NUL byte, whichever comes first.
	d->undo = kit::UndoRecord();
	if (d->Length() > 0)
		DeleteText(0, d->Length());
	if (text != NULL && length > 0)
		InsertText(text, (int32)strnlen(text, length), 0, runs);
	d->selStart = d->selEnd = d->caret = d->anchor = 0;
	if (Window() != NULL)
		Invalidate();
}

void BTextView::SetText(BFile* file, int32 offset, int32 length, const text_run_array* runs)
{
	if (file == NULL || offset < 0 || length < 0)
		return;
	std::string buffer(length, '\0');
	ssize_t got = length > 0 ? file->ReadAt(offset, &buffer[0], length) : 0;
	// A failed read leaves the old text in place. A short one is accepted, and the buffer shrinks
	// to what arrived.
	if (got < 0)
		return;
	buffer.resize(got);
	// The text stops at the first NUL byte.
	SetText(buffer.data(), (int32)strnlen(buffer.data(), buffer.size()), runs);
}

void BTextView::Insert(const char* text, const text_run_array* runs)
{
	if (text != NULL)
		Insert(text, (int32)strlen(text), runs);
}

void BTextView::Insert(const char* text, int32 length, const text_run_array* runs)
{
	Insert(fData->selStart, text, length, runs);
}

void BTextView::Insert(int32 offset, const char* text, int32 length, const text_run_array* runs)
{
	if (text == NULL || length <= 0)
		return;
	// An edit made by the program could leave the record pointing at the wrong bytes, so it is
	// forgotten rather than adjusted.
	fData->undo = kit::UndoRecord();
	InsertText(text, (int32)strnlen(text, length), fData->Clamp(offset), runs);
}

void BTextView::Delete()
{
	Delete(fData->selStart, fData->selEnd);
}

void BTextView::Delete(int32 startOffset, int32 endOffset)
{
	TextViewData* d = fData;
	startOffset = d->Clamp(startOffset);
	endOffset = d->Clamp(endOffset);
	if (startOffset >= endOffset)
		return;
	d->undo = kit::UndoRecord();
	DeleteText(startOffset, endOffset);
}

const char* BTextView::Text() const
{
	return fData->text.c_str();
}

int32 BTextView::TextLength() const
{
	return fData->Length();
}

// The buffer needs room for length + 1 bytes because of the final NUL. A range that goes past the
// text is cut, so fewer bytes may be copied.
void BTextView::GetText(int32 offset, int32 length, char* buffer) const
{
	if (buffer == NULL)
		return;
	offset = fData->Clamp(offset);
	length = std::max((int32)0, std::min(length, fData->Length() - offset));
	memcpy(buffer, fData->text.data() + offset, length);
	buffer[length] = '\0';
}

uchar BTextView::ByteAt(int32 offset) const
{
	if (offset < 0 || offset >= fData->Length())
		return 0;
	return fData->text[offset];
}

int32 BTextView::CountLines() const
{
	return (int32)fData->lines.size();
}

int32 BTextView::CurrentLine() const
{
	return fData->LineIndex(fData->selStart);
}

void BTextView::GoToLine(int32 lineIndex)
{
	int32 offset = OffsetAt(lineIndex);
	Select(offset, offset);
	ScrollToOffset(offset);
}

// #pragma mark - clipboard

void BTextView::Cut(BClipboard* clipboard)
{
	TextViewData* d = fData;
	if (!d->editable || d->selStart == d->selEnd) {
		// In a view that cannot be edited, cutting still copies.
		if (!d->editable)
			Copy(clipboard);
		return;
	}
	Copy(clipboard);
	int32 from = d->selStart;
	kit::UndoRecord record;
	record.kind = B_UNDO_CUT;
	record.offset = from;
	// The text has to be taken before DeleteText() removes it, and the record is stored once the
	// edit is done.
	record.removed = d->SelectedText();
	DeleteText(d->selStart, d->selEnd);
	d->undo = d->doesUndo ? record : kit::UndoRecord();
	Select(from, from);
	ScrollToOffset(from);
}

// Leaves the clipboard as it is when nothing is selected or typing is hidden. Between Lock() and
// Unlock() the old contents are cleared, and Commit() makes the new ones available to others.
void BTextView::Copy(BClipboard* clipboard)
{
	TextViewData* d = fData;
	if (clipboard == NULL || d->selStart == d->selEnd || d->hideTyping)
		return;
	if (!clipboard->Lock())
		return;
	clipboard->Clear();
	if (BMessage* data = clipboard->Data()) {
		data->AddData(kit::kTextType, B_MIME_TYPE, d->text.data() + d->selStart,
		              d->selEnd - d->selStart);
		clipboard->Commit();
	}
	clipboard->Unlock();
}

void BTextView::Paste(BClipboard* clipboard)
{
	TextViewData* d = fData;
	if (clipboard == NULL || !d->editable || !AcceptsPaste(clipboard))
		return;
	std::string pasted;
	if (!clipboard->Lock())
		return;
	const void* bytes = NULL;
	ssize_t size = 0;
	if (BMessage* data = clipboard->Data()) {
		// The pointer leads into the clipboard's own message, so the bytes are copied before
		// Unlock(), and only up to the first NUL.
		if (data->FindData(kit::kTextType, B_MIME_TYPE, &bytes, &size) == B_OK && size > 0)
			pasted.assign((const char*)bytes, strnlen((const char*)bytes, size));
	}
	clipboard->Unlock();
	if (pasted.empty())
		return;
	int32 room = d->maxBytes - (d->Length() - (d->selEnd - d->selStart));
	if ((int32)pasted.size() > room) {
		// If the text is too long, the part that fits is pasted, cut back to a character start.
		// Only when none fits does it beep and leave the selection as it was.
		int32 keep = std::max(room, (int32)0);
		while (keep > 0 && kit::IsContinuation(pasted[keep]))
			keep--;
		pasted.resize(keep);
		if (pasted.empty()) {
			beep();
			return;
		}
	}
	int32 from = d->selStart;
	kit::UndoRecord record;
	record.kind = B_UNDO_PASTE;
	record.offset = from;
	record.removed = d->SelectedText();
	int32 before = d->Length();
	d->Replace(d->selStart, d->selEnd, pasted.data(), (int32)pasted.size());
	// A subclass may change what it inserts; undo what really arrived.
	int32 arrived = d->Length() - before + (int32)record.removed.size();
	record.inserted = d->text.substr(from, std::max(arrived, (int32)0));
	d->undo = d->doesUndo ? record : kit::UndoRecord();
	Select(from + arrived, from + arrived);
	ScrollToOffset(d->caret);
}

// Also for views the user cannot edit: programs empty their output panes so.
void BTextView::Clear()
{
	TextViewData* d = fData;
	if (d->selStart == d->selEnd)
		return;
	int32 from = d->selStart;
	kit::UndoRecord record;
	record.kind = B_UNDO_CLEAR;
	record.offset = from;
	record.removed = d->SelectedText();
	DeleteText(d->selStart, d->selEnd);
	d->undo = d->doesUndo ? record : kit::UndoRecord();
	Select(from, from);
}

bool BTextView::AcceptsPaste(BClipboard* clipboard)
{
	return fData->editable;
}

bool BTextView::AcceptsDrop(const BMessage* message)
{
	return fData->editable && message != NULL && message->HasData(kit::kTextType, B_MIME_TYPE);
}

// #pragma mark - selection

void BTextView::Select(int32 startOffset, int32 endOffset)
{
	TextViewData* d = fData;
	// Without selectable only an empty range is accepted, so the caret can still be placed.
	if (!d->selectable && startOffset != endOffset)
		return;
	startOffset = d->Clamp(startOffset);
	endOffset = d->Clamp(endOffset);
	if (startOffset > endOffset)
		std::swap(startOffset, endOffset);
	// Closes the undo record even when the range turns out unchanged, so typing after a click or a
	// caret movement starts a new undo step.
	d->undo.open = false;
	// Keep offsets on character boundaries.
	while (startOffset > 0 && kit::IsContinuation(d->text[startOffset]))
		startOffset--;
	// The start moves down and the end up, so a range grows to whole characters: with a two-byte
	// character at 3, the range 4 to 4 becomes 3 to 5.
	while (endOffset < d->Length() && kit::IsContinuation(d->text[endOffset]))
		endOffset++;
	if (startOffset == d->selStart && endOffset == d->selEnd) {
		d->anchor = startOffset;
		d->caret = endOffset;
		return;
	}
	// The old range is invalidated while the fields still describe it, and the new one after they
	// change, so that both are redrawn.
	if (Window() != NULL) {
		if (d->selStart != d->selEnd)
			d->InvalidateRange(d->selStart, d->selEnd);
		else
			d->InvalidateCaret();
	}
	d->selStart = startOffset;
	d->selEnd = endOffset;
	d->anchor = startOffset;
	d->caret = endOffset;
	d->caretShown = true;
	if (Window() != NULL) {
		if (startOffset != endOffset)
			d->InvalidateRange(startOffset, endOffset);
		else
			d->InvalidateCaret();
	}
}

void BTextView::SelectAll()
{
	Select(0, fData->Length());
}

void BTextView::GetSelection(int32* start, int32* end) const
{
	if (start != NULL)
		*start = fData->selStart;
	if (end != NULL)
		*end = fData->selEnd;
}

// #pragma mark - styles

void BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
	SetFontAndColor(fData->selStart, fData->selEnd, font, mode, color);
}

void BTextView::SetFontAndColor(int32 startOffset, int32 endOffset, const BFont* font, uint32 mode,
                                const rgb_color* color)
{
	TextViewData* d = fData;
	d->SetStyle(startOffset, endOffset, font, mode, color);
	// With a single style for the whole text, the view's own font is kept equal to it.
	if (!d->stylable)
		BView::SetFont(&d->runs[0].font);
	// A new font can change widths and heights anywhere in the range, so all lines are laid out
	// again before the scroll bars read them.
	d->RelayoutAll();
	d->UpdateScrollBars();
	if (Window() != NULL)
		Invalidate();
}

void BTextView::GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const
{
	const kit::StyleRun& run = fData->runs[fData->RunAt(fData->Clamp(offset))];
	if (font != NULL)
		*font = run.font;
	if (color != NULL)
		*color = run.color;
}

void BTextView::GetFontAndColor(BFont* font, uint32* mode, rgb_color* color, bool* sameColor) const
{
	TextViewData* d = fData;
	int32 first = d->RunAt(d->selStart);
	const kit::StyleRun& run = d->runs[first];
	if (font != NULL)
		*font = run.font;
	if (color != NULL)
		*color = run.color;
	// The values returned are those at the start of the selection; the rest is only compared with
	// them. mode is B_FONT_ALL if the font is the same throughout and 0 if not, without telling
	// which attributes differ.
	bool sameFont = true, same = true;
	for (int32 i = first + 1; i < (int32)d->runs.size() && d->runs[i].offset < d->selEnd; i++) {
		sameFont = sameFont && d->runs[i].font == run.font;
		same = same && d->runs[i].color == run.color;
	}
	if (mode != NULL)
		*mode = sameFont ? B_FONT_ALL : 0;
	if (sameColor != NULL)
		*sameColor = same;
}

void BTextView::SetRunArray(int32 startOffset, int32 endOffset, const text_run_array* runs)
{
	TextViewData* d = fData;
	if (runs == NULL || runs->count <= 0)
		return;
	startOffset = d->Clamp(startOffset);
	endOffset = d->Clamp(endOffset);
	if (!d->stylable) {
		SetFontAndColor(0, d->Length(), &runs->runs[0].font, B_FONT_ALL, &runs->runs[0].color);
		return;
	}
	for (int32 i = 0; i < runs->count; i++) {
		// Offsets count from startOffset, and each run reaches to the next one or to endOffset.
		// Runs at 0 and 4 on the range 10 to 20 style 10 to 14 and 14 to 20.
		int32 from = startOffset + runs->runs[i].offset;
		int32 to = i + 1 < runs->count ? startOffset + runs->runs[i + 1].offset : endOffset;
		d->SetStyle(from, std::min(to, endOffset), &runs->runs[i].font, B_FONT_ALL,
		            &runs->runs[i].color);
	}
	d->RelayoutAll();
	d->UpdateScrollBars();
	if (Window() != NULL)
		Invalidate();
}

// The caller releases the array with FreeRunArray(), and length receives its size in bytes. The
// last run is looked up at endOffset - 1, so that a run which starts right at the end is left out.
text_run_array* BTextView::RunArray(int32 startOffset, int32 endOffset, int32* length) const
{
	TextViewData* d = fData;
	startOffset = d->Clamp(startOffset);
	endOffset = std::max(startOffset, d->Clamp(endOffset));
	int32 first = d->RunAt(startOffset);
	int32 last = endOffset > startOffset ? d->RunAt(endOffset - 1) : first;
	int32 count = last - first + 1;
	text_run_array* array = AllocRunArray(count, length);
	if (array == NULL)
		return NULL;
	for (int32 i = 0; i < count; i++) {
		const kit::StyleRun& run = d->runs[first + i];
		// The first run often starts before the range, so its offset is raised to 0: runs at 0 and
		// 8 with the range 5 to 12 give offsets 0 and 3.
		array->runs[i].offset = std::max(run.offset - startOffset, (int32)0);
		array->runs[i].font = run.font;
		array->runs[i].color = run.color;
	}
	return array;
}

text_run_array* BTextView::AllocRunArray(int32 entryCount, int32* outSize)
{
	if (entryCount <= 0)
		entryCount = 1;
	// text_run_array already holds one run, so an array of three needs room for two more behind
	// it.
	size_t size = sizeof(text_run_array) + (entryCount - 1) * sizeof(text_run);
	void* memory = calloc(1, size);
	if (memory == NULL)
		return NULL;
	text_run_array* array = (text_run_array*)memory;
	array->count = entryCount;
	// calloc() gives raw memory, and the runs hold objects, so each is constructed in place.
	// FreeRunArray() goes the other way, destroying each run before free(); delete would not
	// match.
	for (int32 i = 0; i < entryCount; i++)
		new (&array->runs[i]) text_run();
	if (outSize != NULL)
		*outSize = (int32)size;
	return array;
}

void BTextView::FreeRunArray(text_run_array* array)
{
	if (array == NULL)
		return;
	for (int32 i = 0; i < array->count; i++)
		array->runs[i].~text_run();
	free(array);
}

// #pragma mark - geometry

int32 BTextView::LineAt(int32 offset) const
{
	return fData->LineIndex(fData->Clamp(offset));
}

int32 BTextView::LineAt(BPoint point) const
{
	float y = point.y - fData->textRect.top;
	if (y < 0)
		return 0;
	return fData->LineIndexAtY(y);
}

BPoint BTextView::PointAt(int32 offset, float* height) const
{
	return fData->PointOf(offset, height);
}

int32 BTextView::OffsetAt(BPoint point) const
{
	return fData->OffsetOf(point);
}

int32 BTextView::OffsetAt(int32 line) const
{
	if (line < 0)
		return 0;
	if (line >= (int32)fData->lines.size())
		return fData->Length();
	return fData->lines[line].offset;
}

// Grows in both directions from the character at offset while the class stays the same, so it also
// finds stretches of spaces or punctuation. In "foo bar", offset 5 gives 4 to 7 and offset 3 gives
// 3 to 4. At the end of the text the last character is used. Both pointers are written without a
// check and must not be NULL.
void BTextView::FindWord(int32 offset, int32* fromOffset, int32* toOffset)
{
	TextViewData* d = fData;
	offset = d->Clamp(offset);
	int32 length = d->Length();
	if (length == 0) {
		*fromOffset = *toOffset = 0;
		return;
	}
	int32 at = offset < length ? offset : d->PrevChar(offset);
	kit::CharClass kind = kit::ClassOf(d->text[at]);
	// A newline gives an empty range, and the loops below stop at one, so a word or a stretch of
	// spaces does not cross into another paragraph.
	if (d->text[at] == '\n') {
		*fromOffset = at;
		*toOffset = at;
		return;
	}
	int32 from = at, to = d->NextChar(at);
	while (from > 0 && d->text[d->PrevChar(from)] != '\n' &&
	       kit::ClassOf(d->text[d->PrevChar(from)]) == kind)
		from = d->PrevChar(from);
	while (to < length && d->text[to] != '\n' && kit::ClassOf(d->text[to]) == kind)
		to = d->NextChar(to);
	*fromOffset = from;
	*toOffset = to;
}

bool BTextView::CanEndLine(int32 offset)
{
	// The same break characters as in LayoutLine(), plus the newline; the two lists need to stay
	// alike.
	uchar c = ByteAt(offset);
	return c == ' ' || c == '\t' || c == '-' || c == '\n';
}

float BTextView::LineWidth(int32 lineIndex) const
{
	if (lineIndex < 0 || lineIndex >= (int32)fData->lines.size())
		return 0;
	return fData->lines[lineIndex].width;
}

float BTextView::LineHeight(int32 lineIndex) const
{
	if (lineIndex < 0 || lineIndex >= (int32)fData->lines.size())
		return 0;
	return fData->lines[lineIndex].height;
}

float BTextView::TextHeight(int32 startLine, int32 endLine) const
{
	int32 count = (int32)fData->lines.size();
	startLine = std::max(startLine, (int32)0);
	endLine = std::min(endLine, count - 1);
	if (startLine > endLine)
		return 0;
	// Both line numbers are included in the sum. The difference of the positions covers lines of
	// unequal height without a loop.
	const kit::Line& last = fData->lines[endLine];
	return last.y + last.height - fData->lines[startLine].y;
}

void BTextView::GetTextRegion(int32 startOffset, int32 endOffset, BRegion* region) const
{
	TextViewData* d = fData;
	if (region == NULL)
		return;
	region->MakeEmpty();
	startOffset = d->Clamp(startOffset);
	endOffset = d->Clamp(endOffset);
	if (startOffset >= endOffset)
		return;
	int32 first = d->LineIndex(startOffset);
	int32 last = d->LineIndex(endOffset);
	// Adds one rectangle for each line. Lines before the last reach to the right edge of the text
	// rectangle, since the range goes on past them; a last line on which nothing is selected is
	// left out.
	for (int32 i = first; i <= last; i++) {
		const kit::Line& line = d->lines[i];
		int32 from = std::max(startOffset, line.offset);
		int32 to = std::min(endOffset, d->VisibleLineEnd(i));
		if (i == last && to <= from)
			break;
		float left = d->textRect.left + d->AlignOffset(line);
		float x1 = left + d->Measure(line.offset, from);
		float x2 = i < last ? d->textRect.right : left + d->Measure(line.offset, to);
		float top = d->textRect.top + line.y;
		region->Include(BRect(x1, top, std::max(x1, x2 - 1), top + line.height - 1));
	}
}

void BTextView::ScrollToOffset(int32 offset)
{
	TextViewData* d = fData;
	float height;
	BPoint at = d->PointOf(offset, &height);
	BRect bounds = Bounds();
	BPoint target = bounds.LeftTop();
	float visible = bounds.Height() + 1;
	float maxTop = std::max(0.0f, d->textRect.top + d->TextHeight() + d->insetBottom - visible);
	// Scrolls by no more than is needed to show the whole line. For the first line the space above
	// the text is shown too. With 100 visible, a line at 150 that is 12 high and a bottom inset of
	// 2 give a top of 150 + 12 + 2 - 100 = 64.
	if (at.y < bounds.top)
		target.y = at.y - (d->LineIndex(d->Clamp(offset)) == 0 ? d->textRect.top : 0);
	else if (at.y + height > bounds.bottom + 1)
		target.y = std::min(at.y + height + d->insetBottom - visible, maxTop);
	// Text wrapped inside the view never needs sideways scrolling.
	bool fitsAcross = d->wordWrap && d->textRect.right <= bounds.Width() + 1;
	if (fitsAcross)
		target.x = 0;
	else if (at.x < bounds.left)
		target.x = std::max(0.0f, at.x - bounds.Width() / 2);
	else if (at.x > bounds.right - 2)
		target.x = std::max(0.0f, at.x - bounds.Width() / 2);
	target.y = std::max(0.0f, target.y);
	if (target != bounds.LeftTop())
		ScrollTo(target);
}

void BTextView::ScrollToSelection()
{
	ScrollToOffset(fData->selStart);
}

// Inverts the range on screen now; the next redraw of it undoes that.
void BTextView::Highlight(int32 startOffset, int32 endOffset)
{
	if (Window() == NULL)
		return;
	BRegion region;
	GetTextRegion(startOffset, endOffset, &region);
	for (int32 i = 0; i < region.CountRects(); i++)
		InvertRect(region.RectAt(i));
}

void BTextView::SetTextRect(BRect rect)
{
	TextViewData* d = fData;
	if (rect == d->textRect)
		return;
	d->textRect = rect;
	// The width of the rectangle sets where lines wrap, so all of them are laid out again; an
	// unchanged rectangle returns before that cost.
	d->RelayoutAll();
	d->UpdateScrollBars();
	if (Window() != NULL)
		Invalidate();
}

BRect BTextView::TextRect() const
{
	BRect rect = fData->textRect;
	// The bottom follows the text when that is taller, in the returned copy only. The stored
	// rectangle stays as it was set.
	rect.bottom = std::max(rect.bottom, rect.top + fData->TextHeight());
	return rect;
}

void BTextView::SetInsets(float left, float top, float right, float bottom)
{
	BRect bounds = Bounds();
	// Set before SetTextRect(), which updates the scroll bars from it.
	fData->insetBottom = bottom;
	SetTextRect(
	    BRect(bounds.left + left, bounds.top + top, bounds.right - right, bounds.bottom - bottom));
}

void BTextView::GetInsets(float* left, float* top, float* right, float* bottom) const
{
	BRect bounds = Bounds();
	BRect rect = fData->textRect;
	if (left != NULL)
		*left = rect.left - bounds.left;
	if (top != NULL)
		*top = rect.top - bounds.top;
	if (right != NULL)
		*right = bounds.right - rect.right;
	if (bottom != NULL)
		*bottom = fData->insetBottom;
}

// #pragma mark - settings

void BTextView::SetStylable(bool stylable)
{
	fData->stylable = stylable;
}

bool BTextView::IsStylable() const
{
	return fData->stylable;
}

void BTextView::SetTabWidth(float width)
{
	if (width <= 0 || width == fData->tabWidth)
		return;
	// Any line with a tab may change its width and its wrapping, so the layout is done again.
	fData->tabWidth = width;
	fData->RelayoutAll();
	if (Window() != NULL)
		Invalidate();
}

float BTextView::TabWidth() const
{
	return fData->tabWidth;
}

void BTextView::MakeSelectable(bool selectable)
{
	TextViewData* d = fData;
	if (selectable == d->selectable)
		return;
	d->selectable = selectable;
	// Select() accepts an empty range even with selectable off, so the old selection can still be
	// collapsed to its start.
	if (!selectable && d->selStart != d->selEnd)
		Select(d->selStart, d->selStart);
}

bool BTextView::IsSelectable() const
{
	return fData->selectable;
}

void BTextView::MakeEditable(bool editable)
{
	TextViewData* d = fData;
	if (editable == d->editable)
		return;
	d->editable = editable;
	// Whether the caret shows depends on editable, so its place is redrawn.
	if (Window() != NULL)
		d->InvalidateCaret();
}

bool BTextView::IsEditable() const
{
	return fData->editable;
}

void BTextView::SetWordWrap(bool wrap)
{
	if (wrap == fData->wordWrap)
		return;
	fData->wordWrap = wrap;
	fData->RelayoutAll();
	fData->UpdateScrollBars();
	if (Window() != NULL)
		Invalidate();
}

bool BTextView::DoesWordWrap() const
{
	return fData->wordWrap;
}

void BTextView::SetMaxBytes(int32 max)
{
	TextViewData* d = fData;
	d->maxBytes = std::max(max, (int32)0);
	if (d->Length() > d->maxBytes) {
		// Text that is already too long is cut at once, at a character start: with a limit of 4
		// and a two-byte character at 3, the cut is made at 3. Delete() also drops the undo
		// record.
		int32 keep = d->maxBytes;
		while (keep > 0 && kit::IsContinuation(d->text[keep]))
			keep--;
		Delete(keep, d->Length());
	}
}

int32 BTextView::MaxBytes() const
{
	return fData->maxBytes;
}

void BTextView::DisallowChar(uint32 character)
{
	fData->disallowed.insert(character);
}

void BTextView::AllowChar(uint32 character)
{
	fData->disallowed.erase(character);
}

void BTextView::SetAlignment(alignment flag)
{
	if (flag == fData->align)
		return;
	fData->align = flag;
	if (Window() != NULL)
		Invalidate();
}

alignment BTextView::Alignment() const
{
	return fData->align;
}

void BTextView::SetAutoindent(bool state)
{
	fData->autoindent = state;
}

bool BTextView::DoesAutoindent() const
{
	return fData->autoindent;
}

void BTextView::SetColorSpace(color_space colors)
{
	fData->colorSpace = colors;
}

color_space BTextView::ColorSpace() const
{
	return fData->colorSpace;
}

void BTextView::MakeResizable(bool resize, BView* resizeView)
{
	TextViewData* d = fData;
	d->resizable = resize;
	d->resizeView = resize ? resizeView : NULL;
	if (resize) {
		// The width follows the text, so lines no longer wrap.
		if (d->wordWrap) {
			d->wordWrap = false;
			d->RelayoutAll();
		}
		d->AutoResize();
	}
}

bool BTextView::IsResizable() const
{
	return fData->resizable;
}

void BTextView::SetDoesUndo(bool undo)
{
	fData->doesUndo = undo;
	// Dropped so that Undo() cannot bring back a change from before undo was turned off.
	if (!undo)
		fData->undo = kit::UndoRecord();
}

bool BTextView::DoesUndo() const
{
	return fData->doesUndo;
}

void BTextView::HideTyping(bool enabled)
{
	if (enabled == fData->hideTyping)
		return;
	fData->hideTyping = enabled;
	// Stars and real characters differ in width, so the lines change. The stored text does not,
	// and Text() still returns it.
	fData->RelayoutAll();
	if (Window() != NULL)
		Invalidate();
}

bool BTextView::IsTypingHidden() const
{
	return fData->hideTyping;
}

// Replaces what the record inserted with what it removed, then swaps the two and selects the text
// put back. After typing "ab" over "xyz" at 4, the first call restores and selects "xyz", and the
// next one puts "ab" back.
void BTextView::Undo(BClipboard* clipboard)
{
	TextViewData* d = fData;
	kit::UndoRecord record = d->undo;
	if (record.kind == B_UNDO_UNAVAILABLE || !d->editable)
		return;
	int32 from = record.offset;
	int32 to = from + (int32)record.inserted.size();
	// The record no longer fits the text if its range goes past the end, so nothing is done.
	if (to > d->Length())
		return;
	d->Replace(from, to, record.removed.data(), (int32)record.removed.size());
	// Undoing again redoes: the two texts change places.
	std::swap(record.removed, record.inserted);
	record.redo = !record.redo;
	// Stored before Select(), which closes the record, so that typing afterwards does not join it.
	d->undo = record;
	Select(from, from + (int32)record.inserted.size());
	ScrollToOffset(from);
}

undo_state BTextView::UndoState(bool* isRedo) const
{
	if (isRedo != NULL)
		*isRedo = fData->undo.redo;
	return fData->undo.kind;
}

// #pragma mark - the two primitives

void BTextView::InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs)
{
	TextViewData* d = fData;
	if (text == NULL || length <= 0)
		return;
	offset = d->Clamp(offset);
	// An offset inside a character moves back to its start, so the insertion cannot split it.
	while (offset > 0 && offset < d->Length() && kit::IsContinuation(d->text[offset]))
		offset--;
	// The old height and line number are read now, because Relayout() replaces the lines they come
	// from.
	float oldHeight = d->TextHeight();
	int32 firstLine = d->LineIndex(offset);
	// The order matters: InsertRuns() reads the new length, and Relayout() needs the new text and
	// runs along with the old lines.
	d->text.insert(offset, text, length);
	d->InsertRuns(offset, length, runs);
	d->Relayout(offset, 0, length);
	if (offset <= d->selEnd) {
		// Text inserted before the selection's end leaves the caret after it.
		d->selStart += length;
		d->selEnd = d->caret = d->anchor = d->selStart;
	}
	d->AutoResize();
	if (Window() != NULL) {
		int32 from = std::max(firstLine - 1, (int32)0);
		// If the height changed or lines may have wrapped anew, all below can have moved, so the
		// redraw starts one line above the edit. Otherwise the lines of the insertion are enough.
		if (d->TextHeight() != oldHeight || d->wordWrap)
			d->InvalidateFrom(d->lines[from].y);
		else
			d->InvalidateRange(offset, offset + length);
		d->UpdateScrollBars();
	}
}

// The other primitive. As with inserting, the text changes first, then the runs, then the lines;
// the undo record is left to the caller.
void BTextView::DeleteText(int32 fromOffset, int32 toOffset)
{
	TextViewData* d = fData;
	fromOffset = d->Clamp(fromOffset);
	toOffset = d->Clamp(toOffset);
	if (fromOffset >= toOffset)
		return;
	int32 firstLine = d->LineIndex(fromOffset);
	// Read from the old layout and one line early, since a word may move up into the line before.
	float top = d->lines[std::max(firstLine - 1, (int32)0)].y;
	d->text.erase(fromOffset, toOffset - fromOffset);
	d->DeleteRuns(fromOffset, toOffset);
	d->Relayout(fromOffset, toOffset - fromOffset, 0);
	int32 length = toOffset - fromOffset;
	// Offsets behind the gap move down by its length, and those inside it go to its start: after
	// deleting 3 to 7, 10 becomes 6, 5 becomes 3 and 2 stays.
	auto shift = [&](int32 value) {
		if (value >= toOffset)
			return value - length;
		if (value > fromOffset)
			return fromOffset;
		return value;
	};
	d->selStart = shift(d->selStart);
	d->selEnd = shift(d->selEnd);
	d->caret = shift(d->caret);
	d->anchor = shift(d->anchor);
	d->AutoResize();
	if (Window() != NULL) {
		d->InvalidateFrom(top);
		d->UpdateScrollBars();
	}
}
