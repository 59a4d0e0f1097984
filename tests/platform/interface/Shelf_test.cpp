// Replicants: a view dragged by its BDragger from one window is made again on
// a BShelf in another, moves on the shelf by its handle, and is saved and
// read back with the shelf.
#include <AppDefs.h>
#include <DataIO.h>
#include <Dragger.h>
#include <Entry.h>
#include <Message.h>
#include <Shelf.h>
#include <View.h>
#include <Window.h>

#include "TwoWindowsFixture.h"

#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

// A coloured view of the program with a handle in its bottom-right corner.
class ShelfTestSwatch : public BView {
public:
	// Gives itself a handle of 8 by 8 pixels, which has this view as its target and follows the
	// bottom-right corner.
	ShelfTestSwatch(BRect frame, rgb_color color)
	    : BView(frame, "swatch", B_FOLLOW_NONE, B_WILL_DRAW), fColor(color)
	{
		SetViewColor(color);
		BRect bounds = Bounds();
		AddChild(
		    new BDragger(BRect(bounds.right - 7, bounds.bottom - 7, bounds.right, bounds.bottom),
		                 this, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM));
	}

	// Adds no handle, because a deep archive brings the children with it; another one here would
	// leave the copy with two. The colour is taken from the view colour that the base class has
	// just restored.
	ShelfTestSwatch(BMessage* archive) : BView(archive), fColor(ViewColor()) {}

	// Out of the class, as an inline function nobody calls is not compiled.
	static BArchivable* Instantiate(BMessage* archive);

	rgb_color fColor;
};

BArchivable* ShelfTestSwatch::Instantiate(BMessage* archive)
{
	// An archive of another class gives NULL instead of a half-read view. The string has to match
	// the class name stored when the view was archived.
	if (!validate_instantiation(archive, "ShelfTestSwatch"))
		return NULL;
	return new ShelfTestSwatch(archive);
}

namespace {

// Keeps the drops the shelf leaves to the view.
class Container : public BView {
public:
	Container() : BView(BRect(0, 0, 199, 149), "container", B_FOLLOW_ALL, B_WILL_DRAW) {}

	// Records whatever reaches the view and handles none of it, so an empty list means that the
	// shelf took the drop.
	void MessageReceived(BMessage* message) override { passedOn.push_back(message->what); }

	std::vector<uint32> passedOn;
};

class RecordingShelf : public BShelf {
public:
	using BShelf::BShelf;

	void ReplicantDeleted(int32 index, const BMessage* archive, const BView* replicant) override
	{
		deleted.push_back(index);
	}

	std::vector<int32> deleted;
};

const rgb_color kTeal = {0, 128, 128, 255};

class ShelfTest : public TwoWindowsFixture {
protected:
	// The container is in its window before the shelf is put on it, and the windows are shown
	// last, when both sides of the drag are in place.
	void SetUp() override
	{
		TwoWindowsFixture::SetUp();
		// The swatch's handle is at (72, 52)-(79, 59) of the first window.
		swatch = new ShelfTestSwatch(BRect(20, 20, 79, 59), kTeal);
		first->AddChild(swatch);
		container = new Container;
		second->AddChild(container);
		shelf = new RecordingShelf(container);
		ShowBoth();
	}

	void TearDown() override
	{
		// The shelf is no view, so the window does not delete it with its children. It goes first,
		// while its container still exists, and under the lock of the window it works in.
		Locked(second, [&] { delete shelf; });
		TwoWindowsFixture::TearDown();
	}

	// Drags the swatch by its handle and lets go at a point of the first
	// window's coordinates. The pointer is 58, 38 from the swatch's corner
	// when the drag starts.
	void DragSwatchTo(BPoint release)
	{
		// The press at (75, 55) is inside the handle, but the drag starts at the first move. The
		// offset is therefore counted from (78, 58): 78 - 20 = 58 and 58 - 20 = 38.
		Drag(BPoint(75, 55), {BPoint(78, 58), BPoint(200, 60), release});
	}

	ShelfTestSwatch* swatch = nullptr;
	Container* container = nullptr;
	RecordingShelf* shelf = nullptr;
};

// The archive outlives the swatch on the stack. The true asks for a deep archive, without which
// the handle would be left out.
BMessage SwatchArchive(rgb_color color)
{
	ShelfTestSwatch swatch(BRect(0, 0, 29, 19), color);
	BMessage archive(B_ARCHIVED_OBJECT);
	swatch.Archive(&archive, true);
	return archive;
}

TEST_F(ShelfTest, AReplicantDraggedFromAnotherWindowAppearsOnTheShelf)
{
	// Released at (500, 130) on the screen: the swatch's corner lands at
	// (442, 92), (42, 42) in the second window.
	DragSwatchTo(BPoint(400, 80));
	BView* view = nullptr;
	Locked(second, [&] {
		// A failed ASSERT in here leaves only the lambda, so the checks after the locked block
		// still run.
		ASSERT_EQ(shelf->CountReplicants(), 1);
		ASSERT_NE(shelf->ReplicantAt(0, &view), nullptr);
		ShelfTestSwatch* copy = dynamic_cast<ShelfTestSwatch*>(view);
		ASSERT_NE(copy, nullptr);
		// The copy keeps the original's size of 59 by 39: 42 + 59 = 101 and 42 + 39 = 81.
		EXPECT_EQ(copy->Frame(), BRect(42, 42, 101, 81));
		EXPECT_EQ(copy->Parent(), container);
		ASSERT_EQ(copy->CountChildren(), 1);
		BDragger* handle = dynamic_cast<BDragger*>(copy->ChildAt(0));
		ASSERT_NE(handle, nullptr);
		EXPECT_TRUE(handle->InShelf());
		EXPECT_EQ(handle->Target(), copy);
		EXPECT_TRUE(container->passedOn.empty());
		EXPECT_TRUE(shelf->IsDirty());
	});
	// The point (60, 60) is inside the copy and clear of its handle, which begins at (94, 74).
	rgb_color pixel = kit::test::PixelAt(second, 60, 60);
	EXPECT_EQ(pixel.red, kTeal.red);
	EXPECT_EQ(pixel.green, kTeal.green);
	EXPECT_EQ(pixel.blue, kTeal.blue);
	// The original stays where it was.
	Locked(first, [&] {
		// A view added directly to a window has no parent view, so its place is checked through
		// Window().
		EXPECT_EQ(swatch->Parent(), nullptr);
		EXPECT_EQ(swatch->Window(), first);
		EXPECT_FALSE(static_cast<BDragger*>(swatch->ChildAt(0))->InShelf());
	});
}

TEST_F(ShelfTest, AReplicantMovesOnItsShelfByItsHandle)
{
	DragSwatchTo(BPoint(400, 80));
	// Its handle is now at (94, 74) of the second window.
	kit::test::SendMouseDown(second, BPoint(97, 77));
	// The drag starts here, 58 and 38 from the corner at (42, 42). Released at (120, 100), the
	// corner therefore lands at (62, 62).
	kit::test::SendMouseMoved(second, BPoint(100, 80), B_PRIMARY_MOUSE_BUTTON);
	kit::test::SendMouseMoved(second, BPoint(120, 100), B_PRIMARY_MOUSE_BUTTON);
	kit::test::SendMouseUp(second, BPoint(120, 100));
	Settle();
	Locked(second, [&] {
		ASSERT_EQ(shelf->CountReplicants(), 1);
		BView* view = nullptr;
		shelf->ReplicantAt(0, &view);
		ASSERT_NE(view, nullptr);
		EXPECT_EQ(view->Frame().LeftTop(), BPoint(62, 62));
		// One child means that the view was moved, not added a second time.
		EXPECT_EQ(container->CountChildren(), 1);
	});
}

TEST_F(ShelfTest, HiddenHandlesDoNotDrag)
{
	BDragger::HideAllDraggers();
	EXPECT_FALSE(BDragger::AreDraggersDrawn());
	DragSwatchTo(BPoint(400, 80));
	// Hiding applies to the draggers of the whole program, so it is undone before the results are
	// checked and does not reach later tests.
	BDragger::ShowAllDraggers();
	EXPECT_TRUE(BDragger::AreDraggersDrawn());
	Locked(second, [&] { EXPECT_EQ(shelf->CountReplicants(), 0); });
}

TEST_F(ShelfTest, ArchivesTheShelfCannotMakeAreLeftToTheView)
{
	BMessage unknown(B_ARCHIVED_OBJECT);
	unknown.AddString(B_CLASS_FIELD, "NoSuchReplicant");
	BMessage swatchArchive = SwatchArchive(kTeal);
	Locked(second, [&] {
		// A failed add must leave nothing behind, neither a replicant nor a view in the container.
		EXPECT_NE(shelf->AddReplicant(&unknown, BPoint(0, 0)), B_OK);
		EXPECT_EQ(shelf->CountReplicants(), 0);
		EXPECT_EQ(container->CountChildren(), 0);

		shelf->SetTypeEnforced(true);
		EXPECT_TRUE(shelf->IsTypeEnforced());
		EXPECT_NE(shelf->AddReplicant(&swatchArchive, BPoint(0, 0)), B_OK);
		// The same archive is refused while types are enforced and accepted once they are not, so
		// a refusal does not spoil the message for another try.
		shelf->SetTypeEnforced(false);
		EXPECT_EQ(shelf->AddReplicant(&swatchArchive, BPoint(5, 5)), B_OK);
		EXPECT_EQ(shelf->CountReplicants(), 1);
	});
	// A shelf that takes no drops leaves them to the view.
	Locked(second, [&] { shelf->SetAllowsDragging(false); });
	// Runs with the lock released: the second window's thread needs it to handle the drop.
	DragSwatchTo(BPoint(400, 80));
	Locked(second, [&] {
		// The one replicant is the one added above by hand; the drop added none.
		EXPECT_EQ(shelf->CountReplicants(), 1);
		EXPECT_EQ(container->passedOn, (std::vector<uint32>{B_ARCHIVED_OBJECT}));
	});
}

TEST_F(ShelfTest, ReplicantsAreFoundAndDeleted)
{
	BMessage archive = SwatchArchive(kTeal);
	Locked(second, [&] {
		ASSERT_EQ(shelf->AddReplicant(&archive, BPoint(0, 0)), B_OK);
		// One archive can be added twice and gives two separate replicants.
		ASSERT_EQ(shelf->AddReplicant(&archive, BPoint(50, 50)), B_OK);
		BView* secondView = nullptr;
		uint32 uid = 0;
		status_t error = B_ERROR;
		BMessage* kept = shelf->ReplicantAt(1, &secondView, &uid, &error);
		ASSERT_NE(kept, nullptr);
		EXPECT_EQ(error, B_OK);
		// The view, the message and the id handed out for index 1 must all lead back to it.
		EXPECT_EQ(shelf->IndexOf(secondView), 1);
		EXPECT_EQ(shelf->IndexOf(kept), 1);
		EXPECT_EQ(shelf->IndexOf(uid), 1);
		// Past the end the result is null and the reason comes through the error pointer; the
		// outputs not wanted may be NULL.
		EXPECT_EQ(shelf->ReplicantAt(2, NULL, NULL, &error), nullptr);
		EXPECT_EQ(error, B_BAD_INDEX);

		EXPECT_EQ(shelf->DeleteReplicant(secondView), B_OK);
		// The hook receives the index the replicant had before it was removed, and its view leaves
		// the container with it.
		EXPECT_EQ(shelf->deleted, (std::vector<int32>{1}));
		EXPECT_EQ(shelf->CountReplicants(), 1);
		EXPECT_EQ(container->CountChildren(), 1);
		EXPECT_NE(shelf->DeleteReplicant(7), B_OK);
	});
}

TEST_F(ShelfTest, TheShelfIsSavedAndReadBack)
{
	DragSwatchTo(BPoint(400, 80));
	// A writable array, as mkdtemp puts the folder's real name into it in place of the X
	// characters.
	char folder[] = "/tmp/shelf-test-XXXXXX";
	ASSERT_NE(mkdtemp(folder), nullptr);
	std::string path = std::string(folder) + "/replicants";
	// The temporary creates an empty file and closes it at the end of the statement, so the ref
	// below names a file that exists.
	ASSERT_EQ(BFile(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE).InitCheck(), B_OK);
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
	BMallocIO stream;
	Locked(second, [&] {
		shelf->SetSaveLocation(&stream);
		ASSERT_EQ(shelf->Save(), B_OK);
		EXPECT_FALSE(shelf->IsDirty());
		shelf->SetSaveLocation(&ref);
		ASSERT_EQ(shelf->Save(), B_OK);
		entry_ref where;
		// With a file as the save location there is no stream to return, so the result is null and
		// the ref is written to the argument.
		EXPECT_EQ(shelf->SaveLocation(&where), nullptr);
		EXPECT_EQ(where, ref);
	});

	// Expects what the drag left on the first shelf: one swatch at the same frame, now under the
	// given view. A shelf that has just been read counts as unchanged.
	auto check = [](BShelf& shelf, BView& view) {
		ASSERT_EQ(shelf.CountReplicants(), 1);
		BView* replicant = nullptr;
		shelf.ReplicantAt(0, &replicant);
		ShelfTestSwatch* copy = dynamic_cast<ShelfTestSwatch*>(replicant);
		ASSERT_NE(copy, nullptr);
		EXPECT_EQ(copy->Parent(), &view);
		EXPECT_EQ(copy->Frame(), BRect(42, 42, 101, 81));
		EXPECT_EQ(copy->fColor.green, kTeal.green);
		EXPECT_FALSE(shelf.IsDirty());
	};
	{
		SCOPED_TRACE("from a stream");
		BMemoryIO saved(stream.Buffer(), stream.BufferLength());
		BView view(BRect(0, 0, 199, 149), "again", B_FOLLOW_NONE, 0);
		// Declared after the stream and the view, so it is destroyed before both of them.
		BShelf again(&saved, &view);
		check(again, view);
	}
	{
		SCOPED_TRACE("from a file");
		BView view(BRect(0, 0, 199, 149), "again", B_FOLLOW_NONE, 0);
		BShelf again(&ref, &view);
		check(again, view);
	}
	{
		SCOPED_TRACE("from bytes that are no shelf");
		const char junk[] = "not a shelf at all";
		BMemoryIO saved(junk, sizeof(junk));
		BView view(BRect(0, 0, 199, 149), "junk", B_FOLLOW_NONE, 0);
		// Unreadable data gives an empty shelf, not a failure to construct one.
		BShelf none(&saved, &view);
		EXPECT_EQ(none.CountReplicants(), 0);
	}
	// The file goes first, as rmdir removes only an empty folder.
	unlink(path.c_str());
	rmdir(folder);
}

} // namespace
