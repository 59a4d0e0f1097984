/*
 * Shows search results in a text view and turns a double click on a match into a request to open
 * its file. AddResults records where each name line starts and which path it stands for; PlaceAt
 * later searches those records backwards from the clicked row. The records and the text must grow
 * and be cleared together, or rows would lead to the wrong file.
 */
#include "search/ResultsText.h"

#include "app/AppCodes.h"

#include <Application.h>
#include <Entry.h>
#include <Window.h>

#include <cstdlib>
#include <cstring>

ResultsText::ResultsText(BRect frame, const char* name, BRect textRect)
    : BTextView(frame, name, textRect, B_FOLLOW_ALL, B_WILL_DRAW)
{
}

void ResultsText::ClearResults()
{
	SetText("");
	fFiles.clear();
}

void ResultsText::AddResults(const char* text, const std::vector<std::string>& paths)
{
	// Taken before the insert, so that offsets found in the piece become offsets in the whole
	// text.
	int32 start = TextLength();
	size_t next = 0;
	// Name lines are the ones that do not begin with a tab.
	for (const char* line = text; *line != '\0' && next < paths.size();) {
		if (*line != '\t')
			fFiles.push_back({start + (int32)(line - text), paths[next++]});
		const char* end = strchr(line, '\n');
		if (end == NULL)
			break;
		line = end + 1;
	}
	Insert(start, text, (int32)strlen(text));
}

bool ResultsText::PlaceAt(int32 offset, std::string* path, int32* line) const
{
	const char* text = Text();
	int32 length = TextLength();
	if (offset < 0 || offset > length)
		return false;
	int32 start = offset;
	while (start > 0 && text[start - 1] != '\n')
		start--;
	if (start >= length || text[start] != '\t')
		return false;
	char* end;
	long number = strtol(text + start + 1, &end, 10);
	if (end == text + start + 1 || *end != ':' || number < 1)
		return false;
	for (auto file = fFiles.rbegin(); file != fFiles.rend(); ++file) {
		if (file->offset <= start) {
			*path = file->path;
			*line = (int32)number;
			return true;
		}
	}
	return false;
}

void ResultsText::MouseDown(BPoint where)
{
	BTextView::MouseDown(where);
	int32 clicks = 1;
	if (Window() != NULL && Window()->CurrentMessage() != NULL)
		Window()->CurrentMessage()->FindInt32("clicks", &clicks);
	std::string path;
	int32 line;
	entry_ref ref;
	if (clicks < 2 || !PlaceAt(OffsetAt(where), &path, &line) ||
	    get_ref_for_path(path.c_str(), &ref) != B_OK)
		return;
	BMessage show(SHOW_FILE_MSG);
	show.AddRef("refs", &ref);
	show.AddInt32("line", line);
	be_app->PostMessage(&show);
}
