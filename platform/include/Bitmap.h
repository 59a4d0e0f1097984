/*
 * Declares an in-memory pixel buffer that keeps its state behind one pointer to a type left
 * incomplete here, so users of the class do not depend on that layout. Pixels are reached through
 * a raw pointer or copied in from a buffer or another bitmap. A second group of calls manages
 * child views and the lock that drawing through them needs.
 */
#ifndef _BITMAP_H
#define _BITMAP_H
#include <KitHeaderBegin.h>

#include <Archivable.h>
#include <GraphicsDefs.h>
#include <Rect.h>

class BView;
class BWindow;

namespace kit {
class BitmapData;
}

// Some flags include others: B_BITMAP_IS_CONTIGUOUS is 0x10 | 0x08 | 0x04 = 0x1c. Test such a flag
// with (flags & flag) == flag, since a plain non-zero test also succeeds when just the area bit is
// set.
enum {
	B_BITMAP_CLEAR_TO_WHITE = 0x00000001,
	B_BITMAP_ACCEPTS_VIEWS = 0x00000002,
	B_BITMAP_IS_AREA = 0x00000004,
	B_BITMAP_IS_LOCKED = 0x00000008 | B_BITMAP_IS_AREA,
	B_BITMAP_IS_CONTIGUOUS = 0x00000010 | B_BITMAP_IS_LOCKED,
	B_BITMAP_IS_OFFSCREEN = 0x00000020,
	B_BITMAP_WILL_OVERLAY = 0x00000040 | B_BITMAP_IS_OFFSCREEN,
	B_BITMAP_RESERVE_OVERLAY_CHANNEL = 0x00000080,
	B_BITMAP_NO_SERVER_LINK = 0x00000100
};

#define B_ANY_BYTES_PER_ROW -1

// Pixels in memory. A bitmap that accepts views has an off-screen window:
// views added to it draw into its pixels while it is locked.
class BBitmap : public BArchivable {
public:
	BBitmap(BRect bounds, uint32 flags, color_space colorSpace,
	        int32 bytesPerRow = B_ANY_BYTES_PER_ROW);
	BBitmap(BRect bounds, color_space colorSpace, bool acceptsViews = false,
	        bool needsContiguous = false);
	BBitmap(const BBitmap& source, uint32 flags);
	BBitmap(const BBitmap& source);
	BBitmap(const BBitmap* source, bool acceptsViews = false, bool needsContiguous = false);
	virtual ~BBitmap();

	status_t InitCheck() const;
	bool IsValid() const;

	// Reports success as B_OK, which is zero, while Lock returns true, so the two results need
	// opposite tests.
	status_t LockBits(uint32* state = NULL);
	void UnlockBits();

	void* Bits() const;
	int32 BitsLength() const;
	int32 BytesPerRow() const;
	color_space ColorSpace() const;
	BRect Bounds() const;
	uint32 Flags() const;

	void SetBits(const void* data, int32 length, int32 offset, color_space colorSpace);
	status_t ImportBits(const void* data, int32 length, int32 bpr, int32 offset,
	                    color_space colorSpace);
	status_t ImportBits(const BBitmap* bitmap);

	void AddChild(BView* view);
	bool RemoveChild(BView* view);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* viewName) const;
	BView* FindView(BPoint point) const;
	bool Lock();
	void Unlock();
	bool IsLocked() const;

	BBitmap& operator=(const BBitmap& source);

private:
	friend class kit::BitmapData;

	void _Init(BRect bounds, uint32 flags, color_space colorSpace, int32 bytesPerRow);
	void _CopyFrom(const BBitmap& source);

	kit::BitmapData* fData;
};

#include <KitHeaderEnd.h>
#endif
