// ScreenPalette: the screen's 256-colour palette as a grid, an 8-bit bitmap
// of the same indices, and a ramp mapped to the palette with IndexForColor.

#include <Application.h>
#include <Bitmap.h>
#include <Screen.h>
#include <View.h>
#include <Window.h>

#define CELL 12

class PaletteView : public BView {
public:
	PaletteView(BRect frame)
		: BView(frame, "palette", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(255, 255, 255);
		fIndices = NULL;
	}

	~PaletteView()
	{
		delete fIndices;
	}

	void AttachedToWindow()
	{
		// The same palette once more, as an 8-bit bitmap of the indices.
		fIndices = new BBitmap(BRect(0, 0, 127, 15), B_COLOR_8_BIT);
		uint8 *bits = (uint8 *)fIndices->Bits();
		for (int32 y = 0; y < 16; y++)
			for (int32 x = 0; x < 128; x++)
				bits[y * fIndices->BytesPerRow() + x] = (uint8)(x * 2);
	}

	void Draw(BRect)
	{
		BScreen screen(Window());
		for (int32 i = 0; i < 256; i++) {
			rgb_color c = screen.ColorForIndex(i);
			SetHighColor(c);
			float x = 10 + (i % 16) * CELL;
			float y = 10 + (i / 16) * CELL;
			FillRect(BRect(x, y, x + CELL - 2, y + CELL - 2));
		}

		DrawBitmap(fIndices, BPoint(10, 210));

		// A ramp from blue to red; the colours leave alpha unset.
		for (int32 x = 0; x < 192; x++) {
			rgb_color want;
			want.red = x * 255 / 191;
			want.green = 0;
			want.blue = 255 - want.red;
			uint8 index = screen.IndexForColor(want);
			SetHighColor(screen.ColorForIndex(index));
			StrokeLine(BPoint(10 + x, 240), BPoint(10 + x, 270));
		}
	}

private:
	BBitmap *fIndices;
};

class PaletteWindow : public BWindow {
public:
	PaletteWindow()
		: BWindow(BRect(100, 100, 311, 389), "Screen Palette", B_TITLED_WINDOW,
			B_NOT_RESIZABLE)
	{
		AddChild(new PaletteView(Bounds()));
	}

	bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

int
main()
{
	BApplication app("application/x-vnd.Sample-ScreenPalette");
	BScreen screen;
	if (!screen.IsValid())
		return 1;
	(new PaletteWindow())->Show();
	app.Run();
	return 0;
}
