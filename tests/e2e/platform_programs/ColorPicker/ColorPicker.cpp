// ColorPicker: a BColorControl and a swatch showing the chosen colour with its
// hexadecimal value.

#include <AppKit.h>
#include <InterfaceKit.h>

#include <stdio.h>

// Shows the colour chosen in a colour control as a swatch and as text. A change in the control
// sends COLOR_CHANGED to the window, and UpdateSwatch() then reads the colour from the control
// itself, not from the message. The constructor calls it once too, so swatch and label match the
// starting colour.
const uint32 COLOR_CHANGED = 'ccol';

class SwatchView : public BView {
public:
	SwatchView(BRect frame)
		: BView(frame, "swatch", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW)
	{
	}

	void SetColor(rgb_color color)
	{
		fColor = color;
		// The view colour fills the swatch, so Draw() adds only the border. The new colour shows
		// after the Invalidate() below.
		SetViewColor(color);
		Invalidate();
	}

	virtual void Draw(BRect updateRect)
	{
		SetHighColor(0, 0, 0);
		StrokeRect(Bounds());
	}

private:
	rgb_color fColor;
};

class PickerWindow : public BWindow {
public:
	PickerWindow()
		: BWindow(BRect(100, 100, 100, 100), "Color Picker", B_TITLED_WINDOW,
			B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
	{
		BView *back = new BView(Bounds(), "back", B_FOLLOW_ALL, 0);
		back->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		AddChild(back);

		fControl = new BColorControl(BPoint(10, 10), B_CELLS_32x8, 8, "color",
			new BMessage(COLOR_CHANGED));
		back->AddChild(fControl);
		// The control chooses its own size, so the swatch, the label and finally the window are
		// laid out from its frame.
		BRect controlFrame = fControl->Frame();

		BRect swatchFrame(controlFrame.left, controlFrame.bottom + 10, controlFrame.left + 59,
			controlFrame.bottom + 49);
		fSwatch = new SwatchView(swatchFrame);
		back->AddChild(fSwatch);

		fLabel = new BStringView(BRect(swatchFrame.right + 10, swatchFrame.top + 10,
			swatchFrame.right + 200, swatchFrame.top + 30), "label", "");
		back->AddChild(fLabel);

		ResizeTo(controlFrame.right + 10, swatchFrame.bottom + 10);

		rgb_color start = {0, 128, 255, 255};
		fControl->SetValue(start);
		UpdateSwatch();
	}

	virtual void MessageReceived(BMessage *message)
	{
		if (message->what == COLOR_CHANGED)
			UpdateSwatch();
		else
			BWindow::MessageReceived(message);
	}

	virtual bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	void UpdateSwatch()
	{
		rgb_color color = fControl->ValueAsColor();
		fSwatch->SetColor(color);
		char text[32];
		// Two digits for each part, padded with zeros: the starting colour 0, 128, 255 gives
		// #0080FF.
		sprintf(text, "#%02X%02X%02X", color.red, color.green, color.blue);
		fLabel->SetText(text);
	}

	BColorControl *fControl;
	SwatchView *fSwatch;
	BStringView *fLabel;
};

int
main()
{
	BApplication app("application/x-vnd.Sample-ColorPicker");
	(new PickerWindow())->Show();
	app.Run();
	return 0;
}
