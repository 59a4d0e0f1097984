// The build output's links: which lines become places, the underline in the
// link's colour, and the window asked to open them by a double click, Enter
// and the steps to the next and previous one.
#include "project/BuildOutputText.h"

#include <Application.h>
#include <Window.h>

#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Opened {
	std::string path;
	int32 line, column;
	bool operator==(const Opened& o) const
	{
		return path == o.path && line == o.line && column == o.column;
	}
};

// A window holding only the output text; it keeps what it is asked to open.
class OutputWindow : public BWindow {
public:
	OutputWindow() : BWindow(BRect(0, 0, 599, 199), "output", B_TITLED_WINDOW, 0)
	{
		text = new BuildOutputText(Bounds(), "text", BRect(4, 2, 590, 1));
		text->MakeEditable(false);
		AddChild(text);
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != OPEN_PLACE_MSG)
			return BWindow::MessageReceived(message);
		std::lock_guard<std::mutex> hold(lock);
		opened.push_back({message->GetString("path", ""), message->GetInt32("line", -1),
		                  message->GetInt32("column", -1)});
		changed.notify_all();
	}

	std::vector<Opened> WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> hold(lock);
		changed.wait_for(hold, std::chrono::seconds(5), [&] { return opened.size() >= count; });
		return opened;
	}

	BuildOutputText* text;
	std::mutex lock;
	std::condition_variable changed;
	std::vector<Opened> opened;
};

const char kOutput[] = "g++ -c main.cpp -o obj/main.o\n"
                       "main.cpp:12:5: error: 'x' was not declared in this scope\n"
                       "   12 |     x = 1;\n"
                       "make[1]: Entering directory '/p/lib'\n"
                       "util.cpp:3:1: warning: unused variable 'y'\n"
                       "make[1]: Leaving directory '/p/lib'\n"
                       "make: *** [makefile:31: obj/main.o] Error 1\n";

class BuildOutputTextTest : public testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		if (be_app == nullptr)
			new BApplication("application/x-vnd.Vorn4-build-output-test");
		window = new OutputWindow;
		window->Show();
		window->Lock();
		window->text->StartOutput("/p");
		// In two pieces, the second line cut in its middle.
		std::string all = kOutput;
		window->text->AppendOutput(all.data(), 40);
		window->text->AppendOutput(all.data() + 40, all.size() - 40);
		window->Unlock();
	}

	void TearDown() override
	{
		window->Lock();
		window->Quit();
	}

	// The first pixel row under the text of a line, where its underline is.
	BPoint UnderLine(int32 offset)
	{
		float height;
		BPoint at = window->text->PointAt(offset, &height);
		return BPoint(at.x + 6, at.y + height - 2);
	}

	OutputWindow* window;
};

TEST_F(BuildOutputTextTest, PlacesAreFoundAcrossPiecesAndFolders)
{
	window->Lock();
	ASSERT_EQ(window->text->CountPlaces(), 3);
	EXPECT_EQ(window->text->PlaceAt(0)->path, "/p/main.cpp");
	EXPECT_EQ(window->text->PlaceAt(1)->path, "/p/lib/util.cpp");
	EXPECT_EQ(window->text->PlaceAt(1)->kind, BuildPlace::kWarning);
	EXPECT_EQ(window->text->PlaceAt(2)->path, "/p/makefile");
	EXPECT_EQ(window->text->PlaceAt(3), nullptr);
	std::string text = window->text->Text();
	window->Unlock();
	EXPECT_EQ(text, kOutput);

	// A new build forgets the old links.
	window->Lock();
	window->text->SetText("");
	window->text->StartOutput("/q");
	window->text->AppendOutput("a.cpp:1:1: error: e\n", 20);
	EXPECT_EQ(window->text->CountPlaces(), 1);
	EXPECT_EQ(window->text->PlaceAt(0)->path, "/q/a.cpp");
	window->Unlock();
}

TEST_F(BuildOutputTextTest, LinksAreDrawnInTheirColourAndUnderlined)
{
	std::string text = kOutput;
	int32 error = (int32)text.find("main.cpp:12");
	int32 plain = (int32)text.find("g++");
	ASSERT_TRUE(kit::test::Sync(window));
	window->Lock();
	BPoint underError = UnderLine(error);
	BPoint underPlain = UnderLine(plain);
	window->Unlock();
	rgb_color link = kit::test::PixelAt(window, (int32)underError.x, (int32)underError.y);
	rgb_color none = kit::test::PixelAt(window, (int32)underPlain.x, (int32)underPlain.y);
	EXPECT_GT(link.red, 150);
	EXPECT_LT(link.green, 60);
	EXPECT_FALSE(none.red > 150 && none.green < 60);
}

TEST_F(BuildOutputTextTest, DoubleClickEnterAndStepsOpenThePlace)
{
	std::string text = kOutput;
	window->Lock();
	BPoint onWarning = window->text->PointAt((int32)text.find("util.cpp") + 3);
	window->Unlock();
	onWarning.y += 3;

	// One click only selects; the second click of a double click opens.
	kit::test::SendMouseDown(window, onWarning, B_PRIMARY_MOUSE_BUTTON, 1);
	kit::test::SendMouseUp(window, onWarning);
	kit::test::SendMouseDown(window, onWarning, B_PRIMARY_MOUSE_BUTTON, 2);
	kit::test::SendMouseUp(window, onWarning);
	std::vector<Opened> opened = window->WaitFor(1);
	ASSERT_EQ(opened.size(), 1u);
	EXPECT_EQ(opened[0], (Opened{"/p/lib/util.cpp", 3, 1}));

	// Steps go on from the selected link and wrap around.
	window->Lock();
	EXPECT_TRUE(window->text->StepPlace(1));
	EXPECT_TRUE(window->text->StepPlace(1));
	EXPECT_TRUE(window->text->StepPlace(-1));
	window->Unlock();
	opened = window->WaitFor(4);
	ASSERT_EQ(opened.size(), 4u);
	EXPECT_EQ(opened[1], (Opened{"/p/makefile", 31, 0}));
	EXPECT_EQ(opened[2], (Opened{"/p/main.cpp", 12, 5}));
	EXPECT_EQ(opened[3], (Opened{"/p/makefile", 31, 0}));

	// Enter on the selected link opens it again.
	window->Lock();
	window->text->MakeFocus(true);
	window->Unlock();
	kit::test::SendKeyDown(window, "\n", 0x47);
	opened = window->WaitFor(5);
	ASSERT_EQ(opened.size(), 5u);
	EXPECT_EQ(opened[4], (Opened{"/p/makefile", 31, 0}));
}

TEST_F(BuildOutputTextTest, NoLinksNoSteps)
{
	window->Lock();
	window->text->SetText("");
	window->text->StartOutput("/p");
	window->text->AppendOutput("all fine\n", 9);
	EXPECT_FALSE(window->text->StepPlace(1));
	window->Unlock();
}

} // namespace
