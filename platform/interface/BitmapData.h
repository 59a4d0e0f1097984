// The pixels behind a BBitmap and their cairo surfaces.
#ifndef KIT_BITMAP_DATA_H
#define KIT_BITMAP_DATA_H

#include <Bitmap.h>
#include <Region.h>

#include <cairo.h>

namespace kit {

class BitmapData {
public:
	BitmapData() = default;
	~BitmapData();
	BitmapData(const BitmapData&) = delete;
	BitmapData& operator=(const BitmapData&) = delete;

	static BitmapData* Of(const BBitmap* bitmap) { return bitmap->fData; }

	// Where views of the bitmap draw (null when the colour space has none).
	cairo_surface_t* BeginDraw();
	void EndDraw();

	// A surface to paint the given pixel area from, for a drawing mode: the
	// pixels themselves when possible, else a converted copy (transparent
	// where the mode skips pixels). Answers a new reference; null on failure.
	cairo_surface_t* Source(bool over, bool alpha, const clipping_rect& area, int32* originX,
	                        int32* originY);

	// Whether B_RGB32 pixels of the area have the transparent magic colour.
	bool HasMagicPixels(const clipping_rect& area);

	// Keep the raw bytes and the surfaces in step.
	void SyncRaw();
	void TouchRaw();

	int32 Width() const { return width; }
	int32 Height() const { return height; }

	BRect bounds;
	color_space space = B_NO_COLOR_SPACE;
	uint32 flags = 0;
	int32 width = 0;
	int32 height = 0;
	int32 bytesPerRow = 0;
	status_t status = B_NO_INIT;

	// B_RGB32: the surface holds the pixels. B_CMAP8 and B_RGBA32: raw holds
	// the indices or straight-alpha pixels and the surface is a copy for
	// drawing (cairo's alpha is premultiplied). Others: raw only.
	cairo_surface_t* surface = nullptr;
	uint8* raw = nullptr;
	size_t rawLength = 0;
	bool surfaceNewer = false; // drawn into since raw was last updated
	bool rawNewer = false;     // raw handed out since the surface was last updated

	BWindow* window = nullptr; // accepts views
};

} // namespace kit

#endif
