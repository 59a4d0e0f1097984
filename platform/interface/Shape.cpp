/*
 * Stores a path as a list of operation words and a list of the points they use, in order. Builder
 * methods append to both lists, archiving saves and restores them as they stand, and the iterator
 * walks the operations and hands each one its slice of points. The operations' counts must not add
 * up to more than the points held.
 */
#include <Shape.h>

#include <Message.h>

#include <algorithm>

namespace {

const uint32 kMoveTo = 0x80000000;
const uint32 kLineTo = 0x40000000;
const uint32 kBezierTo = 0x20000000;
const uint32 kClose = 0x10000000;
// The top four bits give the kind and the other 28 the number of points, so 0x40000003 is a run of
// three lines.
const uint32 kKinds = 0xF0000000;

} // namespace

BShapeIterator::BShapeIterator() {}

BShapeIterator::~BShapeIterator() {}

status_t BShapeIterator::IterateMoveTo(BPoint* point)
{
	return B_OK;
}

status_t BShapeIterator::IterateLineTo(int32 lineCount, BPoint* linePoints)
{
	return B_OK;
}

status_t BShapeIterator::IterateBezierTo(int32 bezierCount, BPoint* bezierPoints)
{
	return B_OK;
}

status_t BShapeIterator::IterateClose()
{
	return B_OK;
}

status_t BShapeIterator::Iterate(BShape* shape)
{
	if (shape == NULL)
		return B_BAD_VALUE;
	// The hooks get pointers into the shape's own storage. Writing through them alters the shape,
	// and a hook that adds to the shape would invalidate them.
	BPoint* points = shape->fPoints.data();
	size_t at = 0;
	for (uint32 op : shape->fOps) {
		uint32 count = op & ~kKinds;
		if (at + count > shape->fPoints.size())
			return B_BAD_DATA;
		status_t status = B_OK;
		switch (op & kKinds) {
			case kMoveTo:
				status = IterateMoveTo(points + at);
				break;
			case kLineTo:
				status = IterateLineTo((int32)count, points + at);
				break;
			case kBezierTo:
				// The stored count is in points but the hook expects curves, so 6 points are
				// passed as 2.
				status = IterateBezierTo((int32)(count / 3), points + at);
				break;
			case kClose:
				status = IterateClose();
				break;
		}
		// Any status other than B_OK ends the walk and is returned to the caller.
		if (status != B_OK)
			return status;
		at += count;
	}
	return B_OK;
}

BShape::BShape() {}

BShape::BShape(const BShape& other) : BArchivable(), fOps(other.fOps), fPoints(other.fPoints) {}

BShape::BShape(BMessage* archive) : BArchivable(archive)
{
	if (archive == NULL)
		return;
	int32 op;
	for (int32 i = 0; archive->FindInt32("ops", i, &op) == B_OK; i++)
		fOps.push_back((uint32)op);
	BPoint point;
	for (int32 i = 0; archive->FindPoint("pts", i, &point) == B_OK; i++)
		fPoints.push_back(point);
	// Operations that name more points than the archive holds are dropped.
	size_t needed = 0;
	for (size_t i = 0; i < fOps.size(); i++) {
		needed += fOps[i] & ~kKinds;
		if (needed > fPoints.size()) {
			// Cuts this operation and those after it. With counts of 1, 3 and 3 but 5 points, the
			// running sum is 1, 4, 7, so the third is dropped.
			fOps.resize(i);
			break;
		}
	}
}

BShape::~BShape() {}

BShape& BShape::operator=(const BShape& other)
{
	fOps = other.fOps;
	fPoints = other.fPoints;
	return *this;
}

status_t BShape::Archive(BMessage* archive, bool deep) const
{
	status_t status = BArchivable::Archive(archive, deep);
	for (size_t i = 0; status == B_OK && i < fOps.size(); i++)
		status = archive->AddInt32("ops", (int32)fOps[i]);
	for (size_t i = 0; status == B_OK && i < fPoints.size(); i++)
		status = archive->AddPoint("pts", fPoints[i]);
	return status;
}

BArchivable* BShape::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BShape"))
		return NULL;
	return new BShape(archive);
}

void BShape::Clear()
{
	fOps.clear();
	fPoints.clear();
}

BRect BShape::Bounds() const
{
	if (fPoints.empty())
		return BRect();
	// Starts from a real point, since a default BRect would pull the result towards its own edges.
	// Bezier control points count too, so the bounds can be larger than the curve drawn.
	BRect bounds(fPoints[0], fPoints[0]);
	for (const BPoint& point : fPoints) {
		bounds.left = std::min(bounds.left, point.x);
		bounds.top = std::min(bounds.top, point.y);
		bounds.right = std::max(bounds.right, point.x);
		bounds.bottom = std::max(bounds.bottom, point.y);
	}
	return bounds;
}

BPoint BShape::CurrentPosition() const
{
	// Close adds no point, so the position after it is still the last point added.
	return fPoints.empty() ? BPoint(0, 0) : fPoints.back();
}

status_t BShape::AddShape(const BShape* other)
{
	if (other == NULL)
		return B_BAD_VALUE;
	// Operations are copied as they are, so a line run at the join stays separate from the one
	// before it.
	fOps.insert(fOps.end(), other->fOps.begin(), other->fOps.end());
	fPoints.insert(fPoints.end(), other->fPoints.begin(), other->fPoints.end());
	return B_OK;
}

status_t BShape::MoveTo(BPoint point)
{
	fOps.push_back(kMoveTo | 1);
	fPoints.push_back(point);
	return B_OK;
}

// A MoveTo and two LineTo calls store the words 0x80000001 and 0x40000002 with three points.
status_t BShape::LineTo(BPoint point)
{
	// Runs of lines share one operation.
	if (!fOps.empty() && (fOps.back() & kKinds) == kLineTo)
		fOps.back()++;
	else
		fOps.push_back(kLineTo | 1);
	fPoints.push_back(point);
	return B_OK;
}

status_t BShape::BezierTo(BPoint controlPoints[3])
{
	if (controlPoints == NULL)
		return B_BAD_VALUE;
	return BezierTo(controlPoints[0], controlPoints[1], controlPoints[2]);
}

// The count grows by three points per curve, so two curves in a row are stored as 0x20000006.
status_t BShape::BezierTo(const BPoint& control1, const BPoint& control2, const BPoint& endPoint)
{
	if (!fOps.empty() && (fOps.back() & kKinds) == kBezierTo)
		fOps.back() += 3;
	else
		fOps.push_back(kBezierTo | 3);
	fPoints.push_back(control1);
	fPoints.push_back(control2);
	fPoints.push_back(endPoint);
	return B_OK;
}

status_t BShape::Close()
{
	// Carries no points, and ends any run, so a following LineTo starts a new operation.
	fOps.push_back(kClose);
	return B_OK;
}
