#ifndef VORN_DESIGNER_VLISTITEM_H
#define VORN_DESIGNER_VLISTITEM_H

#include <StringItem.h>

// One row of the element list: the element's name and its number.
class vlistitem : public BStringItem {
public:
	vlistitem(const char* text, long number);

	int32 elementNumber;
};

#endif
