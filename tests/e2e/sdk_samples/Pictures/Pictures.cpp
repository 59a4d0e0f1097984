// Pictures: draws four coloured squares into a bitmap, saves it as PNG, JPEG
// and BMP through the translator roster, reads each file back and shows the
// three side by side; then prints the view.
#include <Application.h>
#include <Bitmap.h>
#include <BitmapStream.h>
#include <File.h>
#include <PrintJob.h>
#include <TranslationUtils.h>
#include <TranslatorRoster.h>
#include <View.h>
#include <Window.h>

#include <stdio.h>

// Red, blue / yellow, green squares, 32 pixels each.
static BBitmap* MakeSquares()
{
	const rgb_color colors[4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255},
		{0, 160, 0, 255}};
	// BRect edges are inclusive, so 0 to 63 gives 64 pixels a side.
	BBitmap* bitmap = new BBitmap(BRect(0, 0, 63, 63), B_RGB32);
	for (int32 y = 0; y < 64; y++) {
		// Rows are stepped by BytesPerRow() because a row may be padded beyond its pixels.
		uint8* row = (uint8*)bitmap->Bits() + y * bitmap->BytesPerRow();
		for (int32 x = 0; x < 64; x++) {
			// Integer division picks the square: x 40, y 10 gives 0 * 2 + 1 = 1, blue; x 10, y 40
			// gives 2, yellow.
			rgb_color color = colors[(y / 32) * 2 + x / 32];
			// Blue, green, red, alpha in memory.
			row[x * 4] = color.blue;
			row[x * 4 + 1] = color.green;
			row[x * 4 + 2] = color.red;
			row[x * 4 + 3] = 255;
		}
	}
	return bitmap;
}

static status_t Save(BBitmap* bitmap, const char* path, uint32 format)
{
	BBitmapStream stream(bitmap);
	BFile file(path, B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
	// With no source info or settings passed, the roster identifies the input itself; format picks
	// the output type.
	status_t status = BTranslatorRoster::Default()->Translate(&stream, NULL, NULL, &file,
		format);
	// The stream's destructor deletes a bitmap it still holds; detaching it lets main() save the
	// same one again and delete it itself.
	stream.DetachBitmap(&bitmap);
	return status;
}

class PicturesView : public BView {
public:
	PicturesView(BRect frame)
		:
		BView(frame, "pictures", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(255, 255, 255);
		const char* names[3] = {"squares.png", "squares.jpg", "squares.bmp"};
		for (int i = 0; i < 3; i++) {
			fPictures[i] = BTranslationUtils::GetBitmapFile(names[i]);
			if (fPictures[i] == NULL)
				printf("could not read %s\n", names[i]);
		}
	}

	~PicturesView()
	{
		for (int i = 0; i < 3; i++)
			delete fPictures[i];
	}

	virtual void Draw(BRect)
	{
		for (int i = 0; i < 3; i++) {
			// A picture that failed to load leaves its place empty; the third starts at 10 + 2 *
			// 80 = 170.
			if (fPictures[i] != NULL)
				DrawBitmap(fPictures[i], BPoint(10 + i * 80, 10));
		}
		SetHighColor(0, 0, 0);
		DrawString("PNG   JPEG   BMP", BPoint(10, 100));
	}

private:
	BBitmap* fPictures[3];
};

int main()
{
	BApplication app("application/x-vnd.Sample-Pictures");
	BBitmap* squares = MakeSquares();
	Save(squares, "squares.png", B_PNG_FORMAT);
	Save(squares, "squares.jpg", B_JPEG_FORMAT);
	Save(squares, "squares.bmp", B_BMP_FORMAT);
	delete squares;

	BWindow* window = new BWindow(BRect(80, 80, 339, 199), "Pictures", B_TITLED_WINDOW,
		B_QUIT_ON_WINDOW_CLOSE);
	// The constructor reads the files back, so the three saves have to come before it.
	PicturesView* view = new PicturesView(window->Bounds());
	window->AddChild(view);
	window->Show();

	BPrintJob job("Pictures");
	// Unless the page setup answers B_OK nothing is printed, and the program runs on regardless.
	if (job.ConfigPage() == B_OK) {
		job.BeginJob();
		if (job.CanContinue()) {
			job.DrawView(view, view->Bounds(), BPoint(0, 0));
			job.SpoolPage();
			job.CommitJob();
		}
	}
	app.Run();
	return 0;
}
