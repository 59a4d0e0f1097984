/*
 * Builds and runs modal alert windows. The constructors create the text and up to three buttons,
 * _Layout() sizes everything, and Go() shows the window and either blocks for the chosen index or
 * leaves it to an invoker. Button presses, shortcut keys and close requests all end in _Answer(),
 * which acts once, delivers the index and quits the window. Go() and the window's thread share
 * AlertData, with a semaphore signalling that the result is ready. A responder, or Enter on a
 * headless display, can answer in the user's place by posting the same kinds of messages.
 */
#include <Alert.h>

#include <Button.h>
#include <Invoker.h>
#include <Looper.h>
#include <Screen.h>
#include <TextView.h>

#include "platform/display/Backend.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/interface/AlertTesting.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>

namespace kit {

namespace {

// Shared by real buttons, scripted presses and close requests. The button's index travels in
// "which".
const uint32 kAlertButton = '_ALB';
const float kStripeWidth = 30;
const float kIconSize = 32;
const float kMargin = 10;
const float kButtonGap = 6;
const float kUsualButtonWidth = 75;
const float kMinimumWidth = 310;

// Guards sResponder and sRecords, as alerts may run from several threads at once.
std::mutex sTestLock;
AlertResponder sResponder;
std::vector<AlertRecord> sRecords;

// The icon of each alert type, drawn with the view's own calls.
void DrawInfoIcon(BView* view, BPoint at)
{
	// Rectangle edges are inclusive, so 32 pixels starting at 18 end at 49, hence the - 1.
	BRect circle(at.x, at.y, at.x + kIconSize - 1, at.y + kIconSize - 1);
	view->SetHighColor(40, 90, 170);
	view->FillEllipse(circle);
	circle.InsetBy(2, 2);
	view->SetHighColor(90, 150, 230);
	view->FillEllipse(circle);
	view->SetHighColor(255, 255, 255);
	view->FillEllipse(BRect(at.x + 13, at.y + 5, at.x + 18, at.y + 10));
	view->FillRect(BRect(at.x + 13, at.y + 13, at.x + 18, at.y + 25));
	view->FillRect(BRect(at.x + 11, at.y + 13, at.x + 13, at.y + 14));
	view->FillRect(BRect(at.x + 11, at.y + 24, at.x + 20, at.y + 25));
}

void DrawIdeaIcon(BView* view, BPoint at)
{
	// A light bulb: glass, highlight, screw base.
	BRect glass(at.x + 5, at.y, at.x + 26, at.y + 21);
	view->SetHighColor(150, 110, 0);
	view->FillEllipse(glass);
	glass.InsetBy(1, 1);
	view->SetHighColor(255, 215, 40);
	view->FillEllipse(glass);
	view->SetHighColor(255, 245, 170);
	view->FillEllipse(BRect(at.x + 10, at.y + 4, at.x + 16, at.y + 10));
	view->SetHighColor(255, 215, 40);
	view->FillRect(BRect(at.x + 11, at.y + 18, at.x + 20, at.y + 22));
	view->SetHighColor(120, 120, 120);
	view->FillRect(BRect(at.x + 10, at.y + 23, at.x + 21, at.y + 29));
	view->SetHighColor(200, 200, 200);
	view->StrokeLine(BPoint(at.x + 10, at.y + 25), BPoint(at.x + 21, at.y + 25));
	view->StrokeLine(BPoint(at.x + 10, at.y + 27), BPoint(at.x + 21, at.y + 27));
	view->SetHighColor(80, 80, 80);
	view->FillRect(BRect(at.x + 13, at.y + 30, at.x + 18, at.y + 31));
}

void DrawWarningIcon(BView* view, BPoint at)
{
	BPoint top(at.x + 15.5f, at.y + 1);
	BPoint left(at.x, at.y + 30);
	BPoint right(at.x + 31, at.y + 30);
	view->SetHighColor(120, 90, 0);
	view->FillTriangle(top, left, right);
	view->SetHighColor(255, 205, 0);
	view->FillTriangle(BPoint(top.x, top.y + 3), BPoint(left.x + 3, left.y - 1),
	                   BPoint(right.x - 3, right.y - 1));
	view->SetHighColor(0, 0, 0);
	view->FillRect(BRect(at.x + 14, at.y + 10, at.x + 17, at.y + 21));
	view->FillRect(BRect(at.x + 14, at.y + 24, at.x + 17, at.y + 27));
}

void DrawStopIcon(BView* view, BPoint at)
{
	// An octagon with a white bar.
	const float s = kIconSize - 1;
	// Length cut off each corner along both axes. With s = 31 this leaves straight sides of 31 -
	// 18 = 13.
	const float c = 9;
	BPoint outer[8] = {BPoint(at.x + c, at.y),         BPoint(at.x + s - c, at.y),
	                   BPoint(at.x + s, at.y + c),     BPoint(at.x + s, at.y + s - c),
	                   BPoint(at.x + s - c, at.y + s), BPoint(at.x + c, at.y + s),
	                   BPoint(at.x, at.y + s - c),     BPoint(at.x, at.y + c)};
	view->SetHighColor(120, 0, 0);
	view->FillPolygon(outer, 8);
	BPoint inner[8];
	for (int i = 0; i < 8; i++) {
		// Moves each corner 1.5 towards the centre on both axes, so (9, 0) becomes (10.5, 1.5) and
		// (22, 0) becomes (20.5, 1.5). The darker outer shape stays visible as a rim.
		float dx = outer[i].x < at.x + s / 2 ? 1.5f : -1.5f;
		float dy = outer[i].y < at.y + s / 2 ? 1.5f : -1.5f;
		inner[i] = BPoint(outer[i].x + dx, outer[i].y + dy);
	}
	view->SetHighColor(215, 30, 30);
	view->FillPolygon(inner, 8);
	view->SetHighColor(255, 255, 255);
	view->FillRect(BRect(at.x + 7, at.y + 13, at.x + 24, at.y + 18));
}

// The alert's background: the panel colour, and for typed alerts a darker
// stripe down the left with the icon over its edge.
class AlertView : public BView {
public:
	AlertView(BRect frame, alert_type type)
	    : BView(frame, "TAlertView", B_FOLLOW_ALL, B_WILL_DRAW), fType(type)
	{
		SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	}

	void Draw(BRect updateRect) override
	{
		if (fType == B_EMPTY_ALERT)
			return;
		BRect stripe = Bounds();
		stripe.right = kStripeWidth - 1;
		SetHighColor(tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_1_TINT));
		FillRect(stripe);
		// The icon covers x 18 to 49 and so straddles the stripe, which ends at 29. _Layout()
		// repeats the 18 when it places the text, so change both together.
		BPoint at(18, 6);
		switch (fType) {
			case B_INFO_ALERT:
				DrawInfoIcon(this, at);
				break;
			case B_IDEA_ALERT:
				DrawIdeaIcon(this, at);
				break;
			case B_WARNING_ALERT:
				DrawWarningIcon(this, at);
				break;
			case B_STOP_ALERT:
				DrawStopIcon(this, at);
				break;
			default:
				break;
		}
	}

private:
	alert_type fType;
};

bool Headless()
{
	// The pointer form of the cast gives null for another kind of backend instead of throwing.
	return dynamic_cast<HeadlessBackend*>(&Display()) != nullptr;
}

} // namespace

// State of one alert. The view, text and buttons belong to the window's view tree and are only
// referred to here, while the invoker is deleted by the alert's destructor.
struct AlertData {
	std::string title;
	AlertView* view = nullptr;
	BTextView* text = nullptr;
	std::vector<BButton*> buttons;
	// Runs parallel to buttons, and 0 means no shortcut. Three entries are enough because the
	// constructors take three labels.
	char shortcuts[3] = {0, 0, 0};
	alert_type type = B_INFO_ALERT;
	button_width width = B_WIDTH_AS_USUAL;
	button_spacing spacing = B_EVEN_SPACING;
	// Stays -1 when no thread is blocked in Go(), which tells _Answer() to skip the release.
	sem_id answered = -1;
	// Points at a local variable of the blocking Go(), so it may be written only while that call
	// is still waiting.
	int32* result = nullptr;
	BInvoker* invoker = nullptr;
	bool done = false;
};

// An empty responder hands the answer back to the user, or to Enter when the display is headless.
void SetAlertResponder(AlertResponder responder)
{
	std::lock_guard<std::mutex> lock(sTestLock);
	sResponder = std::move(responder);
}

std::vector<AlertRecord> RecordedAlerts()
{
	std::lock_guard<std::mutex> lock(sTestLock);
	return sRecords;
}

void ClearRecordedAlerts()
{
	std::lock_guard<std::mutex> lock(sTestLock);
	sRecords.clear();
}

// Records the alert; answers whether a responder (or the headless default)
// gives the answer, and which.
bool TestAnswer(BAlert* alert, AlertData* data, AlertAnswer* answer)
{
	AlertRecord record;
	record.title = data->title;
	record.text = data->text->Text();
	for (BButton* button : data->buttons)
		record.buttons.push_back(button->Label());
	record.type = data->type;
	record.alert = alert;
	AlertResponder responder;
	{
		// The responder is copied so that it can be called without the lock. It may itself call
		// RecordedAlerts() or SetAlertResponder(), which would deadlock on this non-recursive
		// mutex.
		std::lock_guard<std::mutex> lock(sTestLock);
		responder = sResponder;
	}
	// On a real display with no responder nothing is recorded, and the user answers.
	if (!responder && !Headless())
		return false;
	{
		std::lock_guard<std::mutex> lock(sTestLock);
		sRecords.push_back(record);
	}
	*answer = responder ? responder(record) : AlertAnswer::Key(B_ENTER);
	return true;
}

// Gives the alert its answer as the user would: a button press or a key.
void PostAnswer(BAlert* alert, const AlertAnswer& answer)
{
	// Answers are posted, not applied directly, so that _Answer() runs in the window's thread.
	// Keys go through DispatchMessage() and thereby use the same shortcut matching as typed ones.
	if (answer.kind == AlertAnswer::kButton) {
		BMessage press(kAlertButton);
		press.AddInt32("which", answer.index);
		alert->PostMessage(&press);
		return;
	}
	BMessage key(B_KEY_DOWN);
	char bytes[2] = {answer.key, 0};
	key.AddString("bytes", bytes);
	key.AddInt32("modifiers", 0);
	key.AddInt32("key", 0);
	// The cast keeps a character above 127 from becoming negative where char is signed.
	key.AddInt32("raw_char", (uint8)answer.key);
	alert->PostMessage(&key);
}

} // namespace kit

using kit::AlertData;

// The frame is provisional, 310 by 100 pixels. _Layout() sets the real size once the text and
// buttons exist.
BAlert::BAlert(const char* title, const char* text, const char* button1, const char* button2,
               const char* button3, button_width width, alert_type type)
    : BWindow(BRect(0, 0, kit::kMinimumWidth - 1, 99), title, B_MODAL_WINDOW_LOOK,
              B_MODAL_APP_WINDOW_FEEL,
              B_NOT_CLOSABLE | B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE |
                  B_ASYNCHRONOUS_CONTROLS),
      fAlertData(new AlertData)
{
	// A std::string must not be built from NULL, so a missing title becomes an empty one.
	fAlertData->title = title != NULL ? title : "";
	_Init(text, button1, button2, button3, width, B_EVEN_SPACING, type);
}

BAlert::BAlert(const char* title, const char* text, const char* button1, const char* button2,
               const char* button3, button_width width, button_spacing spacing, alert_type type)
    : BWindow(BRect(0, 0, kit::kMinimumWidth - 1, 99), title, B_MODAL_WINDOW_LOOK,
              B_MODAL_APP_WINDOW_FEEL,
              B_NOT_CLOSABLE | B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE |
                  B_ASYNCHRONOUS_CONTROLS),
      fAlertData(new AlertData)
{
	fAlertData->title = title != NULL ? title : "";
	_Init(text, button1, button2, button3, width, spacing, type);
}

BAlert::~BAlert()
{
	// An invoker given to Go() belongs to the alert from then on, so the caller must not delete
	// it.
	delete fAlertData->invoker;
	delete fAlertData;
}

void BAlert::_Init(const char* text, const char* button1, const char* button2, const char* button3,
                   button_width width, button_spacing spacing, alert_type type)
{
	AlertData* data = fAlertData;
	data->type = type;
	data->width = width;
	data->spacing = spacing;

	data->view = new kit::AlertView(Bounds(), type);
	AddChild(data->view);

	BRect textFrame(0, 0, 100, 20);
	data->text = new BTextView(textFrame, "_tv_", textFrame.OffsetToCopy(0, 0),
	                           B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	data->text->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	data->text->SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	data->text->MakeEditable(false);
	data->text->MakeSelectable(false);
	data->text->SetWordWrap(true);
	data->text->SetText(text != NULL ? text : "");
	data->view->AddChild(data->text);

	const char* labels[3] = {button1, button2, button3};
	// Stops at the first missing label: with button2 NULL, button3 is not created even if it has a
	// label.
	for (int32 i = 0; i < 3 && labels[i] != NULL; i++) {
		BMessage* message = new BMessage(kit::kAlertButton);
		message->AddInt32("which", i);
		char name[16];
		snprintf(name, sizeof(name), "_b%d_", (int)i);
		BButton* button = new BButton(BRect(0, 0, 74, 23), name, labels[i], message,
		                              B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
		data->view->AddChild(button);
		data->buttons.push_back(button);
	}
	// The last button is the default. DispatchMessage() also maps Enter to the last index, so the
	// two must agree.
	if (!data->buttons.empty())
		data->buttons.back()->MakeDefault(true);
	// With several buttons Escape chooses the first. A single button gets no shortcut here, as
	// DispatchMessage() handles that case itself.
	if (data->buttons.size() > 1)
		data->shortcuts[0] = B_ESCAPE;
	_Layout();
	// Positioning comes after _Layout() because centring needs the final size.
	BRect frame = Frame();
	MoveTo(AlertPosition(frame.Width(), frame.Height()));
}

// Sizes flow in one direction: button widths decide the window's width, that decides the text's
// width, and the wrapped text's height decides the window's height. The buttons are placed last,
// from the right edge.
void BAlert::_Layout()
{
	AlertData* data = fAlertData;
	// Gives 10 without an icon and 18 + 32 + 12 = 62 with one.
	float textLeft = data->type == B_EMPTY_ALERT ? kit::kMargin : 18 + kit::kIconSize + 12;

	// Button sizes by the width mode.
	std::vector<float> widths;
	float buttonHeight = 24;
	float widest = 0;
	for (BButton* button : data->buttons) {
		float width = 0, height = 0;
		button->GetPreferredSize(&width, &height);
		width = ceilf(width);
		buttonHeight = std::max(buttonHeight, ceilf(height));
		widest = std::max(widest, width);
		widths.push_back(width);
	}
	// A second pass is needed because the widest button is known only after all are measured.
	// Preferred widths of 60 and 90 become 75 and 90 as usual, 90 and 90 from the widest, and stay
	// as they are in any other mode.
	for (float& width : widths) {
		if (data->width == B_WIDTH_AS_USUAL)
			width = std::max(width, kit::kUsualButtonWidth);
		else if (data->width == B_WIDTH_FROM_WIDEST)
			width = std::max(widest, kit::kUsualButtonWidth);
	}
	float buttonsWidth = 0;
	for (float width : widths)
		buttonsWidth += width;
	// The cast to a signed type matters with no buttons, where an unsigned size minus one would
	// wrap to a huge count.
	buttonsWidth += kit::kButtonGap * std::max<int32>(0, (int32)widths.size() - 1);
	// Widens the space between the first button and the next from 6 to at least 26 pixels.
	if (data->spacing == B_OFFSET_SPACING && widths.size() > 1)
		buttonsWidth += 20;

	// Three 75-pixel buttons beside an icon need 62 + 237 + 10 = 309, so the minimum of 310 still
	// applies and leaves 238 for the text.
	float windowWidth = std::max(kit::kMinimumWidth, textLeft + buttonsWidth + kit::kMargin);
	float textWidth = windowWidth - textLeft - kit::kMargin;

	// The text wraps in its width; its height decides the window's.
	BTextView* text = data->text;
	text->MoveTo(textLeft, 6);
	text->ResizeTo(textWidth, 20);
	// The width must be set before the height is measured, since it decides where lines wrap. The
	// height of 20 is only a placeholder.
	text->SetTextRect(BRect(0, 0, textWidth, 20));
	float textHeight = ceilf(text->TextHeight(0, text->CountLines()));
	text->ResizeTo(textWidth, std::max(textHeight, 14.0f));
	text->SetTextRect(BRect(0, 0, textWidth, std::max(textHeight, 14.0f)));

	// A typed alert reserves at least the icon's height. One short line gives 6 + 32 = 38, and
	// with 24-pixel buttons a window 38 + 12 + 24 + 10 = 84 high.
	float contentBottom =
	    6 + std::max(textHeight, data->type == B_EMPTY_ALERT ? 0 : kit::kIconSize);
	float windowHeight = contentBottom + 12 + buttonHeight + kit::kMargin;
	ResizeTo(windowWidth - 1, windowHeight - 1);
	data->view->ResizeTo(windowWidth - 1, windowHeight - 1);

	float top = windowHeight - kit::kMargin - buttonHeight;
	float x = windowWidth - kit::kMargin;
	// x is the right edge of the button being placed. In a 310-pixel window, three 75-pixel
	// buttons get left edges at 225, 144 and 63.
	for (int32 i = (int32)data->buttons.size() - 1; i >= 0; i--) {
		BButton* button = data->buttons[i];
		float width = widths[i];
		// Offset spacing breaks the first button away from the row and aligns its left edge with
		// the text.
		if (i == 0 && data->spacing == B_OFFSET_SPACING && data->buttons.size() > 1)
			x = textLeft + width;
		button->ResizeTo(width - 1, buttonHeight - 1);
		button->MoveTo(x - width, top);
		x -= width + kit::kButtonGap;
	}
}

// Replaces any earlier key, so giving button 0 a new one drops its default Escape. An index
// without a button is ignored.
void BAlert::SetShortcut(int32 index, char key)
{
	if (index >= 0 && index < (int32)fAlertData->buttons.size())
		fAlertData->shortcuts[index] = key;
}

char BAlert::Shortcut(int32 index) const
{
	if (index < 0 || index >= (int32)fAlertData->buttons.size())
		return 0;
	return fAlertData->shortcuts[index];
}

// Blocks until the alert is answered and returns the button's index, or -1 if the semaphore can't
// be created. The alert deletes itself, so it must come from new and must not be used after this
// call.
int32 BAlert::Go()
{
	AlertData* data = fAlertData;
	int32 result = -1;
	sem_id answered = create_sem(0, "alert answer");
	if (answered < 0) {
		Quit();
		return -1;
	}
	// Both fields must be set before Show(), because the window's thread may answer as soon as it
	// runs.
	data->answered = answered;
	data->result = &result;

	kit::AlertAnswer answer;
	bool scripted = kit::TestAnswer(this, data, &answer);
	// Not NULL when Go() is called from a window's own thread. That window can't handle messages
	// while blocked here, so the loop below has to repaint it.
	BWindow* caller = dynamic_cast<BWindow*>(BLooper::LooperForThread(find_thread(NULL)));
	Show();
	// Read before the answer: the alert may be gone any time after it.
	thread_id alertThread = Thread();
	if (scripted)
		kit::PostAnswer(this, answer);

	// The alert deletes itself when answered; only the semaphore is left here.
	for (;;) {
		status_t status;
		if (caller != NULL) {
			// The timeout is in microseconds: 50000 wakes the thread about 20 times a second to
			// redraw the calling window.
			status = acquire_sem_etc(answered, 1, B_RELATIVE_TIMEOUT, 50000);
			if (status == B_TIMED_OUT || status == B_INTERRUPTED) {
				caller->UpdateIfNeeded();
				continue;
			}
		} else {
			status = acquire_sem(answered);
			if (status == B_INTERRUPTED)
				continue;
		}
		break;
	}
	// Uses the local copy, as the alert and its AlertData may already be deleted.
	delete_sem(answered);
	// Return once the alert is gone. Its destruction takes only the window
	// list and the display's locks, never the caller's.
	if (alertThread >= 0)
		wait_for_thread(alertThread, NULL);
	return result;
}

// Returns at once, and the index later arrives through the invoker. With a NULL invoker the alert
// still works but its answer goes nowhere.
status_t BAlert::Go(BInvoker* invoker)
{
	AlertData* data = fAlertData;
	data->invoker = invoker;
	kit::AlertAnswer answer;
	bool scripted = kit::TestAnswer(this, data, &answer);
	Show();
	if (scripted)
		kit::PostAnswer(this, answer);
	return B_OK;
}

void BAlert::_Answer(int32 index)
{
	AlertData* data = fAlertData;
	// Drops a second press that was queued behind the first, and any index without a button.
	if (data->done || index < 0 || index >= (int32)data->buttons.size())
		return;
	data->done = true;
	if (data->invoker != nullptr) {
		// Works on a copy, so "which" is not added to the invoker's own message. An invoker
		// without a message sends one whose code is 0.
		BMessage message(data->invoker->Message() != NULL ? *data->invoker->Message()
		                                                  : BMessage((uint32)0));
		message.AddInt32("which", index);
		data->invoker->Invoke(&message);
	}
	// The index is stored before the release, because the release tells Go() that it can be read.
	if (data->result != nullptr)
		*data->result = index;
	if (data->answered >= 0)
		release_sem(data->answered);
	// Must come last: quitting from the window's own thread destroys the alert and does not
	// return.
	Quit();
}

void BAlert::MessageReceived(BMessage* message)
{
	if (message->what == kit::kAlertButton) {
		int32 which = -1;
		if (message->FindInt32("which", &which) == B_OK)
			_Answer(which);
		return;
	}
	BWindow::MessageReceived(message);
}

void BAlert::DispatchMessage(BMessage* message, BHandler* handler)
{
	// Keys are taken here, before the focused view sees them, so shortcuts work whichever view has
	// the focus. Combinations with Command or Control pass through to the base class.
	if (message->what == B_KEY_DOWN) {
		const char* bytes = NULL;
		int32 modifiers = 0;
		message->FindInt32("modifiers", &modifiers);
		if (message->FindString("bytes", &bytes) == B_OK && bytes != NULL && bytes[0] != '\0' &&
		    (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) == 0) {
			AlertData* data = fAlertData;
			char key = bytes[0];
			int32 count = (int32)data->buttons.size();
			// Shortcuts are tried before the fixed Enter and Escape rules, so a button given
			// B_ENTER wins over the default one. The first match counts, ignoring case.
			for (int32 i = 0; i < count; i++) {
				char shortcut = data->shortcuts[i];
				if (shortcut != 0 &&
				    tolower((unsigned char)shortcut) == tolower((unsigned char)key)) {
					_Answer(i);
					return;
				}
			}
			if (key == B_ENTER && count > 0) {
				_Answer(count - 1);
				return;
			}
			// With a single button, Escape dismisses the alert through it.
			if (key == B_ESCAPE && count == 1) {
				_Answer(0);
				return;
			}
		}
	}
	BWindow::DispatchMessage(message, handler);
}

void BAlert::FrameResized(float newWidth, float newHeight)
{
	BWindow::FrameResized(newWidth, newHeight);
}

bool BAlert::QuitRequested()
{
	// Closing the window answers as Escape does.
	AlertData* data = fAlertData;
	// Turns the close request into a button press and refuses it for now. _Answer() then quits the
	// window itself, so a thread waiting in Go() still gets an index. Button 0 is used if none has
	// Escape.
	if (!data->done) {
		int32 index = 0;
		for (int32 i = 0; i < (int32)data->buttons.size(); i++) {
			if (data->shortcuts[i] == B_ESCAPE)
				index = i;
		}
		BMessage press(kit::kAlertButton);
		press.AddInt32("which", index);
		PostMessage(&press);
		return false;
	}
	return true;
}

// The button still belongs to the alert, so the pointer is good only until the alert is answered.
BButton* BAlert::ButtonAt(int32 index) const
{
	if (index < 0 || index >= (int32)fAlertData->buttons.size())
		return NULL;
	return fAlertData->buttons[index];
}

BTextView* BAlert::TextView() const
{
	return fAlertData->text;
}

// Centres the alert across the screen and leaves a third of the spare height above it. On a 1024
// by 768 screen at the origin, a 310 by 84 alert has width 309 and height 83, which gives (357,
// 228). An alert larger than the screen is held at the top left corner.
BPoint BAlert::AlertPosition(float width, float height)
{
	BRect screen = BScreen().Frame();
	float x = floorf(screen.left + (screen.Width() - width) / 2);
	float y = floorf(screen.top + (screen.Height() - height) / 3);
	return BPoint(std::max(x, screen.left), std::max(y, screen.top));
}
