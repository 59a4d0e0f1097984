#ifndef VORN_DESIGNER_VISUALWINDOW_H
#define VORN_DESIGNER_VISUALWINDOW_H

#include <Entry.h>
#include <Point.h>
#include <String.h>
#include <Window.h>

class BFilePanel;
class Mover;
class placeholder;
class vdesignview;
class velementsview;
class vitemsview;
class vpropsview;

// The visual designer: element list and properties on the left, the canvas
// in the middle, the palette and canvas tools on the right. It edits the
// elements, turns the layout into source text and can start a project with it.
class visualwindow : public BWindow {
public:
	visualwindow(BPoint offset);
	virtual ~visualwindow();

	virtual void BuildList();

	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();

	BString GetHeaders();
	BString GetConstructors();

	// Writes the view source, the view header and the window rectangle of
	// the designed layout into the project folder made from the skeleton.
	// Alerts and answers false when a file is missing or a write fails.
	bool WriteProject(const char* folder);

	vitemsview* vwItems;
	vpropsview* vwProps;
	vdesignview* vwDesign;
	velementsview* vwElements;
	Mover* leftSplitter;
	Mover* rightSplitter;
	Mover* horzSplitter;
	BFilePanel* savePanel;
	// The element whose properties the panel shows; edits go to it, even
	// when they arrive after the list selection moved on.
	int32 shownNumber;

private:
	placeholder* Selected() const;
	placeholder* Shown() const;
	void ShowSelected();
	void ChangeName();
	void ChangeBounds();
	void ChangeResizing();
	void CanvasSize(bool width);
	void Align(bool horizontal, bool vertical);
	void RemoveAll();
	void SplitterMoved(BMessage* message);
	void UpdateSizeLimits();
	void SelectKind(uint32 what);
	void StartProject();
	void NewProject(BMessage* message);
	bool NameTaken(const char* name, const placeholder* holder) const;
};

#endif
