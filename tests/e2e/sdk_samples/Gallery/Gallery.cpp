// Gallery: a tab view holding a slider and a colour control, and a shape.
#include <Application.h>
#include <ColorControl.h>
#include <Shape.h>
#include <Slider.h>
#include <TabView.h>
#include <Window.h>

// Builds the whole view tree in main before the window is shown: a tab view fills the window, and
// both pages take the size of its container. The shape page keeps no state and rebuilds its path
// on each draw. Run then blocks until closing the window quits the application.
class ShapeView : public BView {
public:
	ShapeView(BRect frame)
		:
		BView(frame, "Shape", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(255, 255, 255);
	}

	virtual void Draw(BRect)
	{
		BShape shape;
		shape.MoveTo(BPoint(20, 20));
		shape.LineTo(BPoint(120, 20));
		// The curve runs from the last point, (120, 20), to (20, 100); Close then adds the
		// straight left edge back up to (20, 20).
		shape.BezierTo(BPoint(160, 60), BPoint(120, 100), BPoint(20, 100));
		shape.Close();
		SetHighColor(200, 0, 0);
		FillShape(&shape);
	}
};

int main()
{
	BApplication app("application/x-vnd.Sample-Gallery");
	BWindow* window = new BWindow(BRect(60, 60, 459, 299), "Gallery", B_TITLED_WINDOW,
		B_QUIT_ON_WINDOW_CLOSE);
	BTabView* tabs = new BTabView(window->Bounds(), "tabs", B_WIDTH_FROM_LABEL);
	BRect page = tabs->ContainerView()->Bounds();

	BView* controls = new BView(page, "Controls", B_FOLLOW_ALL, B_WILL_DRAW);
	controls->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	BSlider* slider = new BSlider(BRect(10, 10, 370, 60), "slider", "Volume", NULL, 0, 100);
	slider->SetHashMarks(B_HASH_MARKS_BOTTOM);
	// Eleven marks over 0 to 100 put one at every 10, both ends included.
	slider->SetHashMarkCount(11);
	slider->SetLimitLabels("Quiet", "Loud");
	slider->SetValue(70);
	controls->AddChild(slider);
	BColorControl* color = new BColorControl(BPoint(10, 80), B_CELLS_32x8, 8, "color");
	color->SetValue(make_color(0, 128, 255));
	controls->AddChild(color);
	tabs->AddTab(controls);
	tabs->AddTab(new ShapeView(page));

	window->AddChild(tabs);
	window->Show();
	app.Run();
	return 0;
}
