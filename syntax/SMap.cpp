/*
 * Creates an off-screen bitmap with its drawing view and tells whether an earlier rendering can be
 * reused.
 */
#include "syntax/SMap.h"

#include <View.h>

// A BRect includes both edges, so 100 pixels span 0 to 99. The valid area starts out inverted, so
// ProcSmp rejects a surface not yet rendered.
SMap::SMap(color_space colourSpace, int32 pixelWidth, int32 pixelHeight)
    : BBitmap(BRect(0, 0, pixelWidth - 1, pixelHeight - 1), colourSpace, true, false), origin(0, 0),
      width(pixelWidth - 1), height(pixelHeight - 1), space(colourSpace), valid(0, 0, -1, -1),
      version(-1), view(NULL)
{
	view = new BView(BRect(0, 0, width, height), "TextDraw", 0, 0);
	if (Lock()) {
		AddChild(view);
		Unlock();
	}
}

SMap::~SMap()
{
	// Detached first, or the bitmap's own destructor would delete the view a second time.
	if (Lock()) {
		RemoveChild(view);
		Unlock();
	}
	delete view;
}

bool ProcSmp(SMap** out, SMap* cached, BRect wanted, int32 now)
{
	if (cached == NULL || *out != NULL || cached->version != now)
		return false;
	if (!cached->valid.IsValid() || !cached->valid.Contains(wanted))
		return false;
	*out = cached;
	return true;
}
