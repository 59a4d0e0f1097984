/*
 * Defines a pair of float coordinates with componentwise arithmetic. The small operations are
 * inline and change or return plain values, so points can be copied freely.
 */
#ifndef _POINT_H
#define _POINT_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

class BRect;

class BPoint {
public:
	float x;
	float y;

	BPoint() : x(0.0f), y(0.0f) {}
	BPoint(float x, float y) : x(x), y(y) {}
	BPoint(const BPoint& other) : x(other.x), y(other.y) {}

	BPoint& operator=(const BPoint& other)
	{
		x = other.x;
		y = other.y;
		return *this;
	}

	void Set(float x, float y)
	{
		// The parameters hide the members of the same name, so this-> is needed; without it each
		// parameter would be assigned to itself.
		this->x = x;
		this->y = y;
	}

	// Moves the point to the nearest point inside the rectangle.
	void ConstrainTo(BRect rect);
	void PrintToStream() const;

	BPoint operator-() const { return BPoint(-x, -y); }
	BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
	BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }
	BPoint& operator+=(const BPoint& other)
	{
		x += other.x;
		y += other.y;
		return *this;
	}
	BPoint& operator-=(const BPoint& other)
	{
		x -= other.x;
		y -= other.y;
		return *this;
	}
	// Compares exactly, with no tolerance: coordinates that differ by rounding are unequal, and a
	// NaN coordinate makes a point unequal to itself.
	bool operator==(const BPoint& other) const { return x == other.x && y == other.y; }
	bool operator!=(const BPoint& other) const { return x != other.x || y != other.y; }
};

extern const BPoint B_ORIGIN;

#include <KitHeaderEnd.h>
#endif
