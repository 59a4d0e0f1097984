// FontViewer: the installed font families in a list; the chosen one draws a
// sample line with its metrics and the outlines of two glyphs.

#include <Application.h>
#include <Window.h>
#include <View.h>
#include <ListView.h>
#include <ScrollView.h>
#include <Shape.h>

#include <stdio.h>

// Lets the user pick a font family and shows it at two sizes. A selection in the list sends
// MSG_FAMILY to the window, which passes the row's text to SampleView; the view stores the family
// in fFont and redraws. The measuring is done in Draw() from the font's own metrics, so a change
// of family needs no other update.
#define MSG_FAMILY 'fami'

class SampleView : public BView {
public:
	SampleView(BRect frame)
		: BView(frame, "sample", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(255, 255, 255);
		fFont = *be_plain_font;
	}

	void SetFamily(const char *family)
	{
		// A NULL style leaves the choice to the font system; Draw() reads back the style it picked
		// for the caption.
		fFont.SetFamilyAndStyle(family, NULL);
		Invalidate();
	}

	void Draw(BRect)
	{
		// A copy, so the sizes 20 and 120 set below do not alter fFont.
		BFont font(fFont);
		font.SetSize(20);
		SetFont(&font);
		font_height height;
		font.GetHeight(&height);

		// Puts the ascent line at y = 10. With an ascent of 18 and a descent of 5, the baseline is
		// at 28 and the lower line at 33. The lines are drawn before the text, so the letters lie
		// on top.
		float baseline = 10 + height.ascent;
		SetHighColor(255, 180, 180);
		StrokeLine(BPoint(0, baseline), BPoint(Bounds().right, baseline));
		SetHighColor(180, 180, 255);
		StrokeLine(BPoint(0, baseline - height.ascent),
			BPoint(Bounds().right, baseline - height.ascent));
		StrokeLine(BPoint(0, baseline + height.descent),
			BPoint(Bounds().right, baseline + height.descent));
		SetHighColor(0, 0, 0);
		DrawString("The quick brown fox", BPoint(10, baseline));

		char text[96];
		font_family family;
		font_style style;
		font.GetFamilyAndStyle(&family, &style);
		sprintf(text, "%s %s: ascent %.1f, descent %.1f", family, style, height.ascent,
			height.descent);
		// The caption keeps the plain font whatever family is chosen.
		SetFont(be_plain_font);
		DrawString(text, BPoint(10, baseline + height.descent + 20));

		// The outlines of two glyphs, much enlarged.
		font.SetSize(120);
		BShape *shapes[2];
		for (int32 i = 0; i < 2; i++)
			shapes[i] = new BShape;
		// Fills in shapes that the caller has made, so they are allocated above and deleted after
		// drawing.
		font.GetGlyphShapes("Ag", 2, shapes);
		float escapements[2];
		font.GetEscapements("Ag", 2, escapements);
		float x = 10;
		SetPenSize(2);
		SetHighColor(0, 0, 180);
		for (int32 i = 0; i < 2; i++) {
			// StrokeShape() draws relative to the pen, so each glyph needs its origin set first,
			// on a baseline at y = 200.
			MovePenTo(BPoint(x, 200));
			StrokeShape(shapes[i]);
			// Escapements are fractions of the font size: 0.6 moves the next glyph 0.6 * 120 = 72
			// to the right.
			x += escapements[i] * 120;
			delete shapes[i];
		}
		// The pen size stays with the view between calls; without this the guide lines of the next
		// Draw() would be 2 thick.
		SetPenSize(1);
	}

private:
	BFont fFont;
};

class FontWindow : public BWindow {
public:
	FontWindow()
		: BWindow(BRect(80, 80, 579, 329), "Font Viewer", B_TITLED_WINDOW, 0)
	{
		// Leaves room for the scroll bar, so that the list and its bar end by x = 149 and the
		// sample can start at 150.
		BRect r(0, 0, 149 - B_V_SCROLL_BAR_WIDTH, Bounds().bottom);
		fFamilies = new BListView(r, "families", B_SINGLE_SELECTION_LIST,
			B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM);
		fFamilies->SetSelectionMessage(new BMessage(MSG_FAMILY));
		AddChild(new BScrollView("scroll", fFamilies, B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, 0,
			false, true));

		fSample = new SampleView(BRect(150, 0, Bounds().right, Bounds().bottom));
		AddChild(fSample);

		int32 count = count_font_families();
		for (int32 i = 0; i < count; i++) {
			font_family family;
			uint32 flags;
			if (get_font_family(i, &family, &flags) == B_OK)
				fFamilies->AddItem(new BStringItem(family));
		}
	}

	void MessageReceived(BMessage *message)
	{
		if (message->what == MSG_FAMILY) {
			// Clearing the selection sends the message too. CurrentSelection() is then negative,
			// ItemAt() gives NULL and the sample keeps its family.
			BStringItem *item = (BStringItem *)fFamilies->ItemAt(fFamilies->CurrentSelection());
			if (item != NULL)
				fSample->SetFamily(item->Text());
		} else
			BWindow::MessageReceived(message);
	}

	bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	BListView *fFamilies;
	SampleView *fSample;
};

int
main()
{
	BApplication app("application/x-vnd.Sample-FontViewer");
	(new FontWindow())->Show();
	app.Run();
	return 0;
}
