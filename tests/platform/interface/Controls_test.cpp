// Controls: invocation and its message fields, radio groups, check boxes by
// mouse and keyboard, the default button, text controls and picture buttons.
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Picture.h>
#include <PictureButton.h>
#include <RadioButton.h>
#include <TextControl.h>

#include "ControlsFixture.h"

#include "platform/interface/PictureData.h"

#include <string>

namespace {

class ControlsTest : public ControlsFixture {};

// A control kind, a number of separate single clicks, and what they must lead to. Each click sends
// one message, so values has as many entries as clicks.
struct ClickCase {
	const char* kind;
	int32 clicks;
	std::vector<int32> values; // "be:value" of each message sent
	int32 finalValue;
};

// Makes a control of the given kind, which takes over the message. Any name other than the first
// three gives a two-state picture button. All kinds share one frame, so only one of them should be
// in the window at a time.
BControl* MakeControl(const std::string& kind, BMessage* message)
{
	BRect frame(10, 10, 110, 30);
	if (kind == "button")
		return new BButton(frame, "control", "Press", message);
	if (kind == "checkbox")
		return new BCheckBox(frame, "control", "Check", message);
	if (kind == "radio")
		return new BRadioButton(frame, "control", "Radio", message);
	BPicture off, on;
	return new BPictureButton(frame, "control", &off, &on, message, B_TWO_STATE_BUTTON);
}

TEST_F(ControlsTest, ClicksInvokeWithWhenSourceAndValue)
{
	// A button reports 1 for every click and falls back to 0, a check box and a two-state picture
	// button alternate, and a radio button stays on when clicked again.
	const ClickCase cases[] = {
	    {"button", 2, {1, 1}, 0}, {"checkbox", 1, {1}, 1},      {"checkbox", 2, {1, 0}, 0},
	    {"radio", 2, {1, 1}, 1},  {"picture", 3, {1, 0, 1}, 1},
	};
	ShowAndSettle();
	for (const ClickCase& c : cases) {
		SCOPED_TRACE(std::string(c.kind) + " clicked " + std::to_string(c.clicks) + " times");
		BControl* control = MakeControl(c.kind, new BMessage('ctl!'));
		Locked([&] {
			// The recorder serves all cases, so messages from the previous control are dropped
			// before this one is clicked.
			recorder->messages.clear();
			window->AddChild(control);
			control->SetTarget(recorder);
		});
		// Taken before the first click, this is the lower bound for the "when" of each message.
		bigtime_t before = system_time();
		for (int32 i = 0; i < c.clicks; i++)
			ClickOn(control);

		std::vector<BMessage> sent = Received('ctl!');
		// The loop below indexes c.values by message, so a wrong count has to end the test here.
		ASSERT_EQ(sent.size(), c.values.size());
		for (size_t i = 0; i < sent.size(); i++) {
			int64 when = 0;
			void* source = NULL;
			int32 value = -1;
			EXPECT_EQ(sent[i].FindInt64("when", &when), B_OK);
			EXPECT_GE(when, before);
			EXPECT_EQ(sent[i].FindPointer("source", &source), B_OK);
			EXPECT_EQ(source, (void*)control);
			EXPECT_EQ(sent[i].FindInt32("be:value", &value), B_OK);
			EXPECT_EQ(value, c.values[i]) << "message " << i;
		}
		Locked([&] {
			EXPECT_EQ(control->Value(), c.finalValue);
			// The next control takes the same frame, so this one has to leave the window first.
			// Once removed, it belongs to the test, which deletes it.
			control->RemoveSelf();
			delete control;
		});
	}
}

TEST_F(ControlsTest, ReleasingOutsideOrDisabledSendsNothing)
{
	BCheckBox* box =
	    Add(new BCheckBox(BRect(10, 10, 110, 30), "box", "Check", new BMessage('chk!')));
	Locked([&] { box->SetTarget(recorder); });
	ShowAndSettle();

	// The press lands inside the box, but the pointer is dragged to (250, 200) before the release,
	// so the click is abandoned. Click cannot do this because it presses and releases at one
	// point.
	Mouse(B_MOUSE_DOWN, BPoint(20, 20), B_PRIMARY_MOUSE_BUTTON, 1, 0);
	Mouse(B_MOUSE_MOVED, BPoint(250, 200), B_PRIMARY_MOUSE_BUTTON, 0, 0);
	Mouse(B_MOUSE_UP, BPoint(250, 200), 0, 0, 0);
	Settle();
	EXPECT_TRUE(Received('chk!').empty());
	Locked([&] { EXPECT_EQ(box->Value(), B_CONTROL_OFF); });

	Locked([&] { box->SetEnabled(false); });
	ClickOn(box);
	Key(" ");
	EXPECT_TRUE(Received('chk!').empty());
	Locked([&] { EXPECT_EQ(box->Value(), B_CONTROL_OFF); });
}

TEST_F(ControlsTest, SpaceTogglesTheFocusedCheckBox)
{
	BCheckBox* box =
	    Add(new BCheckBox(BRect(10, 10, 110, 30), "box", "Check", new BMessage('chk!')));
	Locked([&] { box->SetTarget(recorder); });
	ShowAndSettle();
	// Keys go to the focus view, so the box needs the focus before the space bar can reach it.
	Locked([&] { box->MakeFocus(true); });
	Key(" ");
	Locked([&] { EXPECT_EQ(box->Value(), B_CONTROL_ON); });
	Key(" ");
	Locked([&] { EXPECT_EQ(box->Value(), B_CONTROL_OFF); });
	EXPECT_EQ(Received('chk!').size(), 2u);
}

TEST_F(ControlsTest, RadioButtonsOfOneParentFormAGroup)
{
	BView* groupA = Add(new BView(BRect(0, 0, 199, 99), "a", B_FOLLOW_NONE, B_WILL_DRAW));
	BView* groupB = Add(new BView(BRect(200, 0, 399, 99), "b", B_FOLLOW_NONE, B_WILL_DRAW));
	BRadioButton* a[3];
	for (int32 i = 0; i < 3; i++) {
		// Rows are 20 apart and 15 high, so the buttons do not overlap. Adding i to the code gives
		// each button its own message: 'rad0', 'rad1' and 'rad2'.
		a[i] = new BRadioButton(BRect(0, i * 20, 100, i * 20 + 15), "r", "Option",
		                        new BMessage('rad0' + i));
		groupA->AddChild(a[i]);
	}
	BRadioButton* b = new BRadioButton(BRect(0, 0, 100, 15), "other", "Other", NULL);
	groupB->AddChild(b);
	ShowAndSettle();

	Locked([&] {
		// Both groups start with a button on, so that a click in one would reveal any effect on
		// the other.
		b->SetValue(B_CONTROL_ON);
		a[0]->SetValue(B_CONTROL_ON);
	});
	ClickOn(a[2]);
	Locked([&] {
		EXPECT_EQ(a[0]->Value(), B_CONTROL_OFF);
		EXPECT_EQ(a[1]->Value(), B_CONTROL_OFF);
		EXPECT_EQ(a[2]->Value(), B_CONTROL_ON);
		EXPECT_EQ(b->Value(), B_CONTROL_ON) << "another parent is another group";
		// Setting the value from the program has to clear the siblings just as a click does.
		a[1]->SetValue(B_CONTROL_ON);
		EXPECT_EQ(a[2]->Value(), B_CONTROL_OFF);
		a[1]->SetValue(B_CONTROL_OFF);
		EXPECT_EQ(a[0]->Value() + a[1]->Value() + a[2]->Value(), 0)
		    << "turning the one on off leaves none on";
	});
}

TEST_F(ControlsTest, EnterInvokesTheDefaultButtonAndTheRoleMoves)
{
	BButton* first =
	    Add(new BButton(BRect(10, 10, 90, 30), "first", "First", new BMessage('fst!')));
	BButton* second =
	    Add(new BButton(BRect(100, 10, 180, 30), "second", "Second", new BMessage('snd!')));
	BTextControl* field =
	    Add(new BTextControl(BRect(10, 50, 200, 70), "field", NULL, "", new BMessage('fld!')));
	Locked([&] {
		first->SetTarget(recorder);
		second->SetTarget(recorder);
		field->SetTarget(recorder);
		first->MakeDefault(true);
		EXPECT_TRUE(first->IsDefault());
	});
	ShowAndSettle();
	Locked([&] {
		EXPECT_EQ(window->DefaultButton(), first);
		// The field has the focus and a message of its own, so Enter has two possible takers and
		// the test can tell which one got it.
		field->MakeFocus(true);
	});
	Key("\n");
	EXPECT_EQ(Received('fst!').size(), 1u);
	EXPECT_TRUE(Received('fld!').empty()) << "the default button takes Enter";

	// Only the second button is called. It has to take the role away from the first, which the
	// next block checks on both buttons and on the window.
	Locked([&] { second->MakeDefault(true); });
	Locked([&] {
		EXPECT_FALSE(first->IsDefault());
		EXPECT_TRUE(second->IsDefault());
		EXPECT_EQ(window->DefaultButton(), second);
	});
	Key("\n");
	EXPECT_EQ(Received('snd!').size(), 1u);
	// Still one message from before: the former default button no longer reacts to Enter.
	EXPECT_EQ(Received('fst!').size(), 1u);

	Locked([&] { second->MakeDefault(false); });
	Locked([&] {
		EXPECT_EQ(window->DefaultButton(), nullptr);
		// Moving the default role about must not have moved the focus, or the next Enter would not
		// reach the field.
		EXPECT_EQ(window->CurrentFocus(), field->TextView());
	});
	Key("\n");
	EXPECT_EQ(Received('fld!').size(), 1u) << "without a default button the field gets Enter";
}

TEST_F(ControlsTest, TextControlSendsModificationsAndInvokesOnEnter)
{
	BTextControl* field = Add(
	    new BTextControl(BRect(10, 10, 300, 30), "field", "Name:", "old", new BMessage('inv!')));
	Locked([&] {
		field->SetTarget(recorder);
		field->SetModificationMessage(new BMessage('mod!'));
		field->SetDivider(60);
	});
	ShowAndSettle();
	Locked([&] {
		EXPECT_EQ(field->Divider(), 60);
		EXPECT_STREQ(field->Text(), "old");
		field->MakeFocus(true);
		EXPECT_TRUE(field->TextView()->IsFocus());
		int32 start, end;
		field->TextView()->GetSelection(&start, &end);
		EXPECT_EQ(start, 0);
		EXPECT_EQ(end, 3) << "focusing selects all";
	});
	// The whole of "old" is selected, so the first key replaces it and the result is "new" rather
	// than "oldnew".
	Type("new");
	Locked([&] { EXPECT_STREQ(field->Text(), "new"); });
	// Replacing the selection deletes once, then each key inserts once.
	EXPECT_EQ(Received('mod!').size(), 4u);
	EXPECT_TRUE(Received('inv!').empty());

	Key("\n");
	std::vector<BMessage> invoked = Received('inv!');
	ASSERT_EQ(invoked.size(), 1u);
	void* source = NULL;
	invoked[0].FindPointer("source", &source);
	EXPECT_EQ(source, (void*)field);

	// Only the growth from here on matters, since typing has already sent modification messages.
	size_t modifications = Received('mod!').size();
	Locked([&] { field->SetText("set by the program"); });
	Settle();
	EXPECT_EQ(Received('mod!').size(), modifications) << "SetText is not a modification";
	Locked([&] { EXPECT_STREQ(field->Text(), "set by the program"); });
}

TEST_F(ControlsTest, TextControlInvokesWhenLeftChanged)
{
	BTextControl* field =
	    Add(new BTextControl(BRect(10, 10, 300, 30), "field", NULL, "", new BMessage('inv!')));
	BButton* button = Add(new BButton(BRect(10, 50, 90, 70), "b", "B", NULL));
	Locked([&] {
		field->SetTarget(recorder);
		field->MakeFocus(true);
	});
	ShowAndSettle();
	// Moving the focus to the button makes the field lose it with its text still empty, as it was
	// when the focus arrived.
	Locked([&] { button->MakeFocus(true); });
	Settle();
	EXPECT_TRUE(Received('inv!').empty()) << "leaving an unchanged field";
	Locked([&] { field->MakeFocus(true); });
	Type("x\n");
	Locked([&] { EXPECT_STREQ(field->Text(), "x"); });
	// Enter has already reported "x", so this key makes a new change for the loss of focus to
	// report.
	Type("y");
	Locked([&] { button->MakeFocus(true); });
	Settle();
	EXPECT_EQ(Received('inv!').size(), 2u) << "Enter, then leaving after a change";
}

TEST_F(ControlsTest, TextControlKeepsOneLineAndScrollsToTheCaret)
{
	BTextControl* field =
	    Add(new BTextControl(BRect(10, 10, 110, 30), "field", NULL, "", new BMessage('inv!')));
	ShowAndSettle();
	Locked([&] {
		// The line break has to become a space, because the control holds a single line however
		// the text gets in.
		field->TextView()->Insert("two\nlines");
		EXPECT_STREQ(field->Text(), "two lines");
		EXPECT_EQ(field->TextView()->CountLines(), 1);
		field->MakeFocus(true);
		// Focusing selects all the text, so typing now would replace it. An empty selection at the
		// end makes the typed words follow "two lines".
		field->TextView()->Select(field->TextView()->TextLength(), field->TextView()->TextLength());
	});
	Type(" and a good many more words than fit");
	Locked([&] {
		BTextView* view = field->TextView();
		EXPECT_EQ(view->CountLines(), 1) << "no wrapping";
		BPoint caret = view->PointAt(view->TextLength());
		EXPECT_GT(view->Bounds().left, 0) << "scrolled sideways";
		// Only the sideways position counts here, so the caret's x is paired with a y just inside
		// the top of the visible area.
		EXPECT_TRUE(view->Bounds().Contains(BPoint(caret.x, view->Bounds().top + 1)))
		    << "the caret stays in sight";
	});
}

// The box around the check box is passed over: it has nothing to type into.
TEST_F(ControlsTest, TabMovesThroughNavigableViewsAndSkipsDisabledOnes)
{
	BTextControl* field = Add(new BTextControl(BRect(10, 10, 200, 30), "field", "Field", "", NULL));
	BButton* button = Add(new BButton(BRect(10, 40, 90, 60), "button", "Button", NULL));
	BCheckBox* disabled = Add(new BCheckBox(BRect(10, 70, 90, 90), "disabled", "Off", NULL));
	BBox* frame = Add(new BBox(BRect(5, 95, 150, 125), "frame"));
	BCheckBox* box = new BCheckBox(BRect(5, 5, 85, 25), "box", "Box", NULL);
	frame->AddChild(box);
	// This view lacks the navigable flag, so Tab has to pass over it like the disabled box.
	Add(new BView(BRect(10, 130, 20, 140), "plain", B_FOLLOW_NONE, B_WILL_DRAW));
	Locked([&] { disabled->SetEnabled(false); });
	ShowAndSettle();

	Locked([&] { field->MakeFocus(true); });
	// Tab follows the order in which the views were added, goes into the frame to reach its check
	// box, and wraps round to the start. A text control takes the focus through its inner text
	// view, so that is the view expected.
	std::vector<BView*> forward = {button, box, field->TextView(), button};
	for (BView* expected : forward) {
		Key("\t");
		Locked([&] { EXPECT_EQ(window->CurrentFocus(), expected) << expected->Name(); });
	}
	// The forward run ended on the button, so going back wraps to the field at once and then
	// returns through the check box.
	std::vector<BView*> backward = {field->TextView(), box, button};
	for (BView* expected : backward) {
		Key("\t", B_SHIFT_KEY);
		Locked([&] { EXPECT_EQ(window->CurrentFocus(), expected) << expected->Name(); });
	}
	// Control+Tab jumps by group: from the button it goes to the check box inside the frame, the
	// first view there that takes the focus.
	Key("\t", B_CONTROL_KEY);
	Locked([&] { EXPECT_EQ(window->CurrentFocus(), box) << "the box is a group for Control+Tab"; });
	// This goes back from the check box to the button, with the disabled box still skipped. After
	// that box is enabled, the next Tab must stop on it.
	Key("\t", B_SHIFT_KEY);
	Locked([&] { disabled->SetEnabled(true); });
	Key("\t");
	Locked([&] { EXPECT_EQ(window->CurrentFocus(), disabled) << "enabled again, it is reached"; });
}

TEST_F(ControlsTest, PictureButtonsDrawTheirPicturesAndToggleByBehaviour)
{
	BPicture off, on;
	// The instructions are written straight into the pictures, so no view has to record them. Red
	// stands for off and blue for on, which lets one pixel tell the state.
	kit::PictureData::Of(&off)->SetHighColor(rgb_color{200, 0, 0, 255});
	kit::PictureData::Of(&off)->Rect(kit::PictureOp::kFillRect, BRect(0, 0, 39, 19));
	kit::PictureData::Of(&on)->SetHighColor(rgb_color{0, 0, 200, 255});
	kit::PictureData::Of(&on)->Rect(kit::PictureOp::kFillRect, BRect(0, 0, 39, 19));
	BPictureButton* two = Add(new BPictureButton(BRect(10, 10, 49, 29), "two", &off, &on,
	                                             new BMessage('two!'), B_TWO_STATE_BUTTON));
	BPictureButton* one = Add(new BPictureButton(BRect(60, 10, 99, 29), "one", &off, &on,
	                                             new BMessage('one!'), B_ONE_STATE_BUTTON));
	Locked([&] {
		two->SetTarget(recorder);
		one->SetTarget(recorder);
	});
	ShowAndSettle();
	EXPECT_TRUE(HasColor(Pixel(20, 20), rgb_color{200, 0, 0, 255}));
	ClickOn(two);
	EXPECT_TRUE(HasColor(Pixel(20, 20), rgb_color{0, 0, 200, 255})) << "two-state: on";
	// A one-state button is on only while pressed, so after the click its value and picture are
	// off again although its message was sent.
	ClickOn(one);
	Locked([&] {
		EXPECT_EQ(two->Value(), B_CONTROL_ON);
		EXPECT_EQ(one->Value(), B_CONTROL_OFF);
	});
	EXPECT_TRUE(HasColor(Pixel(70, 20), rgb_color{200, 0, 0, 255})) << "one-state: off again";
	EXPECT_EQ(Received('two!').size(), 1u);
	EXPECT_EQ(Received('one!').size(), 1u);
}

TEST_F(ControlsTest, InvokerTargetsAndMessages)
{
	ShowAndSettle();
	// This view is never added to a window, so it has no looper that could deliver a message to
	// it.
	BView loose(BRect(0, 0, 1, 1), "loose", B_FOLLOW_NONE, 0);
	BInvoker invoker;
	EXPECT_EQ(invoker.SetTarget(&loose), B_BAD_VALUE) << "a handler without a looper";
	EXPECT_FALSE(invoker.Messenger().IsValid());
	EXPECT_EQ(invoker.Invoke(), B_BAD_VALUE) << "no message";
	EXPECT_EQ(invoker.SetTarget(recorder), B_OK);
	EXPECT_TRUE(invoker.IsTargetLocal());
	BLooper* looper = NULL;
	// Target returns the handler and also fills in the looper it belongs to, here the window.
	EXPECT_EQ(invoker.Target(&looper), recorder);
	EXPECT_EQ(looper, window);
	invoker.SetMessage(new BMessage('inv1'));
	EXPECT_EQ(invoker.Command(), (uint32)'inv1');
	EXPECT_EQ(invoker.Invoke(), B_OK);
	BMessage other('inv2');
	EXPECT_EQ(invoker.Invoke(&other), B_OK);
	// The first message may still be waiting for delivery when it is replaced. It must arrive all
	// the same, so what Invoke sends cannot depend on the message the invoker holds.
	invoker.SetMessage(new BMessage('inv3'));
	Settle();
	EXPECT_EQ(Received('inv1').size(), 1u);
	EXPECT_EQ(Received('inv2').size(), 1u);

	// A control notifying without a modification message sends nothing.
	BTextControl* field =
	    Add(new BTextControl(BRect(10, 10, 200, 30), "field", NULL, "", new BMessage('fld!')));
	Locked([&] {
		field->SetTarget(recorder);
		EXPECT_EQ(field->InvokeNotify(NULL, B_CONTROL_MODIFIED), B_BAD_VALUE);
		// Given an actual message, the same call sends it, which accounts for the single 'fld!'
		// counted below.
		EXPECT_EQ(field->InvokeNotify(field->Message(), B_CONTROL_MODIFIED), B_OK);
	});
	Settle();
	EXPECT_EQ(Received('fld!').size(), 1u);
}

TEST_F(ControlsTest, BoxBordersLabelsAndInnerFrame)
{
	BView* panel = Add(new BView(BRect(0, 0, 399, 299), "panel", B_FOLLOW_NONE, B_WILL_DRAW));
	rgb_color base = ui_color(B_PANEL_BACKGROUND_COLOR);
	// The panel's colour is known, so a border pixel can be judged as darker than, lighter than or
	// equal to it.
	panel->SetViewColor(base);
	BBox* boxes[3];
	border_style styles[3] = {B_FANCY_BORDER, B_PLAIN_BORDER, B_NO_BORDER};
	for (int32 i = 0; i < 3; i++) {
		// The boxes are 120 apart and 100 wide, which puts their left edges at x = 10, 130 and
		// 250. The pixel loop further down uses the same step.
		boxes[i] = new BBox(BRect(10 + i * 120, 10, 110 + i * 120, 90), "box",
		                    B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW, styles[i]);
		panel->AddChild(boxes[i]);
	}
	BBox* labelled = new BBox(BRect(10, 120, 200, 200), "labelled");
	labelled->SetLabel("Canvas size");
	panel->AddChild(labelled);
	ShowAndSettle();

	// Left edges, halfway down: fancy is a groove (dark, then light), plain
	// one dark line, none nothing.
	rgb_color outer[3], inner[3];
	for (int32 i = 0; i < 3; i++) {
		outer[i] = Pixel(10 + i * 120, 50);
		inner[i] = Pixel(11 + i * 120, 50);
	}
	EXPECT_LT(outer[0].red, base.red);
	EXPECT_GT(inner[0].red, base.red);
	EXPECT_LT(outer[1].red, base.red);
	EXPECT_TRUE(HasColor(inner[1], base));
	EXPECT_TRUE(HasColor(outer[2], base));

	Locked([&] {
		EXPECT_STREQ(labelled->Label(), "Canvas size");
		EXPECT_EQ(labelled->Border(), B_FANCY_BORDER);
		BRect inside = labelled->InnerFrame();
		EXPECT_GT(inside.top, labelled->TopBorderOffset()) << "below the label";
		EXPECT_EQ(inside.left, 2);
		// A plain border takes one pixel from each side and no border takes none, while the fancy
		// one above takes two.
		EXPECT_EQ(boxes[1]->InnerFrame(), boxes[1]->Bounds().InsetByCopy(1, 1));
		EXPECT_EQ(boxes[2]->InnerFrame(), boxes[2]->Bounds());
	});
	// The top border runs behind the label, which covers it.
	int32 borderY = 120 + (int32)labelled->TopBorderOffset();
	EXPECT_LT(Pixel(150, borderY).red, base.red) << "the border right of the label";
	// Where the letters cross this row depends on the font, so a single dark pixel among those
	// from x = 20 to 89 is enough.
	int32 labelPixels = 0;
	for (int32 x = 20; x < 90; x++)
		labelPixels += Pixel(x, borderY).red < 100 ? 1 : 0;
	EXPECT_GT(labelPixels, 0) << "label text on the border's line";

	Locked([&] {
		BCheckBox* check = new BCheckBox(BRect(0, 0, 80, 16), "chk", "Enabled", NULL);
		// A view used as the label becomes a child of the box and replaces the text, so Label has
		// nothing to return until a text is set again.
		labelled->SetLabel(check);
		EXPECT_EQ(labelled->LabelView(), check);
		EXPECT_EQ(labelled->Label(), nullptr);
		EXPECT_EQ(check->Parent(), labelled);
		labelled->SetLabel("Text again");
		EXPECT_EQ(labelled->LabelView(), nullptr);
		EXPECT_EQ(labelled->CountChildren(), 0) << "the label view was removed";
	});
}

// Pictures can be filled, copied and archived without a window, so this test does without the
// fixture.
TEST(PictureTest, CopiesAndArchivesKeepTheInstructions)
{
	BPicture picture;
	kit::PictureData::Of(&picture)->SetHighColor(rgb_color{1, 2, 3, 255});
	kit::PictureData::Of(&picture)->DrawString("label", 5, BPoint(3, 12));
	BPicture copy(picture);
	// Setting the colour and drawing the string count as one instruction each.
	EXPECT_EQ(kit::PictureData::Of(&copy)->CountOps(), 2);
	EXPECT_EQ(copy.DataSize(), picture.DataSize());
	EXPECT_EQ(memcmp(copy.Data(), picture.Data(), picture.DataSize()), 0);

	BMessage archive;
	ASSERT_EQ(picture.Archive(&archive), B_OK);
	BPicture restored(&archive);
	EXPECT_EQ(kit::PictureData::Of(&restored)->CountOps(), 2);
	EXPECT_EQ(restored.DataSize(), picture.DataSize());

	// Truncated data is refused and leaves the picture as it was.
	std::string flat((const char*)picture.Data(), picture.DataSize());
	// Cuts at 0, 7, 14 and so on fall at many places in the data, and each is shorter than the
	// whole.
	for (size_t cut = 0; cut < flat.size(); cut += 7) {
		EXPECT_NE(kit::PictureData::Of(&restored)->Unflatten(flat.data(), cut), B_OK);
		// The two instructions come from the archive above. They must still be there after every
		// refusal, so a failed read may not leave the picture half replaced.
		EXPECT_EQ(kit::PictureData::Of(&restored)->CountOps(), 2);
	}
}

} // namespace
