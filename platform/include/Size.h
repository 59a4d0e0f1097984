/*
 * Holds a width and a height as two public floats, with B_SIZE_UNSET marking a dimension that has
 * no value yet. A default-built size has both unset, and each can be set and tested on its own.
 */
#ifndef _SIZE_H
#define _SIZE_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

enum {
	B_SIZE_UNSET = -2,
	B_SIZE_UNLIMITED = 1024 * 1024 * 1024,
};

// A width and height in the same sense as BRect::Width(): one less than the
// number of pixels covered.
class BSize {
public:
	float width;
	float height;

	BSize() : width((float)B_SIZE_UNSET), height((float)B_SIZE_UNSET) {}
	BSize(float width, float height) : width(width), height(height) {}

	float Width() const { return width; }
	float Height() const { return height; }
	void Set(float width, float height)
	{
		this->width = width;
		this->height = height;
	}
	void SetWidth(float width) { this->width = width; }
	void SetHeight(float height) { this->height = height; }
	// The cast drops the fraction, so 9.7 gives 9, and an unset width gives -2.
	int32 IntegerWidth() const { return (int32)width; }
	int32 IntegerHeight() const { return (int32)height; }
	// Just the exact value -2 counts as unset; 0 and -1 are set.
	bool IsWidthSet() const { return width != (float)B_SIZE_UNSET; }
	bool IsHeightSet() const { return height != (float)B_SIZE_UNSET; }

	bool operator==(const BSize& other) const
	{
		return width == other.width && height == other.height;
	}
	bool operator!=(const BSize& other) const { return !(*this == other); }
};

#include <KitHeaderEnd.h>
#endif
