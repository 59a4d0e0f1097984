#ifndef RESULTS_TEXT_H
#define RESULTS_TEXT_H

#include <TextView.h>

#include <string>
#include <vector>

// The search results: each file's name on a line of its own, then its matches
// as tab-indented "line:text" rows. A double click on a row opens that file
// at that line in the first editor window.
class ResultsText : public BTextView {
public:
	ResultsText(BRect frame, const char* name, BRect textRect);

	void ClearResults();
	// Appends a piece of results; paths holds the full path of each file
	// whose name line the piece holds, in order.
	void AddResults(const char* text, const std::vector<std::string>& paths);

	// The file and line of the row holding the offset; false on a name line.
	bool PlaceAt(int32 offset, std::string* path, int32* line) const;

	virtual void MouseDown(BPoint where);

private:
	struct FileStart {
		int32 offset;
		std::string path;
	};
	std::vector<FileStart> fFiles;
};

#endif
