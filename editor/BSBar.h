#ifndef VORN_EDITOR_BSBAR_H
#define VORN_EDITOR_BSBAR_H

#include <OS.h>
#include <ScrollBar.h>

class Buff;
class CList;

// A scroll bar of the editor view. It scrolls nothing itself: a change of its
// value is written to the render port, and it remembers, per document, where
// that document was left.
class BSBar : public BScrollBar {
public:
	BSBar(BRect frame, const char* name, port_id port, float minimum, float maximum,
	      orientation direction);
	virtual ~BSBar();

	virtual void ValueChanged(float value);
	// Shows where the view scrolled by itself; the render thread is not told,
	// so that it goes on following what it followed.
	void Follow(float value);

	// Saves the current document's position, in units of fh.
	void Capture(float fh);
	// Switches to a document: a new one starts at position, a known one
	// where it was saved.
	void ChangeIndex(float fh, Buff* document, float position);

	port_id port;
	CList* documents;
	CList* positions;
	Buff* current;

private:
	float fSeen;
	bool fFollowing;
};

#endif
