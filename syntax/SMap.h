#ifndef SYNTAX_SMAP_H
#define SYNTAX_SMAP_H

#include <Bitmap.h>
#include <Point.h>
#include <Rect.h>

class BView;

// An off-screen surface: a bitmap with a child view, "TextDraw", into which a
// band of the document is rendered. Draw and read it only while it is locked.
class SMap : public BBitmap {
public:
	SMap(color_space space, int32 pixelWidth, int32 pixelHeight);
	virtual ~SMap();

	BPoint origin; // document-view coordinates of the top-left pixel
	float width;   // right and bottom coordinates of the bitmap
	float height;
	color_space space; // the pixel format it was created with
	BRect valid;       // the document-view area its rendering holds
	int32 version;     // the document's change counter at that rendering
	BView* view;       // the "TextDraw" view, owned

private:
	SMap(const SMap&);
	SMap& operator=(const SMap&);
};

// Sets *out to cached and answers true when cached may be shown for wanted as
// it is: *out is still empty, cached was rendered at version now and what it
// holds contains all of wanted.
bool ProcSmp(SMap** out, SMap* cached, BRect wanted, int32 now);

#endif
