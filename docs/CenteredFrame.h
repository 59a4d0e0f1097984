#ifndef VORN_DOCS_CENTERED_FRAME_H
#define VORN_DOCS_CENTERED_FRAME_H

#include <Rect.h>

// The frame moved so that it is centred on the main screen.
BRect CenteredFrame(BRect frame);

#endif
