/*
 * Stores an area of pixels as a list of rectangles with inclusive edges, ordered by top and then
 * left, without overlaps. Set operations that no shortcut settles go through Combine, which turns
 * both lists into half-open bands, joins them strip by strip and returns a new list. _Adopt then
 * swaps that list in and recomputes the bounds. Queries rely on the order to stop early and on the
 * bounds to reject quickly, so code that changes the list must keep both right.
 */
#include <Region.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Half-open spans and bands: [x1, x2) x [y1, y2).
struct Span {
	// An inclusive right edge of 9 becomes x2 = 10, so the width is x2 - x1 and touching spans
	// share a value.
	int32 x1, x2;
	bool operator==(const Span&) const = default;
};

// Spans that cover the same rows, from left to right.
struct Band {
	int32 y1, y2;
	std::vector<Span> spans;
};

// Neighbors in the list with the same top form one band, whose height comes from the first of
// them. This needs the region's order, in which rectangles of a band stand together and have the
// same bottom.
std::vector<Band> ToBands(const clipping_rect* data, int32 count)
{
	std::vector<Band> bands;
	for (int32 i = 0; i < count; i++) {
		const clipping_rect& r = data[i];
		if (bands.empty() || bands.back().y1 != r.top)
			bands.push_back(Band{r.top, r.bottom + 1, {}});
		bands.back().spans.push_back(Span{r.left, r.right + 1});
	}
	return bands;
}

// Finds the spans covering row y, or null in a gap. The cursor moves forward and keeps its place
// between calls, so y must not go down from one call to the next.
const std::vector<Span>* SpansAt(const std::vector<Band>& bands, size_t& cursor, int32 y)
{
	while (cursor < bands.size() && bands[cursor].y2 <= y)
		cursor++;
	if (cursor < bands.size() && bands[cursor].y1 <= y)
		return &bands[cursor].spans;
	return nullptr;
}

template <typename Op>
void CombineSpans(const std::vector<Span>* a, const std::vector<Span>* b, Op op,
                  std::vector<Span>& out)
{
	static const std::vector<Span> kNone;
	const std::vector<Span>& sa = a ? *a : kNone;
	const std::vector<Span>& sb = b ? *b : kNone;
	// Every edge toggles membership in its set; walk all edges in order.
	std::vector<std::pair<int32, int>> edges;
	edges.reserve(2 * (sa.size() + sb.size()));
	for (const Span& s : sa) {
		edges.push_back({s.x1, 1});
		edges.push_back({s.x2, 1});
	}
	for (const Span& s : sb) {
		edges.push_back({s.x1, 2});
		edges.push_back({s.x2, 2});
	}
	std::sort(edges.begin(), edges.end());
	bool inA = false, inB = false, inOut = false;
	int32 start = 0;
	for (size_t i = 0; i < edges.size();) {
		int32 x = edges[i].first;
		// Edges at the same x are taken together before op is asked. Touching spans [0,5) and
		// [5,10) switch off and on at 5 and leave no gap.
		for (; i < edges.size() && edges[i].first == x; i++) {
			if (edges[i].second == 1)
				inA = !inA;
			else
				inB = !inB;
		}
		// For a = [0,10), b = [5,15) and op "a != b", the result starts at 0, ends at 5, starts
		// again at 10 and ends at 15, giving [0,5) and [10,15).
		bool now = op(inA, inB);
		if (now && !inOut) {
			start = x;
		} else if (!now && inOut) {
			if (!out.empty() && out.back().x2 == start)
				out.back().x2 = x;
			else
				out.push_back(Span{start, x});
		}
		inOut = now;
	}
}

template <typename Op>
std::vector<clipping_rect> Combine(const clipping_rect* aData, int32 aCount,
                                   const clipping_rect* bData, int32 bCount, Op op)
{
	std::vector<Band> a = ToBands(aData, aCount);
	std::vector<Band> b = ToBands(bData, bCount);
	std::vector<int32> ys;
	ys.reserve(2 * (a.size() + b.size()));
	for (const Band& band : a) {
		ys.push_back(band.y1);
		ys.push_back(band.y2);
	}
	for (const Band& band : b) {
		ys.push_back(band.y1);
		ys.push_back(band.y2);
	}
	// Between two neighboring values neither input begins or ends a band, so the spans found at y1
	// hold for the whole strip.
	std::sort(ys.begin(), ys.end());
	ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

	std::vector<Band> result;
	size_t ca = 0, cb = 0;
	for (size_t i = 0; i + 1 < ys.size(); i++) {
		int32 y1 = ys[i], y2 = ys[i + 1];
		std::vector<Span> spans;
		CombineSpans(SpansAt(a, ca, y1), SpansAt(b, cb, y1), op, spans);
		if (spans.empty())
			continue;
		// Strips that touch and have equal spans are joined, which keeps the list short and cuts
		// equal areas the same way.
		if (!result.empty() && result.back().y2 == y1 && result.back().spans == spans)
			result.back().y2 = y2;
		else
			result.push_back(Band{y1, y2, std::move(spans)});
	}

	std::vector<clipping_rect> rects;
	for (const Band& band : result) {
		for (const Span& s : band.spans)
			rects.push_back(clipping_rect{s.x1, band.y1, s.x2 - 1, band.y2 - 1});
	}
	return rects;
}

// Rounds outward so that partly covered pixels belong to the region: (0.5, 0.5, 9.2, 9.2) becomes
// (0, 0, 10, 10). False for an invalid rectangle, with out untouched.
bool ToInternal(const BRect& r, clipping_rect& out)
{
	if (!r.IsValid())
		return false;
	out.left = (int32)std::floor(r.left);
	out.top = (int32)std::floor(r.top);
	out.right = (int32)std::ceil(r.right);
	out.bottom = (int32)std::ceil(r.bottom);
	return true;
}

bool IsValid(const clipping_rect& r)
{
	return r.left <= r.right && r.top <= r.bottom;
}

BRect ToBRect(const clipping_rect& r)
{
	return BRect(r.left, r.top, r.right, r.bottom);
}

// Right lies left of left, so IsValid rejects it and no point falls within it.
const clipping_rect kEmptyBounds = {0, 0, -1, -1};

bool Encloses(const clipping_rect& outer, const clipping_rect& inner)
{
	return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
	       outer.bottom >= inner.bottom;
}

bool Disjoint(const clipping_rect& a, const clipping_rect& b)
{
	return a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
}

} // namespace

BRegion::BRegion() : fData(nullptr), fCount(0), fBounds(kEmptyBounds) {}

// The fields need their empty values first, because the assignment ends in _Adopt, which frees
// fData.
BRegion::BRegion(const BRegion& other) : fData(nullptr), fCount(0), fBounds(kEmptyBounds)
{
	*this = other;
}

BRegion::BRegion(const BRect rect) : fData(nullptr), fCount(0), fBounds(kEmptyBounds)
{
	Set(rect);
}

BRegion::~BRegion()
{
	free(fData);
}

BRegion& BRegion::operator=(const BRegion& other)
{
	if (this == &other)
		return *this;
	// The copy is made before the old list goes, so a failed allocation leaves this region as it
	// was.
	clipping_rect* copy = nullptr;
	if (other.fCount > 0) {
		copy = (clipping_rect*)malloc(sizeof(clipping_rect) * other.fCount);
		if (copy == nullptr)
			return *this;
		memcpy(copy, other.fData, sizeof(clipping_rect) * other.fCount);
	}
	_Adopt(copy, other.fCount);
	return *this;
}

bool BRegion::operator==(const BRegion& other) const
{
	if (fCount != other.fCount)
		return false;
	// Compares the lists in order, which works because areas are cut into bands in one fixed way.
	for (int32 i = 0; i < fCount; i++) {
		const clipping_rect& a = fData[i];
		const clipping_rect& b = other.fData[i];
		if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
			return false;
	}
	return true;
}

// Takes over data, which must come from malloc since it is released with free, and must not be the
// current list. An empty region has count 0 and a null list.
void BRegion::_Adopt(clipping_rect* data, int32 count)
{
	free(fData);
	fData = data;
	fCount = count;
	if (count == 0) {
		fBounds = kEmptyBounds;
		return;
	}
	fBounds = data[0];
	for (int32 i = 1; i < count; i++) {
		fBounds.left = std::min(fBounds.left, data[i].left);
		fBounds.top = std::min(fBounds.top, data[i].top);
		fBounds.right = std::max(fBounds.right, data[i].right);
		fBounds.bottom = std::max(fBounds.bottom, data[i].bottom);
	}
}

namespace {

// Uses malloc to match the free in _Adopt and the destructor.
clipping_rect* CopyOut(const std::vector<clipping_rect>& rects)
{
	if (rects.empty())
		return nullptr;
	clipping_rect* data = (clipping_rect*)malloc(sizeof(clipping_rect) * rects.size());
	if (data != nullptr)
		memcpy(data, rects.data(), sizeof(clipping_rect) * rects.size());
	return data;
}

} // namespace

void BRegion::Set(BRect rect)
{
	clipping_rect r;
	if (ToInternal(rect, r))
		Set(r);
	else
		MakeEmpty();
}

void BRegion::Set(clipping_rect rect)
{
	// An invalid rectangle empties the region instead of leaving the old area.
	if (!IsValid(rect)) {
		MakeEmpty();
		return;
	}
	clipping_rect* data = (clipping_rect*)malloc(sizeof(clipping_rect));
	if (data == nullptr)
		return;
	data[0] = rect;
	_Adopt(data, 1);
}

BRect BRegion::Frame() const
{
	return ToBRect(fBounds);
}

clipping_rect BRegion::FrameInt() const
{
	return fBounds;
}

BRect BRegion::RectAt(int32 index)
{
	return static_cast<const BRegion*>(this)->RectAt(index);
}

BRect BRegion::RectAt(int32 index) const
{
	return ToBRect(RectAtInt(index));
}

clipping_rect BRegion::RectAtInt(int32 index)
{
	return static_cast<const BRegion*>(this)->RectAtInt(index);
}

clipping_rect BRegion::RectAtInt(int32 index) const
{
	// An index out of range gives the empty rectangle, not an error.
	if (index < 0 || index >= fCount)
		return kEmptyBounds;
	return fData[index];
}

int32 BRegion::CountRects()
{
	return fCount;
}

int32 BRegion::CountRects() const
{
	return fCount;
}

bool BRegion::Intersects(BRect rect) const
{
	clipping_rect r;
	return ToInternal(rect, r) && Intersects(r);
}

bool BRegion::Intersects(clipping_rect r) const
{
	// The bounds rule out distant rectangles without a walk through the list.
	if (!IsValid(r) || r.left > fBounds.right || r.right < fBounds.left || r.top > fBounds.bottom ||
	    r.bottom < fBounds.top)
		return false;
	for (int32 i = 0; i < fCount; i++) {
		const clipping_rect& d = fData[i];
		// Tops do not decrease along the list, so nothing after this one can meet r.
		if (d.top > r.bottom)
			break;
		if (d.left <= r.right && d.right >= r.left && d.top <= r.bottom && d.bottom >= r.top)
			return true;
	}
	return false;
}

bool BRegion::Contains(BPoint point) const
{
	// floor puts -0.5 into pixel -1, where a plain cast would give 0.
	return Contains((int32)std::floor(point.x), (int32)std::floor(point.y));
}

bool BRegion::Contains(int32 x, int32 y)
{
	return static_cast<const BRegion*>(this)->Contains(x, y);
}

bool BRegion::Contains(int32 x, int32 y) const
{
	if (x < fBounds.left || x > fBounds.right || y < fBounds.top || y > fBounds.bottom)
		return false;
	for (int32 i = 0; i < fCount; i++) {
		const clipping_rect& d = fData[i];
		if (d.top > y)
			break;
		if (y <= d.bottom && x >= d.left && x <= d.right)
			return true;
	}
	return false;
}

void BRegion::PrintToStream() const
{
	BRect frame = Frame();
	printf("BRegion(%d rects) frame: BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)\n", (int)fCount,
	       frame.left, frame.top, frame.right, frame.bottom);
	for (int32 i = 0; i < fCount; i++) {
		const clipping_rect& d = fData[i];
		printf("  %d: (%d, %d, %d, %d)\n", (int)i, (int)d.left, (int)d.top, (int)d.right,
		       (int)d.bottom);
	}
}

void BRegion::OffsetBy(const BPoint& point)
{
	// The casts drop the fraction toward zero, so 2.7 moves by 2.
	OffsetBy((int32)point.x, (int32)point.y);
}

void BRegion::OffsetBy(int32 x, int32 y)
{
	if (fCount == 0)
		return;
	// An equal shift keeps order and gaps, so the list is changed in place and the bounds move
	// along.
	for (int32 i = 0; i < fCount; i++) {
		fData[i].left += x;
		fData[i].right += x;
		fData[i].top += y;
		fData[i].bottom += y;
	}
	fBounds.left += x;
	fBounds.right += x;
	fBounds.top += y;
	fBounds.bottom += y;
}

void BRegion::ScaleBy(BSize scale)
{
	ScaleBy(scale.width, scale.height);
}

void BRegion::ScaleBy(float x, float y)
{
	if (fCount == 0 || (x == 1.0f && y == 1.0f))
		return;
	// Scaled edges are rounded outward and may overlap, so the result is built with Include, which
	// merges them, and not by editing the list.
	BRegion scaled;
	for (int32 i = 0; i < fCount; i++) {
		const clipping_rect& d = fData[i];
		// The right edge is scaled as the exclusive right + 1. Doubling pixels 0 to 9 gives (9 +
		// 1) * 2 - 1 = 19, which is 20 pixels.
		scaled.Include(BRect(d.left * x, d.top * y, (d.right + 1) * x - 1, (d.bottom + 1) * y - 1));
	}
	*this = scaled;
}

void BRegion::MakeEmpty()
{
	_Adopt(nullptr, 0);
}

void BRegion::Include(BRect rect)
{
	clipping_rect r;
	if (ToInternal(rect, r))
		Include(r);
}

void BRegion::Include(clipping_rect rect)
{
	if (!IsValid(rect))
		return;
	// A one-rectangle region lets the general version do the work, shortcuts included.
	BRegion other;
	other.Set(rect);
	Include(&other);
}

void BRegion::Include(const BRegion* region)
{
	if (region == nullptr || region->fCount == 0)
		return;
	// Nothing to add when this single rectangle already covers the other's bounds.
	if (fCount == 1 && Encloses(fData[0], region->fBounds))
		return;
	// The other region is the whole result when this one is empty or lies within its single
	// rectangle.
	if (fCount == 0 || (region->fCount == 1 && Encloses(region->fData[0], fBounds))) {
		*this = *region;
		return;
	}
	// Combine has finished reading both lists before _Adopt frees the old one, so region may be
	// this object.
	std::vector<clipping_rect> rects = Combine(fData, fCount, region->fData, region->fCount,
	                                           [](bool a, bool b) { return a || b; });
	_Adopt(CopyOut(rects), (int32)rects.size());
}

void BRegion::Exclude(BRect rect)
{
	clipping_rect r;
	if (ToInternal(rect, r))
		Exclude(r);
}

void BRegion::Exclude(clipping_rect rect)
{
	if (!IsValid(rect))
		return;
	BRegion other;
	other.Set(rect);
	Exclude(&other);
}

void BRegion::Exclude(const BRegion* region)
{
	// Nothing is removed when either region is empty or their bounds do not meet.
	if (region == nullptr || region->fCount == 0 || fCount == 0 ||
	    Disjoint(fBounds, region->fBounds)) {
		return;
	}
	if (region->fCount == 1 && Encloses(region->fData[0], fBounds)) {
		MakeEmpty();
		return;
	}
	// Taking rows 5 to 9 from a square of 0 to 9 yields strips [0,5) and [5,10). The second is
	// empty and dropped, leaving (0, 0, 9, 4).
	std::vector<clipping_rect> rects = Combine(fData, fCount, region->fData, region->fCount,
	                                           [](bool a, bool b) { return a && !b; });
	_Adopt(CopyOut(rects), (int32)rects.size());
}

void BRegion::IntersectWith(const BRegion* region)
{
	// Unlike Include and Exclude, which ignore a null region, this treats it as empty, and so the
	// result is empty.
	if (region == nullptr || region->fCount == 0) {
		MakeEmpty();
		return;
	}
	// An empty region stays empty, and one inside the other's single rectangle is not cut.
	if (fCount == 0 || (region->fCount == 1 && Encloses(region->fData[0], fBounds)))
		return;
	if (Disjoint(fBounds, region->fBounds)) {
		MakeEmpty();
		return;
	}
	// The reverse case: the other region lies inside this rectangle and is the whole overlap.
	if (fCount == 1 && Encloses(fData[0], region->fBounds)) {
		*this = *region;
		return;
	}
	std::vector<clipping_rect> rects = Combine(fData, fCount, region->fData, region->fCount,
	                                           [](bool a, bool b) { return a && b; });
	_Adopt(CopyOut(rects), (int32)rects.size());
}

void BRegion::ExclusiveInclude(const BRegion* region)
{
	if (region == nullptr || region->fCount == 0)
		return;
	// Keeps the pixels that lie in exactly one of the two regions, so a region combined with
	// itself ends up empty.
	std::vector<clipping_rect> rects = Combine(fData, fCount, region->fData, region->fCount,
	                                           [](bool a, bool b) { return a != b; });
	_Adopt(CopyOut(rects), (int32)rects.size());
}
