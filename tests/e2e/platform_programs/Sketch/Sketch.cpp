// Sketch: shapes made of lines and Bezier curves, stroked and filled, and a
// shape iterator that marks the points of a shape.

#include <Application.h>
#include <Window.h>
#include <View.h>
#include <Shape.h>
#include <List.h>

#include <stdio.h>

// BShapeIterator calls one hook for each operation of a shape; returning B_OK lets it go on. The
// points are marked in the view's current high colour.
class PointMarker : public BShapeIterator {
public:
	PointMarker(BView *view) : fView(view), fCount(0) {}

	virtual status_t IterateMoveTo(BPoint *point)
	{
		Mark(*point);
		return B_OK;
	}

	virtual status_t IterateLineTo(int32 lineCount, BPoint *linePts)
	{
		for (int32 i = 0; i < lineCount; i++)
			Mark(linePts[i]);
		return B_OK;
	}

	virtual status_t IterateBezierTo(int32 bezierCount, BPoint *bezierPts)
	{
		// Each curve brings three points, two control points and its end; its start is the end of
		// the operation before.
		for (int32 i = 0; i < bezierCount * 3; i++)
			Mark(bezierPts[i]);
		return B_OK;
	}

	virtual status_t IterateClose()
	{
		return B_OK;
	}

	int32 Count() const { return fCount; }

private:
	void Mark(BPoint point)
	{
		fView->FillRect(BRect(point.x - 2, point.y - 2, point.x + 2, point.y + 2));
		fCount++;
	}

	BView *fView;
	int32 fCount;
};

class SketchView : public BView {
public:
	SketchView(BRect frame)
		: BView(frame, "sketch", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(255, 255, 255);

		fBlob.MoveTo(BPoint(30, 60));
		BPoint curve[3] = {BPoint(30, 20), BPoint(110, 20), BPoint(110, 60)};
		fBlob.BezierTo(curve);
		fBlob.LineTo(BPoint(110, 120));
		fBlob.LineTo(BPoint(30, 120));
		fBlob.Close();

		fZigzag.MoveTo(BPoint(150, 130));
		// Odd steps go up to y 40 and even ones down to 130: (170, 40), (190, 130) and so on to
		// (270, 130). With the MoveTo that makes 7 points.
		for (int32 i = 1; i <= 6; i++)
			fZigzag.LineTo(BPoint(150 + i * 20, (i % 2) ? 40 : 130));
	}

	~SketchView()
	{
		// BList holds bare pointers and frees no items, so the points made in MouseDown are
		// deleted here.
		for (int32 i = 0; i < fStrokes.CountItems(); i++)
			delete (BPoint *)fStrokes.ItemAt(i);
	}

	// Free-hand lines follow the mouse while a button is held.
	virtual void MouseDown(BPoint point)
	{
		uint32 buttons;
		BPoint last = point;
		GetMouse(&point, &buttons, true);
		SetHighColor(0, 0, 0);
		SetPenSize(2);
		// Polling here keeps the window's thread busy until the button is released, so no Draw
		// runs in between.
		while (buttons) {
			if (point != last) {
				StrokeLine(last, point);
				// Points are stored in pairs, start at an even index and end after it; Draw relies
				// on this to replay the lines.
				fStrokes.AddItem(new BPoint(last));
				fStrokes.AddItem(new BPoint(point));
				last = point;
				// Drawing is buffered; without the flush the line would lag behind the mouse.
				Flush();
			}
			snooze(20000);
			GetMouse(&point, &buttons, true);
		}
		SetPenSize(1);
	}

	virtual void Draw(BRect update)
	{
		// Shapes are drawn relative to the pen, and the DrawString below leaves it elsewhere, so
		// it goes back to the origin first.
		MovePenTo(B_ORIGIN);
		SetHighColor(200, 0, 0);
		FillShape(&fBlob);
		SetHighColor(0, 0, 0);
		SetPenSize(2);
		StrokeShape(&fBlob);

		SetHighColor(0, 0, 200);
		SetPenSize(3);
		StrokeShape(&fZigzag);
		SetPenSize(1);

		BPoint bezier[4] = {BPoint(30, 250), BPoint(80, 150), BPoint(180, 320), BPoint(270, 200)};
		SetHighColor(0, 150, 0);
		SetPenSize(2);
		StrokeBezier(bezier);

		BPoint wedge[4] = {BPoint(300, 60), BPoint(340, 10), BPoint(380, 110), BPoint(300, 120)};
		SetHighColor(255, 160, 0);
		FillBezier(wedge);

		SetPenSize(1);
		SetHighColor(0, 0, 0);
		PointMarker marker(this);
		marker.Iterate(&fZigzag);

		BRect bounds = fBlob.Bounds();
		char text[64];
		sprintf(text, "%ld points, blob %.0f x %.0f", marker.Count(), bounds.Width(),
			bounds.Height());
		DrawString(text, BPoint(10, 290));

		SetPenSize(2);
		for (int32 i = 0; i + 1 < fStrokes.CountItems(); i += 2)
			StrokeLine(*(BPoint *)fStrokes.ItemAt(i), *(BPoint *)fStrokes.ItemAt(i + 1));
		SetPenSize(1);
	}

private:
	BShape fBlob;
	BShape fZigzag;
	BList fStrokes;
};

class SketchWindow : public BWindow {
public:
	SketchWindow()
		: BWindow(BRect(80, 80, 479, 379), "Sketch", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		AddChild(new SketchView(Bounds()));
	}

	virtual bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

int
main()
{
	BApplication app("application/x-vnd.Sample-Sketch");
	(new SketchWindow)->Show();
	app.Run();
	return 0;
}
