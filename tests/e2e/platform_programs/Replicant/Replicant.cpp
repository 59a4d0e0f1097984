// Replicant: a view that can be dragged into a shelf by its dragger handle.
// It archives its colour; the window also shows a copy of it brought back
// from its own archive.

#include <Application.h>
#include <Dragger.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <stdio.h>
#include <string.h>

#define APP_SIG "application/x-vnd.Sample-Replicant"

class _EXPORT BadgeView : public BView {
public:
	BadgeView(BRect frame, rgb_color color);
	BadgeView(BMessage *archive);

	static BArchivable *Instantiate(BMessage *archive);
	virtual status_t Archive(BMessage *archive, bool deep = true) const;

	virtual void Draw(BRect updateRect);

private:
	rgb_color fColor;
};

BadgeView::BadgeView(BRect frame, rgb_color color)
	: BView(frame, "Badge", B_FOLLOW_NONE, B_WILL_DRAW), fColor(color)
{
	SetViewColor(255, 255, 255);
	// The dragger takes the bottom right corner. Edges are inclusive: with bounds 0 to 119 it
	// spans 112 to 119, which is 8 pixels.
	BRect r = Bounds();
	r.left = r.right - 7;
	r.top = r.bottom - 7;
	AddChild(new BDragger(r, this, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM));
}

BadgeView::BadgeView(BMessage *archive)
	: BView(archive)
{
	const void *data;
	ssize_t size;
	// The stored colour is copied only when its size fits fColor; otherwise the badge turns opaque
	// black.
	if (archive->FindData("color", B_RGB_COLOR_TYPE, &data, &size) == B_OK
		&& size == sizeof(rgb_color))
		memcpy(&fColor, data, sizeof(rgb_color));
	else
		fColor.red = fColor.green = fColor.blue = 0, fColor.alpha = 255;
}

BArchivable *
BadgeView::Instantiate(BMessage *archive)
{
	// Checks that the archive is of this class; the caller gets NULL for another one.
	if (!validate_instantiation(archive, "BadgeView"))
		return NULL;
	return new BadgeView(archive);
}

status_t
BadgeView::Archive(BMessage *archive, bool deep) const
{
	// A deep archive also holds the child views, so the dragger comes back with the badge and the
	// archive constructor adds none.
	status_t err = BView::Archive(archive, deep);
	// add_on names the application whose code holds the class, so that another program can load it
	// to rebuild the view.
	if (err == B_OK)
		err = archive->AddString("add_on", APP_SIG);
	if (err == B_OK)
		err = archive->AddData("color", B_RGB_COLOR_TYPE, &fColor, sizeof(rgb_color));
	return err;
}

void
BadgeView::Draw(BRect)
{
	BRect r = Bounds();
	r.InsetBy(10, 10);
	SetHighColor(fColor);
	FillEllipse(r);
	SetHighColor(0, 0, 0);
	// Centres the label: with r from 10 to 109 the middle is 10 + 99 / 2 = 59.5, less half the
	// text's width. The 4 lowers the baseline, as text is drawn upwards from it.
	DrawString("Badge", BPoint(r.left + r.Width() / 2 - StringWidth("Badge") / 2,
		r.top + r.Height() / 2 + 4));
}

class ReplicantWindow : public BWindow {
public:
	ReplicantWindow()
		: BWindow(BRect(100, 100, 379, 239), "Replicant", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		BView *back = new BView(Bounds(), "back", B_FOLLOW_ALL, 0);
		back->SetViewColor(216, 216, 216);
		AddChild(back);

		rgb_color orange = {255, 140, 0, 255};
		BadgeView *badge = new BadgeView(BRect(10, 10, 129, 129), orange);
		back->AddChild(badge);

		BMessage archive;
		if (badge->Archive(&archive) == B_OK) {
			BArchivable *object = instantiate_object(&archive);
			BView *copy = dynamic_cast<BView *>(object);
			if (copy != NULL) {
				// The copy has the archived frame and would cover the original, so it is moved to
				// the right before it is added.
				copy->MoveTo(150, 10);
				back->AddChild(copy);
			} else
				fprintf(stderr, "the archive gave no view back\n");
		}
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
	BApplication app(APP_SIG);
	(new ReplicantWindow())->Show();
	app.Run();
	return 0;
}
