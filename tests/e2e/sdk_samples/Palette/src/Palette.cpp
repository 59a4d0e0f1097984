// Palette: three swatches drawn by the view and a fourth from a bitmap.
#include <Be.h>

#include "Swatches.h"

class PaletteView : public BView {
public:
	PaletteView(BRect frame)
		:
		BView(frame, "palette", B_FOLLOW_ALL, B_WILL_DRAW),
		fBitmap(BRect(0, 0, 39, 39), B_RGB_32_BIT)
	{
		SetViewColor(255, 255, 255);
		// Yellow, written straight into the bitmap's bits.
		uint32* bits = (uint32*)fBitmap.Bits();
		int32 count = fBitmap.BitsLength() / 4;
		for (int32 i = 0; i < count; i++)
			bits[i] = 0xFFFFFF00;
	}

	virtual void Draw(BRect)
	{
		for (int32 i = 0; i < kSwatchCount; i++) {
			SetHighColor(kSwatches[i]);
			FillRect(BRect(10 + i * 50, 10, 49 + i * 50, 49));
		}
		DrawBitmap(&fBitmap, BPoint(160, 10));
	}

private:
	BBitmap fBitmap;
};

int main()
{
	BApplication app("application/x-vnd.Sample-Palette");
	BWindow* window = new BWindow(BRect(100, 100, 319, 169), "Palette", B_TITLED_WINDOW,
		B_QUIT_ON_WINDOW_CLOSE);
	window->AddChild(new PaletteView(window->Bounds()));
	window->Show();
	app.Run();
	return 0;
}
