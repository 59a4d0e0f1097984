#include <Bitmap.h>
#include <Picture.h>

#include "WindowFixture.h"

namespace {

const rgb_color kWhite = {255, 255, 255, 255};

class PictureRecordingTest : public WindowFixture {
protected:
	void SetUp() override
	{
		WindowFixture::SetUp();
		view = new BView(BRect(0, 0, 199, 149), "canvas", B_FOLLOW_ALL, B_WILL_DRAW);
		window->AddChild(view);
		ShowAndSettle();
	}

	// A few shapes, colours and a string inside (0, 0)-(89, 69).
	static void DrawScene(BView* v)
	{
		v->SetHighColor(200, 0, 0);
		v->FillRect(BRect(2, 2, 30, 20));
		v->SetHighColor(0, 0, 180);
		v->StrokeRect(BRect(35, 2, 60, 25));
		v->FillEllipse(BRect(62, 5, 85, 28));
		v->SetPenSize(3);
		v->StrokeLine(BPoint(5, 35), BPoint(80, 40));
		v->SetHighColor(0, 120, 0);
		v->SetFontSize(14);
		v->DrawString("Pic", BPoint(10, 62));
		v->FillTriangle(BPoint(50, 45), BPoint(85, 45), BPoint(70, 68));
	}

	// The first pixel where (x, y) and (x + dx, y + dy) differ over the scene.
	::testing::AssertionResult SameAsScene(int32 dx, int32 dy)
	{
		for (int32 y = 0; y < 70; y++) {
			for (int32 x = 0; x < 90; x++) {
				rgb_color a = Pixel(x, y), b = Pixel(x + dx, y + dy);
				if (!SameColor(a, b))
					return ::testing::AssertionFailure()
					       << "differs at (" << x << ", " << y << "): " << HasColor(b, a).message();
			}
		}
		return ::testing::AssertionSuccess();
	}

	bool SceneAreaBlank(int32 dx, int32 dy)
	{
		for (int32 y = 0; y < 70; y++)
			for (int32 x = 0; x < 90; x++)
				if (!SameColor(Pixel(x + dx, y + dy), kWhite))
					return false;
		return true;
	}

	BView* view = nullptr;
};

TEST_F(PictureRecordingTest, RecordingDrawsNothingAndReplayMatchesDirectDrawing)
{
	BPicture picture;
	BPicture* ended = nullptr;
	Locked([&] {
		view->BeginPicture(&picture);
		DrawScene(view);
		ended = view->EndPicture();
		view->Sync();
	});
	EXPECT_EQ(&picture, ended);
	EXPECT_TRUE(SceneAreaBlank(0, 0));
	EXPECT_TRUE(SceneAreaBlank(100, 70));

	Locked([&] {
		view->SetHighColor(0, 0, 0);
		view->SetPenSize(1);
		DrawScene(view);
		view->SetHighColor(0, 0, 0);
		view->SetPenSize(1);
		view->DrawPicture(&picture, BPoint(100, 70));
		view->Sync();
	});
	EXPECT_FALSE(SceneAreaBlank(0, 0));
	EXPECT_TRUE(SameAsScene(100, 70));
}

TEST_F(PictureRecordingTest, ReplayKeepsTheViewsStateAndUsesThePenWithoutAPoint)
{
	BPicture picture;
	Locked([&] {
		view->BeginPicture(&picture);
		view->SetHighColor(0, 0, 200);
		view->FillRect(BRect(0, 0, 4, 4));
		view->EndPicture();
		view->SetHighColor(10, 20, 30);
		view->MovePenTo(BPoint(150, 100));
		view->DrawPicture(&picture);
		view->Sync();
	});
	EXPECT_TRUE(HasColor(Pixel(150, 100), rgb_color{0, 0, 200, 255}));
	EXPECT_TRUE(HasColor(Pixel(154, 104), rgb_color{0, 0, 200, 255}));
	EXPECT_TRUE(HasColor(Pixel(155, 104), kWhite));
	EXPECT_TRUE(HasColor(Pixel(2, 2), kWhite));
	Locked([&] {
		rgb_color high = view->HighColor();
		EXPECT_TRUE(HasColor(high, rgb_color{10, 20, 30, 255}));
	});
}

TEST_F(PictureRecordingTest, BeginClearsAndAppendKeepsWhatWasRecorded)
{
	BPicture picture;
	Locked([&] {
		view->BeginPicture(&picture);
		view->FillRect(BRect(0, 0, 9, 9));
		view->EndPicture();
		view->AppendToPicture(&picture);
		view->FillRect(BRect(20, 0, 29, 9));
		view->EndPicture();
		view->DrawPicture(&picture, BPoint(0, 100));
		view->Sync();
	});
	EXPECT_TRUE(HasColor(Pixel(5, 105), rgb_color{0, 0, 0, 255}));
	EXPECT_TRUE(HasColor(Pixel(25, 105), rgb_color{0, 0, 0, 255}));

	Locked([&] {
		view->BeginPicture(&picture);
		view->FillRect(BRect(40, 0, 49, 9));
		view->EndPicture();
		view->DrawPicture(&picture, BPoint(0, 120));
		view->Sync();
	});
	EXPECT_TRUE(HasColor(Pixel(5, 125), kWhite));
	EXPECT_TRUE(HasColor(Pixel(45, 125), rgb_color{0, 0, 0, 255}));
}

TEST_F(PictureRecordingTest, NestedPicturesRecordIntoTheInnermostAndEndInOrder)
{
	BPicture outer, inner;
	BPicture* first = nullptr;
	BPicture* second = nullptr;
	Locked([&] {
		view->BeginPicture(&outer);
		view->FillRect(BRect(0, 0, 4, 4));
		view->BeginPicture(&inner);
		view->FillRect(BRect(10, 0, 14, 4));
		first = view->EndPicture();
		view->DrawPicture(&inner, BPoint(0, 10));
		second = view->EndPicture();
		EXPECT_EQ(nullptr, view->EndPicture());
		view->DrawPicture(&outer, BPoint(100, 100));
		view->Sync();
	});
	EXPECT_EQ(&inner, first);
	EXPECT_EQ(&outer, second);
	EXPECT_TRUE(HasColor(Pixel(102, 102), rgb_color{0, 0, 0, 255}));
	EXPECT_TRUE(HasColor(Pixel(112, 102), kWhite));
	EXPECT_TRUE(HasColor(Pixel(112, 112), rgb_color{0, 0, 0, 255}));
	EXPECT_TRUE(HasColor(Pixel(12, 2), kWhite));
}

} // namespace

TEST_F(PictureRecordingTest, BitmapsDrawnWhileRecordingArePlayedBackAndArchived)
{
	BBitmap bitmap(BRect(0, 0, 9, 9), B_RGB32);
	uint32* bits = (uint32*)bitmap.Bits();
	for (int32 y = 0; y < 10; y++)
		for (int32 x = 0; x < 10; x++)
			bits[y * bitmap.BytesPerRow() / 4 + x] = x < 5 ? 0xFFC80000 : 0xFF0000B4;
	BPicture picture;
	Locked([&] {
		view->BeginPicture(&picture);
		view->DrawBitmap(&bitmap, BPoint(3, 4));
		// Half of the source, stretched to twice its size.
		view->DrawBitmap(&bitmap, BRect(5, 0, 9, 9), BRect(20, 4, 29, 23));
		view->EndPicture();
		view->Sync();
	});
	EXPECT_TRUE(SceneAreaBlank(0, 0));
	// Changing the bitmap afterwards changes nothing recorded.
	bits[0] = 0xFF00FF00;

	BMessage archive;
	ASSERT_EQ(picture.Archive(&archive), B_OK);
	BPicture restored(&archive);
	Locked([&] {
		view->DrawPicture(&picture, BPoint(0, 0));
		view->DrawPicture(&restored, BPoint(100, 70));
		view->Sync();
	});
	for (BPoint offset : {BPoint(0, 0), BPoint(100, 70)}) {
		int32 dx = (int32)offset.x, dy = (int32)offset.y;
		EXPECT_TRUE(HasColor(Pixel(dx + 3, dy + 4), rgb_color{200, 0, 0, 255}));
		EXPECT_TRUE(HasColor(Pixel(dx + 12, dy + 13), rgb_color{0, 0, 180, 255}));
		EXPECT_TRUE(HasColor(Pixel(dx + 13, dy + 4), kWhite));
		EXPECT_TRUE(HasColor(Pixel(dx + 20, dy + 4), rgb_color{0, 0, 180, 255}));
		EXPECT_TRUE(HasColor(Pixel(dx + 29, dy + 23), rgb_color{0, 0, 180, 255}));
		EXPECT_TRUE(HasColor(Pixel(dx + 30, dy + 4), kWhite));
	}
}
