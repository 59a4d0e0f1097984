/*
 * Declares a list of points kept together with its count and a stored bounding frame.
 */
#ifndef _POLYGON_H
#define _POLYGON_H
#include <KitHeaderBegin.h>

#include <Rect.h>

class BView;

class BPolygon {
public:
	BPolygon(const BPoint* points, int32 count);
	BPolygon(const BPolygon& other);
	BPolygon(const BPolygon* other);
	BPolygon();
	virtual ~BPolygon();

	BPolygon& operator=(const BPolygon& other);

	BRect Frame() const;
	void AddPoints(const BPoint* points, int32 count);
	int32 CountPoints() const;
	// Maps the points from one rectangle's coordinates to another's.
	void MapTo(BRect source, BRect destination);
	void PrintToStream() const;

private:
	friend class BView;

	// Returns the internal array and not a copy, for BView's use as a friend; CountPoints() gives
	// its length.
	const BPoint* Points() const { return fPoints; }
	void _ComputeFrame();

	BRect fFrame;
	int32 fCount;
	BPoint* fPoints;
};

#include <KitHeaderEnd.h>
#endif
