/*
 * Appends build output to a text view and turns completed lines that name a source place into
 * coloured, underlined links. StartOutput resets the parser and the links; AppendOutput then hands
 * each finished line to ReadLine, which stores a link with its offsets. Double click, Enter and
 * stepping find a link by offset and end in Open, which selects it and posts a message to the
 * window. The offsets are plain positions, so text before a link must not change length.
 */
#include "project/BuildOutputText.h"

#include <Message.h>
#include <Window.h>

namespace {

const rgb_color kText = {0, 0, 0, 255};
const rgb_color kErrorLink = {190, 20, 20, 255};
const rgb_color kWarningLink = {150, 90, 0, 255};
const rgb_color kNoteLink = {20, 80, 170, 255};

rgb_color LinkColor(BuildPlace::Kind kind)
{
	switch (kind) {
		case BuildPlace::kWarning:
			return kWarningLink;
		case BuildPlace::kNote:
			return kNoteLink;
		default:
			return kErrorLink;
	}
}

} // namespace

BuildOutputText::BuildOutputText(BRect frame, const char* name, BRect textRect)
    : BTextView(frame, name, textRect, B_FOLLOW_ALL, B_WILL_DRAW), fMessages(""), fLineStart(0)
{
	SetStylable(true);
}

void BuildOutputText::StartOutput(const char* buildFolder)
{
	fMessages = BuildMessages(buildFolder != NULL ? buildFolder : "");
	fLinks.clear();
	// Text already in the view stays but is not read again.
	fLineStart = TextLength();
}

void BuildOutputText::AppendOutput(const char* text, size_t length)
{
	int32 offset = TextLength();
	SetFontAndColor(be_plain_font, B_FONT_ALL, &kText);
	Insert(offset, text, (int32)length);
	for (size_t i = 0; i < length; i++) {
		// A line may arrive in parts: fLineStart stays put until a line feed comes, so "a.c:1"
		// followed by ": error: x\n" is read from the view as one line.
		if (text[i] == '\n') {
			ReadLine(fLineStart, offset + (int32)i);
			fLineStart = offset + (int32)i + 1;
		}
	}
}

void BuildOutputText::ReadLine(int32 start, int32 end)
{
	if (end <= start)
		return;
	std::string line(Text() + start, (size_t)(end - start));
	Link link;
	if (!fMessages.Read(line, &link.place))
		return;
	link.start = start;
	link.end = end;
	fLinks.push_back(link);
	rgb_color color = LinkColor(link.place.kind);
	// Styling a range of the text leaves the selection where it was.
	int32 from, to;
	GetSelection(&from, &to);
	Select(start, end);
	SetFontAndColor(be_plain_font, B_FONT_ALL, &color);
	Select(from, to);
}

const BuildPlace* BuildOutputText::PlaceAt(int32 index) const
{
	if (index < 0 || index >= CountPlaces())
		return NULL;
	return &fLinks[index].place;
}

int32 BuildOutputText::LinkAt(int32 offset) const
{
	// end counts as inside, so a caret behind the last character still finds the link. Links
	// cannot overlap, as a line feed lies between them.
	for (size_t i = 0; i < fLinks.size(); i++) {
		if (offset >= fLinks[i].start && offset <= fLinks[i].end)
			return (int32)i;
	}
	return -1;
}

bool BuildOutputText::StepPlace(int32 direction)
{
	if (fLinks.empty())
		return false;
	int32 from, to;
	GetSelection(&from, &to);
	int32 current = LinkAt(from);
	int32 next;
	// With links at 10-20 and 40-50 and the caret at 30, forward finds the second and backward the
	// first; from 60, forward finds none and wraps to index 0.
	if (current < 0) {
		// From outside any link: the first one after (or before) the caret.
		next = direction > 0 ? 0 : CountPlaces() - 1;
		for (int32 i = 0; i < CountPlaces(); i++) {
			int32 at = direction > 0 ? i : CountPlaces() - 1 - i;
			if (direction > 0 ? fLinks[at].start >= from : fLinks[at].end <= from) {
				next = at;
				break;
			}
		}
	} else {
		// Adding the count keeps the dividend from going negative: stepping back from 0 of 3 links
		// gives (0 - 1 + 3) % 3 = 2.
		next = (current + (direction > 0 ? 1 : -1) + CountPlaces()) % CountPlaces();
	}
	Open(next);
	return true;
}

void BuildOutputText::Open(int32 index)
{
	const Link& link = fLinks[index];
	Select(link.start, link.end);
	ScrollToOffset(link.start);
	if (Window() == NULL)
		return;
	BMessage open(OPEN_PLACE_MSG);
	open.AddString("path", link.place.path.c_str());
	open.AddInt32("line", link.place.line);
	open.AddInt32("column", link.place.column);
	// The window gets a copy, so the message can live on the stack.
	Window()->PostMessage(&open);
}

void BuildOutputText::Draw(BRect updateRect)
{
	BTextView::Draw(updateRect);
	// Links are underlined in their own colour.
	for (const Link& link : fLinks) {
		float height;
		BPoint left = PointAt(link.start, &height);
		BPoint right = PointAt(link.end);
		if (right.y != left.y) // wrapped: underline to the end of the first row
			right.x = TextRect().right;
		float y = left.y + height - 2;
		// Skips links whose first row lies outside the area being redrawn.
		if (y < updateRect.top - 1 || left.y > updateRect.bottom)
			continue;
		SetHighColor(LinkColor(link.place.kind));
		StrokeLine(BPoint(left.x, y), BPoint(right.x, y));
	}
}

void BuildOutputText::MouseDown(BPoint where)
{
	BTextView::MouseDown(where);
	int32 clicks = 1;
	// Without a current message the click counts as a single one and opens nothing.
	if (Window() != NULL && Window()->CurrentMessage() != NULL)
		Window()->CurrentMessage()->FindInt32("clicks", &clicks);
	if (clicks < 2)
		return;
	int32 index = LinkAt(OffsetAt(where));
	if (index >= 0)
		Open(index);
}

void BuildOutputText::KeyDown(const char* bytes, int32 numBytes)
{
	// Enter outside a link falls through to the text view as an ordinary key.
	if (numBytes == 1 && bytes[0] == B_ENTER) {
		int32 from, to;
		GetSelection(&from, &to);
		int32 index = LinkAt(from);
		if (index >= 0) {
			Open(index);
			return;
		}
	}
	BTextView::KeyDown(bytes, numBytes);
}
