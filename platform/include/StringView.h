/*
 * Declares a view whose own state is one text and its alignment. It can be archived and rebuilt
 * through Instantiate.
 */
#ifndef _STRING_VIEW_H
#define _STRING_VIEW_H
#include <KitHeaderBegin.h>

#include <View.h>

// A line of static text in its parent's colours.
class BStringView : public BView {
public:
	// The default flags matter: without B_WILL_DRAW a view gets no Draw calls.
	BStringView(BRect frame, const char* name, const char* text,
	            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
	BStringView(BMessage* archive);
	virtual ~BStringView();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	void SetText(const char* text);
	const char* Text() const;
	void SetAlignment(alignment flag);
	alignment Alignment() const;

	virtual void AttachedToWindow();
	virtual void Draw(BRect updateRect);
	virtual void MessageReceived(BMessage* message);
	virtual void MouseDown(BPoint where);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();
	virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);

private:
	// Private, so outside code cannot make a memberwise copy that would share fText between two
	// views.
	BStringView(const BStringView&);
	BStringView& operator=(const BStringView&);

	char* fText;
	alignment fAlign;
};

#include <KitHeaderEnd.h>
#endif
