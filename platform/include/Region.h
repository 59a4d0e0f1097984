#ifndef _REGION_H
#define _REGION_H
#include <KitHeaderBegin.h>

#include <Rect.h>

// Integer rectangle with inclusive edges, as the region stores its parts.
typedef struct {
	int32 left;
	int32 top;
	int32 right;
	int32 bottom;
} clipping_rect;

// A set of pixels kept as y-x banded rectangles: rectangles sorted by top and
// then left, rectangles of one band sharing top and bottom, none overlapping.
class BRegion {
public:
	BRegion();
	BRegion(const BRegion& other);
	BRegion(const BRect rect);
	~BRegion();

	BRegion& operator=(const BRegion& other);
	bool operator==(const BRegion& other) const;
	bool operator!=(const BRegion& other) const { return !(*this == other); }

	void Set(BRect rect);
	void Set(clipping_rect rect);

	BRect Frame() const;
	clipping_rect FrameInt() const;
	BRect RectAt(int32 index);
	BRect RectAt(int32 index) const;
	clipping_rect RectAtInt(int32 index);
	clipping_rect RectAtInt(int32 index) const;
	int32 CountRects();
	int32 CountRects() const;

	bool Intersects(BRect rect) const;
	bool Intersects(clipping_rect rect) const;
	bool Contains(BPoint point) const;
	bool Contains(int32 x, int32 y);
	bool Contains(int32 x, int32 y) const;

	void PrintToStream() const;

	void OffsetBy(const BPoint& point);
	void OffsetBy(int32 x, int32 y);
	void ScaleBy(BSize scale);
	void ScaleBy(float x, float y);

	void MakeEmpty();

	void Include(BRect rect);
	void Include(clipping_rect rect);
	void Include(const BRegion* region);

	void Exclude(BRect rect);
	void Exclude(clipping_rect rect);
	void Exclude(const BRegion* region);

	void IntersectWith(const BRegion* region);
	// Keeps what lies in exactly one of the two regions.
	void ExclusiveInclude(const BRegion* region);

private:
	void _Adopt(clipping_rect* data, int32 count);

	clipping_rect* fData;
	int32 fCount;
	clipping_rect fBounds;
};

#include <KitHeaderEnd.h>
#endif
