// Where a print job has a view tree draw: a page of a cairo PDF surface.
#ifndef KIT_PRINT_TARGET_H
#define KIT_PRINT_TARGET_H

#include <Point.h>
#include <Rect.h>

#include <cairo.h>

class BView;

namespace kit {

struct PrintTarget {
	cairo_t* cairo; // the page, in points, without a transformation
	BView* root;    // the view being printed, with its children
	BRect area;     // what of the root is printed, in its coordinates
	BPoint offset;  // where the root's origin lies on the page
};

// The target that a view draws into on this thread, when a print job is
// drawing its tree here; null otherwise.
PrintTarget* PrintTargetFor(const BView* view);

// Makes a target current on this thread for its lifetime.
class PrintScope {
public:
	explicit PrintScope(PrintTarget* target);
	~PrintScope();
	PrintScope(const PrintScope&) = delete;
	PrintScope& operator=(const PrintScope&) = delete;

private:
	PrintTarget* fPrevious;
};

} // namespace kit

#endif
