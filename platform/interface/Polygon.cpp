/*
 * Keeps a growing array of points together with the rectangle around them. AddPoints and MapTo
 * change the points and then call _ComputeFrame, so Frame can answer from the stored rectangle.
 * The constructors start from an empty array and fill it through AddPoints or the assignment.
 */
#include <Polygon.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>

BPolygon::BPolygon(const BPoint* points, int32 count) : fCount(0), fPoints(NULL)
{
	AddPoints(points, count);
}

BPolygon::BPolygon(const BPolygon& other) : fCount(0), fPoints(NULL)
{
	*this = other;
}

BPolygon::BPolygon(const BPolygon* other) : fCount(0), fPoints(NULL)
{
	if (other != NULL)
		*this = *other;
}

BPolygon::BPolygon() : fCount(0), fPoints(NULL) {}

BPolygon::~BPolygon()
{
	delete[] fPoints;
}

BPolygon& BPolygon::operator=(const BPolygon& other)
{
	if (this == &other)
		return *this;
	delete[] fPoints;
	fPoints = NULL;
	fCount = 0;
	AddPoints(other.fPoints, other.fCount);
	return *this;
}

BRect BPolygon::Frame() const
{
	return fFrame;
}

void BPolygon::AddPoints(const BPoint* points, int32 count)
{
	if (points == NULL || count <= 0)
		return;
	// The old array is freed after both copies, so points may lie inside this polygon's own array.
	BPoint* grown = new BPoint[fCount + count];
	std::copy(fPoints, fPoints + fCount, grown);
	std::copy(points, points + count, grown + fCount);
	delete[] fPoints;
	fPoints = grown;
	fCount += count;
	_ComputeFrame();
}

int32 BPolygon::CountPoints() const
{
	return fCount;
}

void BPolygon::MapTo(BRect source, BRect destination)
{
	// A source without width or height would divide by zero below, so the points stay as they are.
	if (source.Width() == 0 || source.Height() == 0)
		return;
	float sx = destination.Width() / source.Width();
	float sy = destination.Height() / source.Height();
	for (int32 i = 0; i < fCount; i++) {
		// With source 0 to 10 and destination 100 to 120, sx is 2 and x = 5 becomes 110.
		fPoints[i].x = destination.left + (fPoints[i].x - source.left) * sx;
		fPoints[i].y = destination.top + (fPoints[i].y - source.top) * sy;
	}
	_ComputeFrame();
}

void BPolygon::PrintToStream() const
{
	for (int32 i = 0; i < fCount; i++)
		printf("BPoint(x:%.0f, y:%.0f)\n", fPoints[i].x, fPoints[i].y);
}

void BPolygon::_ComputeFrame()
{
	if (fCount == 0) {
		fFrame = BRect();
		return;
	}
	// Starting from the first point keeps the origin out of the frame: (5,5) and (2,8) give
	// (2,5,5,8).
	fFrame = BRect(fPoints[0], fPoints[0]);
	for (int32 i = 1; i < fCount; i++) {
		fFrame.left = std::min(fFrame.left, fPoints[i].x);
		fFrame.top = std::min(fFrame.top, fPoints[i].y);
		fFrame.right = std::max(fFrame.right, fPoints[i].x);
		fFrame.bottom = std::max(fFrame.bottom, fPoints[i].y);
	}
}
