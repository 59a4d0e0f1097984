/*
 * Defines a rectangle as four public float edges, with inline methods to move, resize, combine and
 * test it. Nothing forces the edges into order, so an invalid rectangle is an ordinary value that
 * constructors and operators can produce, and callers test for it with IsValid(). The plain
 * InsetBy and OffsetBy/OffsetTo do the work; the Self forms call them and return this object for
 * chaining, while the Copy forms apply them to a copy and leave this one unchanged.
 */
#ifndef _RECT_H
#define _RECT_H
#include <KitHeaderBegin.h>

#include <Point.h>
#include <Size.h>

#include <math.h>

// A rectangle whose four edges belong to it: BRect(0, 0, 9, 9) covers 10 x 10
// pixels and has Width() 9. A rectangle with right < left or bottom < top is
// invalid (empty).
class BRect {
public:
	float left;
	float top;
	float right;
	float bottom;

	// Starts out invalid, since right and bottom (-1) lie before left and top (0). All zeros would
	// instead be a valid rectangle covering one pixel.
	BRect() : left(0.0f), top(0.0f), right(-1.0f), bottom(-1.0f) {}
	BRect(float left, float top, float right, float bottom)
	    : left(left), top(top), right(right), bottom(bottom)
	{
	}
	BRect(const BRect& other)
	    : left(other.left), top(other.top), right(other.right), bottom(other.bottom)
	{
	}
	BRect(BPoint leftTop, BPoint rightBottom)
	    : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y)
	{
	}
	// The size is the distance between edges, not a pixel count: a size of 9 x 9 at (0, 0) gives
	// BRect(0, 0, 9, 9).
	BRect(BPoint leftTop, BSize size)
	    : left(leftTop.x), top(leftTop.y), right(leftTop.x + size.width),
	      bottom(leftTop.y + size.height)
	{
	}
	// Explicit, so that a lone number is not silently turned into a rectangle where one is
	// expected.
	explicit BRect(float side) : left(0.0f), top(0.0f), right(side), bottom(side) {}

	BRect& operator=(const BRect& other)
	{
		left = other.left;
		top = other.top;
		right = other.right;
		bottom = other.bottom;
		return *this;
	}

	void Set(float l, float t, float r, float b)
	{
		left = l;
		top = t;
		right = r;
		bottom = b;
	}

	void PrintToStream() const;

	BPoint LeftTop() const { return BPoint(left, top); }
	BPoint RightBottom() const { return BPoint(right, bottom); }
	BPoint LeftBottom() const { return BPoint(left, bottom); }
	BPoint RightTop() const { return BPoint(right, top); }

	void SetLeftTop(const BPoint p)
	{
		left = p.x;
		top = p.y;
	}
	void SetRightBottom(const BPoint p)
	{
		right = p.x;
		bottom = p.y;
	}
	void SetLeftBottom(const BPoint p)
	{
		left = p.x;
		bottom = p.y;
	}
	void SetRightTop(const BPoint p)
	{
		right = p.x;
		top = p.y;
	}

	// Moves the edges inwards by dx on the left and right and dy on the top and bottom.
	void InsetBy(BPoint delta) { InsetBy(delta.x, delta.y); }
	// Negative values grow the rectangle. Insetting by more than half the width or height makes it
	// invalid: (0, 0, 9, 9) inset by 5 becomes (5, 5, 4, 4).
	void InsetBy(float dx, float dy)
	{
		left += dx;
		right -= dx;
		top += dy;
		bottom -= dy;
	}
	void OffsetBy(BPoint delta) { OffsetBy(delta.x, delta.y); }
	void OffsetBy(float dx, float dy)
	{
		left += dx;
		right += dx;
		top += dy;
		bottom += dy;
	}
	void OffsetTo(BPoint p) { OffsetTo(p.x, p.y); }
	void OffsetTo(float x, float y)
	{
		// Right and bottom move first because they need the old left and top. Moving (2, 3, 6, 8)
		// to (10, 10) gives right 6 + 8 = 14 and bottom 8 + 7 = 15, keeping width 4 and height 5.
		right += x - left;
		bottom += y - top;
		left = x;
		top = y;
	}

	BRect& InsetBySelf(BPoint delta)
	{
		InsetBy(delta);
		return *this;
	}
	BRect& InsetBySelf(float dx, float dy)
	{
		InsetBy(dx, dy);
		return *this;
	}
	BRect InsetByCopy(BPoint delta) const { return InsetByCopy(delta.x, delta.y); }
	BRect InsetByCopy(float dx, float dy) const
	{
		BRect copy(*this);
		copy.InsetBy(dx, dy);
		return copy;
	}
	BRect& OffsetBySelf(BPoint delta)
	{
		OffsetBy(delta);
		return *this;
	}
	BRect& OffsetBySelf(float dx, float dy)
	{
		OffsetBy(dx, dy);
		return *this;
	}
	BRect OffsetByCopy(BPoint delta) const { return OffsetByCopy(delta.x, delta.y); }
	BRect OffsetByCopy(float dx, float dy) const
	{
		BRect copy(*this);
		copy.OffsetBy(dx, dy);
		return copy;
	}
	BRect& OffsetToSelf(BPoint p)
	{
		OffsetTo(p);
		return *this;
	}
	BRect& OffsetToSelf(float x, float y)
	{
		OffsetTo(x, y);
		return *this;
	}
	BRect OffsetToCopy(BPoint p) const { return OffsetToCopy(p.x, p.y); }
	BRect OffsetToCopy(float x, float y) const
	{
		BRect copy(*this);
		copy.OffsetTo(x, y);
		return copy;
	}

	bool operator==(BRect r) const
	{
		return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
	}
	bool operator!=(BRect r) const { return !(*this == r); }

	// Intersection; invalid when the two do not meet.
	BRect operator&(BRect r) const
	{
		// Takes the larger left and top and the smaller right and bottom. (0, 0, 4, 4) and (6, 0,
		// 9, 4) give (6, 0, 4, 4), which is invalid because right is below left.
		return BRect(left > r.left ? left : r.left, top > r.top ? top : r.top,
		             right < r.right ? right : r.right, bottom < r.bottom ? bottom : r.bottom);
	}
	// The smallest rectangle holding both.
	BRect operator|(BRect r) const
	{
		// Validity is not checked, so an invalid operand still counts: a default rectangle joined
		// with (10, 10, 19, 19) gives (0, 0, 19, 19).
		return BRect(left < r.left ? left : r.left, top < r.top ? top : r.top,
		             right > r.right ? right : r.right, bottom > r.bottom ? bottom : r.bottom);
	}

	bool IsValid() const { return left <= right && top <= bottom; }
	float Width() const { return right - left; }
	// Rounds a fractional width up, so 9.5 gives 10. It is still the distance between edges: a
	// rectangle 10 pixels wide answers 9.
	int32 IntegerWidth() const { return (int32)ceilf(right - left); }
	float Height() const { return bottom - top; }
	int32 IntegerHeight() const { return (int32)ceilf(bottom - top); }
	BSize Size() const { return BSize(Width(), Height()); }

	bool Intersects(BRect r) const
	{
		// The edge tests below assume ordered edges. Without this check, the invalid (5, 5, 4, 4)
		// would count as meeting (0, 0, 9, 9).
		if (!IsValid() || !r.IsValid())
			return false;
		// Strict comparisons, because edges belong to the rectangle: two that share just an edge
		// or a corner do intersect.
		return !(r.left > right || r.right < left || r.top > bottom || r.bottom < top);
	}
	bool Contains(BPoint p) const
	{
		return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
	}
	bool Contains(BRect r) const
	{
		return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
	}
};

#include <KitHeaderEnd.h>
#endif
