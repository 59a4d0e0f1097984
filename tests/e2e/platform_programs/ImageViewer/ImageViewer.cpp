// ImageViewer: shows an image read by the Translation Kit, with a menu of
// the formats the installed translators can write it in.

#include <Application.h>
#include <Bitmap.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Path.h>
#include <TranslationKit.h>
#include <View.h>
#include <Window.h>

#include <stdio.h>

// Opens a window for each image named on the command line, or for sample.png when there is none.
// ViewerApp loads the bitmap and hands it through ViewerWindow to ImageView, which owns it from
// then on. An image that cannot be loaded takes the same path as NULL and ends as a "No image"
// text. Closing one window quits the whole application.
class ImageView : public BView {
public:
	ImageView(BRect frame, BBitmap *bitmap)
		: BView(frame, "image", B_FOLLOW_ALL, B_WILL_DRAW), fBitmap(bitmap)
	{
		// The background is not cleared before drawing, which avoids a flash, so Draw() has to
		// fill the update area itself.
		SetViewColor(B_TRANSPARENT_COLOR);
	}

	~ImageView() { delete fBitmap; }

	void Draw(BRect update)
	{
		SetHighColor(255, 255, 255);
		FillRect(update);
		if (fBitmap != NULL)
			DrawBitmap(fBitmap, BPoint(10, 10));
		else {
			SetHighColor(0, 0, 0);
			DrawString("No image", BPoint(10, 20));
		}
	}

private:
	BBitmap *fBitmap;
};

class ViewerWindow : public BWindow {
public:
	ViewerWindow(const char *path, BBitmap *bitmap)
		: BWindow(BRect(100, 100, 399, 299), "Image Viewer", B_DOCUMENT_WINDOW, 0)
	{
		BMenuBar *bar = new BMenuBar(BRect(0, 0, 0, 0), "bar");
		BMenu *file = new BMenu("File");
		BMenu *saveAs = new BMenu("Save As");
		AddFormats(saveAs);
		file->AddItem(saveAs);
		file->AddSeparatorItem();
		file->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q'));
		bar->AddItem(file);
		// The bar starts with an empty rectangle and gets its real size when attached, so its
		// frame is read after this to place the image below it.
		AddChild(bar);

		BRect r = Bounds();
		r.top = bar->Frame().bottom + 1;
		AddChild(new ImageView(r, bitmap));

		BPath name(path);
		// The title is the last part of the path: "photos/cat.png" gives "cat.png".
		SetTitle(name.Leaf());
	}

	bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	void AddFormats(BMenu *menu)
	{
		BTranslatorRoster *roster = BTranslatorRoster::Default();
		translator_id *translators;
		int32 count;
		if (roster->GetAllTranslators(&translators, &count) != B_OK)
			return;
		for (int32 i = 0; i < count; i++) {
			const translation_format *formats;
			int32 formatCount;
			// A translator that cannot list its output formats is passed over, and the rest are
			// still added.
			if (roster->GetOutputFormats(translators[i], &formats, &formatCount) != B_OK)
				continue;
			for (int32 j = 0; j < formatCount; j++) {
				// Keeps the formats of the bitmap group but leaves out the Translation Kit's own
				// bitmap format.
				if (formats[j].group != B_TRANSLATOR_BITMAP
					|| formats[j].type == B_TRANSLATOR_BITMAP)
					continue;
				// The type alone would not be enough, as two translators may write the same one.
				BMessage *message = new BMessage('save');
				message->AddInt32("translator", translators[i]);
				message->AddInt32("type", formats[j].type);
				menu->AddItem(new BMenuItem(formats[j].name, message));
			}
		}
		// The array of ids belongs to the caller; the format lists belong to the translators and
		// must not be freed.
		delete [] translators;
	}
};

class ViewerApp : public BApplication {
public:
	ViewerApp() : BApplication("application/x-vnd.Sample-ImageViewer"), fOpened(false) {}

	void ArgvReceived(int32 argc, char **argv)
	{
		for (int32 i = 1; i < argc; i++)
			Open(argv[i]);
	}

	void ReadyToRun()
	{
		// ArgvReceived() runs before this, so fOpened tells whether an argument has already opened
		// a window.
		if (!fOpened)
			Open("sample.png");
	}

private:
	void Open(const char *path)
	{
		BBitmap *bitmap = BTranslationUtils::GetBitmap(path);
		if (bitmap == NULL)
			fprintf(stderr, "%s: not an image a translator knows\n", path);
		(new ViewerWindow(path, bitmap))->Show();
		// Set even when loading failed, since a window is open by then and the default image is
		// not needed.
		fOpened = true;
	}

	bool fOpened;
};

int
main()
{
	ViewerApp app;
	app.Run();
	return 0;
}
