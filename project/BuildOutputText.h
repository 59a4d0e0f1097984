#ifndef BUILD_OUTPUT_TEXT_H
#define BUILD_OUTPUT_TEXT_H

#include "project/BuildMessages.h"

#include <TextView.h>

#include <string>
#include <vector>

// Asks the window to open a file at a place: "path", "line", "column".
enum { OPEN_PLACE_MSG = 'OpPl' };

// The text of the build output pane. Lines that name a place in a source file
// (compiler and linker messages, make's errors) show as links; a double click
// or Enter on one, or a step to the next or previous one, asks the window to
// open the file there.
class BuildOutputText : public BTextView {
public:
	BuildOutputText(BRect frame, const char* name, BRect textRect);

	// Forgets the links; relative paths of the next output resolve against
	// the folder (the one make runs in).
	void StartOutput(const char* buildFolder);
	// Appends output, making links of the lines it completes.
	void AppendOutput(const char* text, size_t length);

	// Selects and opens the next (direction 1) or previous (-1) link after
	// the selection; false when there is none.
	bool StepPlace(int32 direction);
	int32 CountPlaces() const { return (int32)fLinks.size(); }
	const BuildPlace* PlaceAt(int32 index) const;

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void KeyDown(const char* bytes, int32 numBytes);

private:
	struct Link {
		int32 start, end; // the line's bytes, without its line end
		BuildPlace place;
	};

	void ReadLine(int32 start, int32 end);
	int32 LinkAt(int32 offset) const;
	void Open(int32 index);

	BuildMessages fMessages;
	std::vector<Link> fLinks;
	int32 fLineStart;
};

#endif
