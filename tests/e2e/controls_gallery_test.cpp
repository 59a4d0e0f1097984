// Every control of the interface kit in one window on a real X display:
// xdotool clicks, types and drags through them; screenshots are kept in the
// build folder under e2e-artifacts/ as controls_*.png.
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ListView.h>
#include <Picture.h>
#include <PictureButton.h>
#include <RadioButton.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringItem.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

#include "platform/interface/PictureData.h"
#include "tests/e2e/Artifacts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using e2e::Pause;
using e2e::Session;
using e2e::Shot;
using e2e::WaitUntil;

// Drives a window of interface kit controls with pointer and key input from xdotool and checks
// what comes of it. The window's own thread records the code of each control message that arrives,
// while the test thread waits for the expected number of codes. Once the wait ends, the tests read
// control state under the window lock or compare screenshot pixels. Each test gets a new window,
// so its counts start at zero, but the steps inside a test build on each other and must keep their
// order.
bool Move(BPoint where)
{
	return Session().XDoTool(
	    {"mousemove", std::to_string((int)where.x), std::to_string((int)where.y)});
}

// Nothing is clicked when the pointer could not be moved. Repeated clicks are 80 ms apart, close
// enough for a count of 2 to act as a double click.
bool Click(BPoint where, int count = 1)
{
	return Move(where) &&
	       Session().XDoTool({"click", "--repeat", std::to_string(count), "--delay", "80", "1"});
}

// Each code is the what of a control's message. A new one must also be listed in MessageReceived,
// or Count stays at zero for it.
enum {
	kOk = 'ok__',
	kCancel = 'cncl',
	kCheck = 'chk_',
	kRadio = 'rad_',
	kName = 'name',
	kList = 'lsel',
	kListInvoke = 'linv',
	kPicture = 'pict'
};

// The control pointers are public so that tests can reach them, but the window's thread uses the
// same views. Other threads must hold the window lock while they touch one.
class ControlsWindow : public BWindow {
public:
	// Frame edges are inclusive, so 60 to 679 by 60 to 499 gives 620 by 440 pixels. Controls
	// inside a box are placed relative to that box, not to the panel.
	ControlsWindow()
	    : BWindow(BRect(60, 60, 679, 499), "Controls", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		BView* panel = new BView(Bounds(), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
		panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		AddChild(panel);

		BBox* buttons = new BBox(BRect(10, 10, 300, 120), "boxButtons");
		buttons->SetLabel("Buttons");
		panel->AddChild(buttons);
		ok = new BButton(BRect(10, 25, 90, 49), "btnOk", "OK", new BMessage(kOk));
		cancel = new BButton(BRect(100, 25, 180, 45), "btnCancel", "Cancel", new BMessage(kCancel));
		BButton* off = new BButton(BRect(190, 25, 270, 45), "btnOff", "Disabled", NULL);
		off->SetEnabled(false);
		buttons->AddChild(ok);
		buttons->AddChild(cancel);
		buttons->AddChild(off);
		BPicture up, down;
		// The drawing goes straight into the picture's data; no view records it.
		kit::PictureData* upData = kit::PictureData::Of(&up);
		upData->SetHighColor(rgb_color{60, 130, 200, 255});
		upData->Rect(kit::PictureOp::kFillRoundRect, BRect(0, 0, 59, 29));
		upData->SetHighColor(rgb_color{255, 255, 255, 255});
		upData->DrawString("Picture", 7, BPoint(9, 19));
		kit::PictureData* downData = kit::PictureData::Of(&down);
		// This fill is what the mouse test looks for after a click: 200, 90, 40 is 0xc85a28.
		downData->SetHighColor(rgb_color{200, 90, 40, 255});
		downData->Rect(kit::PictureOp::kFillRoundRect, BRect(0, 0, 59, 29));
		downData->SetHighColor(rgb_color{255, 255, 255, 255});
		downData->DrawString("Pressed", 7, BPoint(9, 19));
		// The frame is 60 by 30 pixels, the size of the pictures' rectangles. Being two-state, the
		// button stays down after one click, so a later screenshot still shows the second picture.
		picture = new BPictureButton(BRect(10, 60, 69, 89), "pbnPicture", &up, &down,
		                             new BMessage(kPicture), B_TWO_STATE_BUTTON);
		buttons->AddChild(picture);
		BStringView* caption =
		    new BStringView(BRect(80, 65, 280, 85), "strCaption", "A two-state picture button");
		buttons->AddChild(caption);

		BBox* choices = new BBox(BRect(310, 10, 609, 120), "boxChoices",
		                         B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW, B_PLAIN_BORDER);
		choices->SetLabel("Choices");
		panel->AddChild(choices);
		check = new BCheckBox(BRect(10, 22, 140, 40), "chkGrid", "Show Grid", new BMessage(kCheck));
		// Starts on, so that a single click must turn it off.
		check->SetValue(B_CONTROL_ON);
		BCheckBox* unchecked = new BCheckBox(BRect(10, 44, 140, 62), "chkHandles", "Show Handles",
		                                     new BMessage(kCheck));
		BCheckBox* dim = new BCheckBox(BRect(10, 66, 140, 84), "chkDim", "Disabled", NULL);
		dim->SetEnabled(false);
		choices->AddChild(check);
		choices->AddChild(unchecked);
		choices->AddChild(dim);
		const char* labels[] = {"Left", "Right", "Both"};
		// Steps of 22 pixels give tops of 22, 44 and 66, level with the check boxes. The three
		// share one parent, which makes them one group where turning one on turns the others off.
		for (int32 i = 0; i < 3; i++) {
			radios[i] = new BRadioButton(BRect(160, 22 + i * 22, 280, 40 + i * 22), labels[i],
			                             labels[i], new BMessage(kRadio));
			choices->AddChild(radios[i]);
		}
		radios[0]->SetValue(B_CONTROL_ON);

		name = new BTextControl(BRect(10, 132, 300, 152), "txtName", "Application name:", "Vorn",
		                        new BMessage(kName));
		// The divider is measured from the label, so the label fits whatever the font's width.
		name->SetDivider(name->StringWidth("Application name: ") + 4);
		panel->AddChild(name);
		BTextControl* path =
		    new BTextControl(BRect(310, 132, 609, 152), "txtPath", "Look in:", "/boot/home", NULL);
		path->SetDivider(60);
		path->SetEnabled(false);
		panel->AddChild(path);

		// The right edge leaves room for the vertical bar that the scroll view adds beside the
		// text.
		BRect textFrame(12, 172, 300 - B_V_SCROLL_BAR_WIDTH - 2, 420);
		text = new BTextView(textFrame, "txtOutput", BRect(4, 2, textFrame.Width() - 4, 1),
		                     B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE);
		std::string lines;
		// Forty long lines overflow the 249-pixel-high frame, which gives the scroll bar something
		// to scroll and the drag something to select.
		for (int32 i = 1; i <= 40; i++) {
			lines += "main.cpp:" + std::to_string(i * 3) +
			         ": warning: unused variable 'item' in a long line that wraps around\n";
		}
		text->SetText(lines.c_str());
		text->SetViewColor(235, 235, 235);
		panel->AddChild(new BScrollView("scroll_view", text, B_FOLLOW_NONE, 0, false, true));

		list = new BListView(BRect(312, 172, 609 - B_V_SCROLL_BAR_WIDTH - 2, 390), "lstFiles");
		const char* files[] = {"Source files:", "main.cpp",   "App.cpp",   "App.h",    "Window.cpp",
		                       "Window.h",      "Resources:", "Vorn.rdef", "icon.png", "makefile",
		                       "README",        "notes.txt",  "more.txt",  "last.txt"};
		for (const char* file : files)
			list->AddItem(new BStringItem(file));
		// A changed selection and a double click send different codes, so the tests can count them
		// apart.
		list->SetSelectionMessage(new BMessage(kList));
		list->SetInvocationMessage(new BMessage(kListInvoke));
		panel->AddChild(
		    new BScrollView("WorkScroll", list, B_FOLLOW_NONE, 0, false, true, B_PLAIN_BORDER));

		// The bar has no target view; its value is only read back. It starts at 0, so one arrow
		// click gives 10 and a page click after it gives 110.
		bar = new BScrollBar(BRect(312, 400, 609, 400 + B_H_SCROLL_BAR_HEIGHT), "ScrH", NULL, 0,
		                     600, B_HORIZONTAL);
		bar->SetProportion(0.3f);
		bar->SetSteps(10, 100);
		panel->AddChild(bar);
	}

	// A list view does not own its items, so they are freed here, while the child views still
	// exist. Going from the last index down keeps the remaining indexes valid.
	~ControlsWindow() override
	{
		for (int32 i = list->CountItems() - 1; i >= 0; i--)
			delete list->RemoveItem(i);
	}

	// The caller must hold the window lock.
	void MakeOkTheDefault() { ok->MakeDefault(true); }

	// Runs on the window's thread. Codes not listed here go on to the base class, which handles
	// the system's own messages.
	void MessageReceived(BMessage* message) override
	{
		switch (message->what) {
			case kOk:
			case kCancel:
			case kCheck:
			case kRadio:
			case kName:
			case kList:
			case kListInvoke:
			case kPicture: {
				// A lock separate from the window's lets Count run on the test thread without
				// holding up the window.
				std::lock_guard<std::mutex> lock(fLock);
				codes.push_back(message->what);
				break;
			}
			default:
				BWindow::MessageReceived(message);
		}
	}

	// Counts since the window was made; nothing resets it, so a second click on the same control
	// would have to wait for 2.
	size_t Count(uint32 what)
	{
		std::lock_guard<std::mutex> lock(fLock);
		size_t count = 0;
		for (uint32 code : codes)
			count += code == what ? 1 : 0;
		return count;
	}

	// Screen point in the middle of a view, or at a point of it.
	BPoint Centre(BView* view)
	{
		Lock();
		BRect frame = view->ConvertToScreen(view->Bounds());
		Unlock();
		// Rounds down to whole pixels for the pointer: edges at 80 and 139 have their middle at
		// 109.5, which becomes 109.
		return BPoint(floorf((frame.left + frame.right) / 2),
		              floorf((frame.top + frame.bottom) / 2));
	}

	// The point is in the view's own coordinates and may lie outside its bounds, as (-4, -4) does
	// for a spot just beyond the corner.
	BPoint At(BView* view, BPoint point)
	{
		Lock();
		BPoint screen = view->ConvertToScreen(point);
		Unlock();
		return screen;
	}

	BButton* ok;
	BButton* cancel;
	BPictureButton* picture;
	BCheckBox* check;
	BRadioButton* radios[3];
	BTextControl* name;
	BTextView* text;
	BListView* list;
	BScrollBar* bar;

private:
	// Guards codes, which the window's thread fills and the test thread reads.
	std::mutex fLock;
	std::vector<uint32> codes;
};

class ControlsE2ETest : public testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Session().Ok()) << Session().Problem();
		fWindow = new ControlsWindow();
		fWindow->Lock();
		fWindow->MakeOkTheDefault();
		fWindow->Unlock();
		fWindow->Show();
		// Without a window manager the window may never be told it is active;
		// the tests then click into it first.
		WaitUntil(
		    [&] {
			    // The lock is taken anew for each poll, so the window's thread can handle the
			    // activation in between. The result of the wait is ignored: a timeout is no
			    // failure.
			    fWindow->Lock();
			    bool active = fWindow->IsActive();
			    fWindow->Unlock();
			    return active;
		    },
		    2000);
		Pause();
	}

	void TearDown() override
	{
		// The pointer is still null when SetUp stopped at its first assertion. Quit needs the lock
		// and deletes the window, so no Unlock may follow.
		if (fWindow != nullptr && fWindow->Lock())
			fWindow->Quit();
	}

	// Runs the given function under the window lock and returns its result by value. Text must be
	// copied inside the function, as a std::string, because a bare pointer could go stale once the
	// lock is released. T has to be named by the caller, since it cannot be deduced from a lambda.
	template <typename T>
	T Read(const std::function<T()>& read)
	{
		fWindow->Lock();
		T value = read();
		fWindow->Unlock();
		return value;
	}

	ControlsWindow* fWindow = nullptr;
};

// Packs a colour as 0xRRGGBB, the form screenshots are compared in; alpha is dropped.
unsigned int Pixel(rgb_color color)
{
	return ((unsigned int)color.red << 16) | ((unsigned int)color.green << 8) | color.blue;
}

TEST_F(ControlsE2ETest, GalleryLooksRightAndAnswersTheMouse)
{
	e2e::Screenshot shot = Shot("controls_gallery.png");
	// The panel colour around the controls, the field's white inside.
	BPoint panel = fWindow->At(fWindow->name, BPoint(-4, -4));
	// Four pixels up and left of the field is (6, 128) on the panel, in the gap below the buttons
	// box, which ends at 120.
	EXPECT_EQ(shot.At((int)panel.x, (int)panel.y), Pixel(ui_color(B_PANEL_BACKGROUND_COLOR)));
	BPoint field = fWindow->At(fWindow->name->TextView(), BPoint(150, 2));
	EXPECT_EQ(shot.At((int)field.x, (int)field.y), 0xffffffu);

	// Check box, radio button, picture button.
	ASSERT_TRUE(Click(fWindow->Centre(fWindow->check)));
	// The click travels through the X server to the window's thread, so the value is read only
	// after its message has arrived.
	ASSERT_TRUE(WaitUntil([&] { return fWindow->Count(kCheck) == 1; }));
	EXPECT_EQ(Read<int32>([&] { return fWindow->check->Value(); }), B_CONTROL_OFF);
	ASSERT_TRUE(Click(fWindow->Centre(fWindow->radios[2])));
	// Two buttons change but only the clicked one sends a message, hence 1.
	ASSERT_TRUE(WaitUntil([&] { return fWindow->Count(kRadio) == 1; }));
	EXPECT_EQ(Read<int32>([&] { return fWindow->radios[0]->Value(); }), B_CONTROL_OFF);
	EXPECT_EQ(Read<int32>([&] { return fWindow->radios[2]->Value(); }), B_CONTROL_ON);
	ASSERT_TRUE(Click(fWindow->Centre(fWindow->picture)));
	ASSERT_TRUE(WaitUntil([&] { return fWindow->Count(kPicture) == 1; }));
	Pause();
	shot = Shot("controls_clicked.png");
	// Near the top edge, above the text, so the pixel is the picture's fill.
	BPoint pictureCorner = fWindow->At(fWindow->picture, BPoint(30, 3));
	EXPECT_EQ(shot.At((int)pictureCorner.x, (int)pictureCorner.y), 0xc85a28u)
	    << "the pressed picture shows";

	// The list: a click selects, a double click invokes.
	BPoint row;
	fWindow->Lock();
	// Index 2 is "App.cpp", counted from 0.
	BRect frame = fWindow->list->ItemFrame(2);
	row = fWindow->list->ConvertToScreen(BPoint(30, (frame.top + frame.bottom) / 2));
	fWindow->Unlock();
	ASSERT_TRUE(Click(row));
	ASSERT_TRUE(WaitUntil([&] { return fWindow->Count(kList) == 1; }));
	EXPECT_EQ(Read<int32>([&] { return fWindow->list->CurrentSelection(); }), 2);
	// Waits out the double-click time so that the pair is counted afresh.
	std::this_thread::sleep_for(std::chrono::milliseconds(700));
	ASSERT_TRUE(Click(row, 2));
	ASSERT_TRUE(WaitUntil([&] { return fWindow->Count(kListInvoke) >= 1; }));
	Pause();
	// The wait accepts one or more; checking again after the pause catches a second invocation
	// that comes late.
	EXPECT_EQ(fWindow->Count(kListInvoke), 1u) << "one double click, one invocation";

	// The stand-alone scroll bar: arrows and a page click.
	BPoint rightArrow = fWindow->At(fWindow->bar, BPoint(297 - 5, 7));
	ASSERT_TRUE(Click(rightArrow));
	ASSERT_TRUE(
	    WaitUntil([&] { return Read<float>([&] { return fWindow->bar->Value(); }) == 10; }));
	// With the value at 10 of 600 the thumb is still near the left end, so this point lies on the
	// track beyond it and pages forward.
	BPoint track = fWindow->At(fWindow->bar, BPoint(250, 7));
	ASSERT_TRUE(Click(track));
	ASSERT_TRUE(
	    WaitUntil([&] { return Read<float>([&] { return fWindow->bar->Value(); }) == 110; }));

	// The text view's scroll bar scrolls it.
	BScrollBar* textBar = fWindow->text->ScrollBar(B_VERTICAL);
	ASSERT_NE(textBar, nullptr);
	// Read has released the lock before At takes it. The point is 5 pixels above the bar's bottom,
	// inside the lower arrow.
	BPoint downArrow =
	    fWindow->At(textBar, BPoint(7, Read<float>([&] { return textBar->Bounds().bottom - 5; })));
	ASSERT_TRUE(Click(downArrow));
	ASSERT_TRUE(
	    WaitUntil([&] { return Read<float>([&] { return fWindow->text->Bounds().top; }) > 0; }));
	Pause();
	Shot("controls_after_mouse.png");
}

TEST_F(ControlsE2ETest, TypingTabAndTheDefaultButton)
{
	ASSERT_TRUE(Click(fWindow->Centre(fWindow->name->TextView())));
	Pause();
	EXPECT_TRUE(Read<bool>([&] { return fWindow->name->TextView()->IsFocus(); }));
	// Puts the caret behind "Vorn" wherever the click landed.
	ASSERT_TRUE(Session().XDoTool({"key", "End"}));
	ASSERT_TRUE(Session().XDoTool({"type", "--delay", "30", " Studio"}));
	ASSERT_TRUE(WaitUntil([&] {
		return Read<std::string>([&] { return std::string(fWindow->name->Text()); }) ==
		       "Vorn Studio";
	}));
	ASSERT_TRUE(Session().XDoTool({"key", "shift+Home"}));
	Pause();
	Shot("controls_text_selected.png");
	// "Vorn" and " Studio" are 4 and 7 characters, so selecting back to the start covers 0 to 11.
	EXPECT_EQ(Read<std::string>([&] {
		          int32 start, end;
		          fWindow->name->TextView()->GetSelection(&start, &end);
		          return std::to_string(start) + "-" + std::to_string(end);
	          }),
	          "0-11");

	// Tab reaches the next field; Enter goes to the default button.
	ASSERT_TRUE(Session().XDoTool({"key", "Tab"}));
	// Checks the Tab by itself, so that its failure is not taken for one of the default button.
	ASSERT_TRUE(WaitUntil(
	    [&] { return Read<bool>([&] { return !fWindow->name->TextView()->IsFocus(); }); }));
	ASSERT_TRUE(Session().XDoTool({"key", "Return"}));
	// Nothing in this test clicks OK, so the message can only come from Return.
	ASSERT_TRUE(WaitUntil([&] { return fWindow->Count(kOk) == 1; }));

	// Selecting text in the output pane with a drag.
	BPoint from = fWindow->At(fWindow->text, BPoint(8, 8));
	BPoint to = fWindow->At(fWindow->text, BPoint(120, 40));
	ASSERT_TRUE(Move(from));
	ASSERT_TRUE(Session().XDoTool({"mousedown", "1"}));
	ASSERT_TRUE(Move(to));
	ASSERT_TRUE(Session().XDoTool({"mouseup", "1"}));
	ASSERT_TRUE(WaitUntil([&] {
		return Read<bool>([&] {
			int32 start, end;
			fWindow->text->GetSelection(&start, &end);
			// Only a lower limit, since the exact number of characters under the drag depends on
			// the font.
			return end - start > 20;
		});
	}));
	Pause();
	Shot("controls_after_keys.png");

	// Shift+Tab walks back to the radio buttons; their focus mark shows.
	fWindow->Lock();
	// The drag left the focus in the output pane; walking back needs a known start.
	fWindow->name->MakeFocus(true);
	fWindow->Unlock();
	ASSERT_TRUE(Session().XDoTool({"key", "shift+Tab"}));
	ASSERT_TRUE(
	    WaitUntil([&] { return Read<bool>([&] { return fWindow->radios[2]->IsFocus(); }); }));
	ASSERT_TRUE(Session().XDoTool({"key", "space"}));
	// The first radio button is still the chosen one in this new window, so Space makes a real
	// change.
	ASSERT_TRUE(WaitUntil([&] { return fWindow->Count(kRadio) == 1; }));
	Pause();
	e2e::Screenshot shot = Shot("controls_focus.png");
	BPoint underLabel = fWindow->At(fWindow->radios[2], BPoint(40, 0));
	int marks = 0;
	// Twenty rows cover the button's 19-pixel height. A count of exactly 1 fails for a missing
	// mark as well as for one thicker than a pixel.
	for (int y = 0; y < 20; y++) {
		if (shot.At((int)underLabel.x, (int)underLabel.y + y) == Pixel(keyboard_navigation_color()))
			marks++;
	}
	EXPECT_EQ(marks, 1) << "one focus line under the label";
}

} // namespace
