#ifndef _SHAPE_H
#define _SHAPE_H
#include <KitHeaderBegin.h>

#include <Archivable.h>
#include <Point.h>
#include <Rect.h>

#include <vector>

class BShape;

// Walks a shape's path: one call per run of operations of one kind.
class BShapeIterator {
public:
	BShapeIterator();
	virtual ~BShapeIterator();

	virtual status_t IterateMoveTo(BPoint* point);
	virtual status_t IterateLineTo(int32 lineCount, BPoint* linePoints);
	virtual status_t IterateBezierTo(int32 bezierCount, BPoint* bezierPoints);
	virtual status_t IterateClose();

	status_t Iterate(BShape* shape);
};

// A path of lines and cubic Bézier curves, stroked or filled by a view.
class BShape : public BArchivable {
public:
	BShape();
	BShape(const BShape& other);
	BShape(BMessage* archive);
	virtual ~BShape();

	BShape& operator=(const BShape& other);

	virtual status_t Archive(BMessage* archive, bool deep = true) const;
	static BArchivable* Instantiate(BMessage* archive);

	void Clear();
	BRect Bounds() const;
	BPoint CurrentPosition() const;

	status_t AddShape(const BShape* other);
	status_t MoveTo(BPoint point);
	status_t LineTo(BPoint point);
	status_t BezierTo(BPoint controlPoints[3]);
	status_t BezierTo(const BPoint& control1, const BPoint& control2, const BPoint& endPoint);
	status_t Close();

private:
	friend class BShapeIterator;

	// One entry per operation: its kind in the top bits, its point count below.
	std::vector<uint32> fOps;
	std::vector<BPoint> fPoints;
};

#include <KitHeaderEnd.h>
#endif
