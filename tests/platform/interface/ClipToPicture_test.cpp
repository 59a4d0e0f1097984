// Clipping to pictures: drawing reaches only the pixels a picture paints (or
// only those it leaves), together with the clipping region, several pictures
// at once, the state stack and pictures that record the clipping.
#include <Picture.h>
#include <Region.h>

#include "WindowFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kRed = {220, 0, 0, 255};

// Each test gets a freshly recorded circle to clip with. Between BeginPicture and EndPicture the
// ellipse goes into the picture and not onto the view, so the canvas starts the test unpainted.
class ClipToPictureTest : public CanvasFixture {
protected:
	void SetUp() override
	{
		CanvasFixture::SetUp();
		// A filled circle in (10, 10)-(89, 89).
		Locked([&] {
			view->BeginPicture(&circle);
			view->FillEllipse(BRect(10, 10, 89, 89));
			view->EndPicture();
		});
	}

	// Fills (0, 0)-(99, 99) red after the clipping set up by clip.
	void PaintClipped(const std::function<void()>& clip)
	{
		// The push and pop confine the clipping and the colour to this one fill, so the next case
		// starts unclipped. Sync comes last so that the drawing is finished before a test reads
		// pixels.
		Locked([&] {
			view->PushState();
			clip();
			view->SetHighColor(kRed);
			view->FillRect(BRect(0, 0, 99, 99));
			view->PopState();
			view->Sync();
		});
	}

	// A pixel of some third colour is neither Red nor White, which is why the tests below ask for
	// both where a pixel must be untouched.
	bool Red(int32 x, int32 y) { return SameColor(Pixel(x, y), kRed); }
	bool White(int32 x, int32 y) { return SameColor(Pixel(x, y), kWhite); }

	BPicture circle;
};

struct Probe {
	int32 x, y;
	bool red;
};

// One way of clipping and the pixels that prove it. The clip function runs inside the state
// PaintClipped pushes, so it need not undo what it sets.
struct ClipCase {
	const char* name;
	std::function<void(BView*, BPicture*)> clip;
	std::vector<Probe> probes;
};

// The circle has its centre at (50, 50) and a radius of 40, so (11, 50) is just inside and (12,
// 12), about 53 away, is outside. Moved by (100, 40) it starts at x = 110, past the fill's last
// column 99, so that case leaves no red at all.
TEST_F(ClipToPictureTest, DrawingReachesOnlyWhereThePictureAllows)
{
	// Corners of the circle's square, its centre, its edge and outside it.
	const std::vector<ClipCase> cases = {
	    {"the circle",
	     [](BView* v, BPicture* c) { v->ClipToPicture(c); },
	     {{50, 50, true},
	      {12, 12, false},
	      {87, 12, false},
	      {12, 87, false},
	      {87, 87, false},
	      {11, 50, true},
	      {5, 50, false},
	      {95, 95, false}}},
	    {"outside the circle",
	     [](BView* v, BPicture* c) { v->ClipToInversePicture(c); },
	     {{50, 50, false},
	      {12, 12, true},
	      {87, 87, true},
	      {5, 50, true},
	      {95, 95, true},
	      {11, 50, false}}},
	    {"the circle moved by where",
	     [](BView* v, BPicture* c) { v->ClipToPicture(c, BPoint(100, 40)); },
	     {{50, 50, false}, {99, 90, false}}},
	    {"the circle and the clipping region",
	     [](BView* v, BPicture* c) {
		     // The region keeps x from 0 to 49. Of the probes, (30, 50) is in both areas, (60, 50)
		     // only in the circle and (12, 12) only in the region, so just the first turns red.
		     BRegion left;
		     left.Set(BRect(0, 0, 49, 149));
		     v->ConstrainClippingRegion(&left);
		     v->ClipToPicture(c);
	     },
	     {{30, 50, true}, {60, 50, false}, {12, 12, false}}},
	    {"two pictures at once",
	     [](BView* v, BPicture* c) {
		     // This picture is destroyed when the lambda returns, before PaintClipped fills, so
		     // the clipping has to outlast the object it was set from. The probe (12, 12) lies in
		     // this rectangle but not in the circle: it would turn red if the second picture
		     // replaced the first.
		     BPicture top;
		     v->BeginPicture(&top);
		     v->FillRect(BRect(0, 0, 199, 49));
		     v->EndPicture();
		     v->ClipToPicture(c);
		     v->ClipToPicture(&top);
	     },
	     {{50, 30, true}, {50, 70, false}, {12, 12, false}}},
	    {"a picture and an inverse one",
	     [](BView* v, BPicture* c) {
		     // The dot is cut out of the circle: (50, 50) is in both and stays white, (30, 50) is
		     // in the circle alone and turns red.
		     BPicture dot;
		     v->BeginPicture(&dot);
		     v->FillRect(BRect(40, 40, 59, 59));
		     v->EndPicture();
		     v->ClipToPicture(c);
		     v->ClipToInversePicture(&dot);
	     },
	     {{50, 50, false}, {30, 50, true}, {12, 12, false}}},
	    {"the view's origin",
	     [](BView* v, BPicture* c) {
		     // The origin in force when the clipping is set moves the circle to x 30 to 109, and
		     // resetting it must not move the circle back. So (95, 50) is now inside and (25, 50)
		     // outside, the reverse of the unmoved circle.
		     v->SetOrigin(20, 0);
		     v->ClipToPicture(c);
		     v->SetOrigin(0, 0);
	     },
	     {{95, 50, true}, {25, 50, false}, {50, 50, true}}},
	};
	for (const ClipCase& c : cases) {
		SCOPED_TRACE(c.name);
		// Red left by the previous case would pass for this case's drawing, so the whole view is
		// wiped first.
		Locked([&] {
			view->SetHighColor(kWhite);
			view->FillRect(view->Bounds());
		});
		PaintClipped([&] { c.clip(view, &circle); });
		for (const Probe& probe : c.probes) {
			EXPECT_EQ(Red(probe.x, probe.y), probe.red) << "(" << probe.x << ", " << probe.y << ")";
			if (!probe.red)
				EXPECT_TRUE(White(probe.x, probe.y)) << "untouched";
		}
	}
}

TEST_F(ClipToPictureTest, TheCornersOfAFilledCircleStayUntouched)
{
	// On a blue ground a clip that turned the excluded pixels white would show, which a white
	// canvas would hide.
	Locked([&] {
		view->SetHighColor(0, 0, 200);
		view->FillRect(BRect(0, 0, 99, 99));
	});
	PaintClipped([&] { view->ClipToPicture(&circle); });
	// Every pixel is either painted inside the circle or kept as it was.
	int32 painted = 0;
	for (int32 y = 0; y < 100; y++) {
		for (int32 x = 0; x < 100; x++) {
			// Distances are taken from pixel centres. The ellipse spans pixels 10 to 89, that is
			// 10.0 to 90.0, which puts its centre at 50 and its radius at 40.
			double dx = x + 0.5 - 50, dy = y + 0.5 - 50;
			double distance = dx * dx + dy * dy;
			rgb_color pixel = Pixel(x, y);
			// Pixels between 38 and 41 from the centre are not checked, because the circle's edge
			// may blend there.
			if (distance < 38 * 38) {
				ASSERT_TRUE(HasColor(pixel, kRed)) << x << ", " << y;
				painted++;
			} else if (distance > 41 * 41) {
				ASSERT_TRUE(HasColor(pixel, rgb_color{0, 0, 200, 255})) << x << ", " << y;
			}
		}
	}
	// A disc of radius 38 covers about 4536 pixels, so the bound shows that the inner branch
	// really ran.
	EXPECT_GT(painted, 4000);
}

TEST_F(ClipToPictureTest, PopStateTakesTheClippingAwayAndPushStateKeepsIt)
{
	Locked([&] {
		view->PushState();
		view->ClipToPicture(&circle);
		// The inner state starts with the outer one's clipping, so the red fill below must leave
		// no trace.
		view->PushState();
		view->SetHighColor(kRed);
		view->FillRect(BRect(0, 0, 9, 9)); // outside the circle
		view->PopState();
		view->FillRect(BRect(0, 100, 9, 109)); // still clipped
		view->PopState();
		view->SetHighColor(kRed);
		// This square is outside the circle as well, so it can turn red only once the outer
		// PopState has removed the clipping.
		view->FillRect(BRect(150, 0, 159, 9));
		view->Sync();
	});
	EXPECT_TRUE(White(5, 5));
	EXPECT_TRUE(White(5, 105));
	EXPECT_TRUE(Red(155, 5)) << "no clipping after the state it was set in";
}

TEST_F(ClipToPictureTest, APictureRecordsTheClippingAndReplaysIt)
{
	BPicture clipped;
	Locked([&] {
		view->BeginPicture(&clipped);
		view->ClipToPicture(&circle);
		view->SetHighColor(kRed);
		view->FillRect(BRect(0, 0, 99, 99));
		view->EndPicture();
		view->Sync();
	});
	EXPECT_TRUE(White(50, 50)) << "recording draws nothing";
	BMessage archive;
	ASSERT_EQ(clipped.Archive(&archive), B_OK);
	// The restored picture is built from the archive, so the clipping, the colour and the fill all
	// have to survive the round trip.
	BPicture restored(&archive);
	Locked([&] {
		// The offset moves the recorded fill and its clipping together: the fill covers (100,
		// 40)-(199, 139) and the circle is centred on (150, 90). The pixel (112, 52) is in the
		// fill but outside the circle.
		view->DrawPicture(&restored, BPoint(100, 40));
		// Drawn outside the moved circle, this square would stay white if the picture's clipping
		// leaked into the view.
		view->FillRect(BRect(0, 0, 9, 9));
		view->Sync();
	});
	EXPECT_TRUE(Red(150, 90));
	EXPECT_TRUE(White(112, 52)) << "a corner of the moved circle";
	EXPECT_TRUE(White(50, 50));
	EXPECT_FALSE(White(5, 5)) << "the clipping ends with the picture";
}

} // namespace
