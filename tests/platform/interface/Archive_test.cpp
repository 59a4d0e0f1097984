// Archiving views and controls: each class's archive makes an equal object
// again through instantiate_object, the program's own classes are found by
// their Instantiate, and unknown classes give nothing.
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <Message.h>
#include <RadioButton.h>
#include <Slider.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <View.h>

#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <string.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

// A class of the program, found by the mangled name of its Instantiate.
class ArchiveTestSwatch : public BView {
public:
	ArchiveTestSwatch(rgb_color color)
	    : BView(BRect(0, 0, 19, 19), "swatch", B_FOLLOW_NONE, B_WILL_DRAW), fColor(color)
	{
	}

	// BView restores its own state from the archive first. The colour starts zeroed and stays so
	// if the field is missing, has another type or has a size other than that of rgb_color, so a
	// damaged archive still gives a usable view.
	ArchiveTestSwatch(BMessage* archive) : BView(archive), fColor()
	{
		const void* data;
		ssize_t size = 0;
		if (archive->FindData("color", B_RGB_COLOR_TYPE, &data, &size) == B_OK &&
		    size == sizeof(fColor)) {
			memcpy(&fColor, data, sizeof(fColor));
		}
	}

	// The signature has to stay as it is, since instantiate_object looks this function up by its
	// mangled name. It returns NULL if the archive doesn't name this class; otherwise the caller
	// owns the new object.
	static BArchivable* Instantiate(BMessage* archive)
	{
		if (!validate_instantiation(archive, "ArchiveTestSwatch"))
			return NULL;
		return new ArchiveTestSwatch(archive);
	}

	// Writes BView's fields first, which also covers the children when deep is set, and adds the
	// colour only if that worked. Field name, type code and size must match what the archive
	// constructor reads, or the colour is lost without an error.
	status_t Archive(BMessage* archive, bool deep) const override
	{
		status_t status = BView::Archive(archive, deep);
		if (status == B_OK)
			status = archive->AddData("color", B_RGB_COLOR_TYPE, &fColor, sizeof(fColor));
		return status;
	}

	rgb_color fColor;
};

namespace archive_test {

// A class in a namespace: its archive names it as the source does.
class Gauge : public BView {
public:
	Gauge() : BView(BRect(0, 0, 9, 9), "gauge", B_FOLLOW_NONE, 0) {}
	Gauge(BMessage* archive) : BView(archive) {}

	// Gauge has no Archive of its own: BView::Archive has to write the name of the object's real
	// class. That name must be the qualified "archive_test::Gauge", as it is the one checked here.
	static BArchivable* Instantiate(BMessage* archive)
	{
		if (!validate_instantiation(archive, "archive_test::Gauge"))
			return NULL;
		return new Gauge(archive);
	}
};

} // namespace archive_test

namespace {

class ArchiveTest : public ::testing::Test {
protected:
	void SetUp() override { kit::test::UseHeadless(); }
};

// Turns a message into its flattened bytes, so that two archives can be compared in one go with
// whatever fields they hold. A failed Flatten gives an empty string.
std::string Flat(const BMessage& message)
{
	ssize_t size = message.FlattenedSize();
	// A negative size is an error code and would become a huge length if cast as it is.
	std::string bytes(size > 0 ? (size_t)size : 0, '\0');
	if (message.Flatten(&bytes[0], size) != B_OK)
		return std::string();
	return bytes;
}

// Archives the view, makes it again and checks that the copy is of the same
// class and archives to the same fields.
std::unique_ptr<BView> RoundTrip(const BView& original, bool deep = true)
{
	BMessage archive;
	EXPECT_EQ(original.Archive(&archive, deep), B_OK);
	// Owns the new object until its class is known, so an object that turns out to be no BView is
	// deleted on the early return.
	std::unique_ptr<BArchivable> object(instantiate_object(&archive));
	BView* copy = dynamic_cast<BView*>(object.get());
	// ASSERT macros return without a value and can't be used in a function that returns one, hence
	// the EXPECT followed by a return of its own.
	EXPECT_NE(copy, nullptr);
	if (copy == nullptr)
		return nullptr;
	// Gives up ownership only after the cast has worked; from here the object is owned through
	// copy until it is wrapped again at the end.
	object.release();
	// With dereferenced pointers typeid gives the real class, so a copy made as a mere BView from
	// a derived class's archive is caught.
	EXPECT_EQ(typeid(*copy), typeid(original));
	BMessage again;
	EXPECT_EQ(copy->Archive(&again, deep), B_OK);
	// Catches lost fields that a case's own check doesn't look at, provided that Archive writes
	// them.
	EXPECT_EQ(Flat(again), Flat(archive)) << "the copy archives differently";
	return std::unique_ptr<BView>(copy);
}

// Alpha counts too, which matters for the high colour that is set with alpha 128 below.
bool SameColor(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// One row of the round-trip table. make returns a new view that the caller takes over; check gets
// the original first and the copy second, and is not called when no copy could be made.
struct RoundTripCase {
	const char* name;
	std::function<BView*()> make;
	std::function<void(BView* original, BView* copy)> check;
};

// Makes a message with a code and a string field, so that SameControl can tell a whole message
// from one that kept only its code. The control it is given to owns it.
BMessage* Command(uint32 what, const char* note)
{
	BMessage* message = new BMessage(what);
	message->AddString("note", note);
	return message;
}

// Compares what BControl itself holds. The signature is that of RoundTripCase::check, so the radio
// button's row uses it directly. A failed ASSERT leaves just this function, not the check that
// called it.
void SameControl(BView* original, BView* copy)
{
	BControl* a = dynamic_cast<BControl*>(original);
	BControl* b = dynamic_cast<BControl*>(copy);
	ASSERT_TRUE(a != nullptr && b != nullptr);
	EXPECT_STREQ(b->Label(), a->Label());
	EXPECT_EQ(b->Value(), a->Value());
	EXPECT_EQ(b->IsEnabled(), a->IsEnabled());
	// Both must have a message or both must have none; otherwise the lines below would go through
	// a null pointer.
	ASSERT_EQ(b->Message() != nullptr, a->Message() != nullptr);
	if (a->Message() != nullptr) {
		EXPECT_EQ(b->Message()->what, a->Message()->what);
		EXPECT_STREQ(b->Message()->GetString("note", ""), a->Message()->GetString("note", ""));
	}
}

const RoundTripCase kCases[] = {
    {"a plain view with its state",
     [] {
	     // The view isn't attached to a window, so what is archived is the state it keeps itself.
	     // The values are chosen to differ from a fresh view's, so a field left out of the archive
	     // shows.
	     BView* view = new BView(BRect(5, 6, 105, 56), "plain", B_FOLLOW_ALL,
	                             B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	     view->SetViewColor(10, 20, 30);
	     view->SetHighColor(200, 100, 50, 128);
	     view->SetLowColor(1, 2, 3);
	     view->SetPenSize(3);
	     view->SetDrawingMode(B_OP_ALPHA);
	     view->SetFontSize(17);
	     view->SetEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
	     view->Hide();
	     return view;
     },
     [](BView* a, BView* b) {
	     EXPECT_EQ(b->Frame(), a->Frame());
	     // Some checks use the literal value instead of the original's, so a setter that did
	     // nothing on the original is noticed as well: comparing two views that both kept the
	     // default would pass.
	     EXPECT_STREQ(b->Name(), "plain");
	     EXPECT_EQ(b->ResizingMode(), (uint32)B_FOLLOW_ALL);
	     EXPECT_EQ(b->Flags(), a->Flags());
	     EXPECT_TRUE(SameColor(b->ViewColor(), a->ViewColor()));
	     EXPECT_TRUE(SameColor(b->HighColor(), a->HighColor()));
	     EXPECT_TRUE(SameColor(b->LowColor(), a->LowColor()));
	     EXPECT_EQ(b->PenSize(), 3);
	     EXPECT_EQ(b->DrawingMode(), B_OP_ALPHA);
	     BFont font;
	     b->GetFont(&font);
	     EXPECT_EQ(font.Size(), 17);
	     EXPECT_EQ(b->EventMask(), (uint32)B_POINTER_EVENTS);
	     EXPECT_TRUE(b->IsHidden());
     }},
    {"a view with children of several classes",
     [] {
	     BView* view = new BView(BRect(0, 0, 200, 100), "parent", B_FOLLOW_NONE, 0);
	     view->AddChild(new BView(BRect(1, 2, 30, 40), "first", B_FOLLOW_NONE, 0));
	     BView* second = new BView(BRect(50, 2, 90, 40), "second", B_FOLLOW_NONE, 0);
	     // A child of a child shows that archiving goes down through the levels, and its different
	     // class shows that each child is made again as what it was.
	     second->AddChild(new BStringView(BRect(0, 0, 20, 10), "grandchild", "deep"));
	     view->AddChild(second);
	     view->AddChild(new BButton(BRect(100, 10, 180, 35), "button", "Press", NULL));
	     return view;
     },
     [](BView* a, BView* b) {
	     // The count is asserted first, since ChildAt is followed at once by a dereference.
	     ASSERT_EQ(b->CountChildren(), 3);
	     EXPECT_STREQ(b->ChildAt(0)->Name(), "first");
	     EXPECT_EQ(b->ChildAt(0)->Frame(), BRect(1, 2, 30, 40));
	     EXPECT_STREQ(b->ChildAt(1)->Name(), "second");
	     ASSERT_EQ(b->ChildAt(1)->CountChildren(), 1);
	     BStringView* grandchild = dynamic_cast<BStringView*>(b->ChildAt(1)->ChildAt(0));
	     ASSERT_NE(grandchild, nullptr);
	     EXPECT_STREQ(grandchild->Text(), "deep");
	     BButton* button = dynamic_cast<BButton*>(b->FindView("button"));
	     ASSERT_NE(button, nullptr);
	     EXPECT_STREQ(button->Label(), "Press");
     }},
    {"a button with its message, disabled",
     [] {
	     BButton* button = new BButton(BRect(10, 10, 90, 35), "ok", "OK", Command('okay', "go"),
	                                   B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	     // Disabling comes after construction, so the archive has to carry it apart from the
	     // constructor's arguments.
	     button->SetEnabled(false);
	     return button;
     },
     [](BView* a, BView* b) {
	     SameControl(a, b);
	     EXPECT_FALSE(static_cast<BControl*>(b)->IsEnabled());
	     EXPECT_EQ(b->ResizingMode(), (uint32)(B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM));
	     // Enabled again, it takes the focus as before.
	     static_cast<BControl*>(b)->SetEnabled(true);
	     // Being disabled must not have cost the copy its place in keyboard navigation: the flag
	     // has to be there once it is enabled.
	     EXPECT_NE(b->Flags() & B_NAVIGABLE, 0u);
     }},
    {"a check box that is on",
     [] {
	     BCheckBox* box =
	         new BCheckBox(BRect(0, 0, 100, 20), "wrap", "Wrap lines", Command('wrap', "w"));
	     box->SetValue(B_CONTROL_ON);
	     return box;
     },
     [](BView* a, BView* b) {
	     SameControl(a, b);
	     EXPECT_EQ(static_cast<BControl*>(b)->Value(), B_CONTROL_ON);
     }},
    {"a radio button",
     [] {
	     BRadioButton* radio =
	         new BRadioButton(BRect(0, 0, 100, 20), "tabs", "Tabs", Command('tabs', "t"));
	     radio->SetValue(B_CONTROL_ON);
	     return radio;
     },
     SameControl},
    {"a text control with its text, divider and modification message",
     [] {
	     BTextControl* text =
	         new BTextControl(BRect(0, 0, 200, 22), "name", "Name:", "Haiku", Command('name', "n"));
	     text->SetDivider(60);
	     // The first alignment is the label's, the second the text's. They differ, so swapping
	     // them in the archive would show.
	     text->SetAlignment(B_ALIGN_RIGHT, B_ALIGN_CENTER);
	     text->SetModificationMessage(new BMessage('mod!'));
	     return text;
     },
     [](BView* a, BView* b) {
	     SameControl(a, b);
	     BTextControl* copy = static_cast<BTextControl*>(b);
	     EXPECT_STREQ(copy->Text(), "Haiku");
	     EXPECT_EQ(copy->Divider(), 60);
	     alignment label, text;
	     copy->GetAlignment(&label, &text);
	     EXPECT_EQ(label, B_ALIGN_RIGHT);
	     EXPECT_EQ(text, B_ALIGN_CENTER);
	     ASSERT_NE(copy->ModificationMessage(), nullptr);
	     // The modification message is separate from the control's own 'name' message, which
	     // SameControl compares, so both have to survive.
	     EXPECT_EQ(copy->ModificationMessage()->what, (uint32)'mod!');
	     // One field, made again, takes the focus instead of the control.
	     EXPECT_EQ(copy->CountChildren(), 1);
	     // The inner text view takes the focus, so the flag belongs there and not on the control
	     // around it. With both set, Tab would stop twice.
	     EXPECT_NE(copy->TextView()->Flags() & B_NAVIGABLE, 0u);
	     EXPECT_EQ(copy->Flags() & B_NAVIGABLE, 0u);
     }},
    {"a disabled text control",
     [] {
	     BTextControl* text = new BTextControl(BRect(0, 0, 200, 22), "off", "Off:", "grey", NULL);
	     text->SetEnabled(false);
	     return text;
     },
     [](BView* a, BView* b) {
	     BTextControl* copy = static_cast<BTextControl*>(b);
	     EXPECT_FALSE(copy->IsEnabled());
	     EXPECT_FALSE(copy->TextView()->IsEditable());
	     // Enabling the copy must reach its inner text view, which shows that the remade control
	     // is connected to the remade field.
	     copy->SetEnabled(true);
	     EXPECT_TRUE(copy->TextView()->IsEditable());
	     EXPECT_NE(copy->TextView()->Flags() & B_NAVIGABLE, 0u);
     }},
    {"a string view with its text and alignment",
     [] {
	     BStringView* string = new BStringView(BRect(0, 0, 100, 15), "title", "Hello");
	     // Set to something other than the left alignment a string view starts with.
	     string->SetAlignment(B_ALIGN_RIGHT);
	     return string;
     },
     [](BView* a, BView* b) {
	     EXPECT_STREQ(static_cast<BStringView*>(b)->Text(), "Hello");
	     EXPECT_EQ(static_cast<BStringView*>(b)->Alignment(), B_ALIGN_RIGHT);
     }},
    {"a box with a label and a view inside",
     [] {
	     BBox* box =
	         new BBox(BRect(0, 0, 150, 100), "group", B_FOLLOW_ALL, B_WILL_DRAW, B_PLAIN_BORDER);
	     box->SetLabel("Options");
	     box->AddChild(new BCheckBox(BRect(10, 20, 100, 40), "inside", "Inside", NULL));
	     return box;
     },
     [](BView* a, BView* b) {
	     BBox* box = static_cast<BBox*>(b);
	     EXPECT_STREQ(box->Label(), "Options");
	     EXPECT_EQ(box->Border(), B_PLAIN_BORDER);
	     // A text label is not a view, so LabelView gives NULL and the checkbox inside is the
	     // box's single child.
	     EXPECT_EQ(box->LabelView(), nullptr);
	     ASSERT_EQ(box->CountChildren(), 1);
	     EXPECT_STREQ(box->ChildAt(0)->Name(), "inside");
     }},
    {"a box labelled by a view",
     [] {
	     BBox* box = new BBox(BRect(0, 0, 150, 100), "labelled");
	     // The box takes over the view and uses it as its label, so this row is the counterpart of
	     // the one above: Label gives NULL here and LabelView finds the view.
	     box->SetLabel(new BCheckBox(BRect(0, 0, 60, 18), "switch", "Switch", NULL));
	     return box;
     },
     [](BView* a, BView* b) {
	     BBox* box = static_cast<BBox*>(b);
	     EXPECT_EQ(box->Label(), nullptr);
	     ASSERT_NE(box->LabelView(), nullptr);
	     EXPECT_STREQ(box->LabelView()->Name(), "switch");
     }},
    {"a slider with limits, hash marks, labels and colours",
     [] {
	     // The limits run from -10 to 90, so a lost minimum shows as well as a lost maximum, and
	     // 42 lies within them.
	     BSlider* slider = new BSlider(BRect(0, 0, 200, 50), "level", "Level", Command('levl', "l"),
	                                   -10, 90, B_VERTICAL, B_TRIANGLE_THUMB);
	     slider->SetValue(42);
	     slider->SetHashMarks(B_HASH_MARKS_BOTH);
	     slider->SetHashMarkCount(11);
	     slider->SetLimitLabels("Low", "High");
	     slider->SetKeyIncrementValue(5);
	     slider->SetBarThickness(9);
	     slider->SetBarColor(make_color(1, 2, 3));
	     rgb_color fill = make_color(200, 10, 10);
	     // The colour is passed by address. The check reads it back with FillColor, which also
	     // says whether a fill colour is in use.
	     slider->UseFillColor(true, &fill);
	     slider->SetModificationMessage(new BMessage('slid'));
	     return slider;
     },
     [](BView* a, BView* b) {
	     SameControl(a, b);
	     BSlider* slider = static_cast<BSlider*>(b);
	     int32 minimum, maximum;
	     slider->GetLimits(&minimum, &maximum);
	     EXPECT_EQ(minimum, -10);
	     EXPECT_EQ(maximum, 90);
	     EXPECT_EQ(slider->Value(), 42);
	     EXPECT_EQ(slider->Orientation(), B_VERTICAL);
	     EXPECT_EQ(slider->Style(), B_TRIANGLE_THUMB);
	     EXPECT_EQ(slider->HashMarks(), B_HASH_MARKS_BOTH);
	     EXPECT_EQ(slider->HashMarkCount(), 11);
	     EXPECT_STREQ(slider->MinLimitLabel(), "Low");
	     EXPECT_STREQ(slider->MaxLimitLabel(), "High");
	     EXPECT_EQ(slider->KeyIncrementValue(), 5);
	     EXPECT_EQ(slider->BarThickness(), 9);
	     EXPECT_TRUE(SameColor(slider->BarColor(), make_color(1, 2, 3)));
	     rgb_color fill;
	     EXPECT_TRUE(slider->FillColor(&fill));
	     EXPECT_TRUE(SameColor(fill, make_color(200, 10, 10)));
	     ASSERT_NE(slider->ModificationMessage(), nullptr);
	     // As with the text control, this message is archived beside the slider's own 'levl'
	     // message.
	     EXPECT_EQ(slider->ModificationMessage()->what, (uint32)'slid');
     }},
    {"a colour control with its colour and layout",
     [] {
	     BColorControl* colors =
	         new BColorControl(BPoint(4, 5), B_CELLS_16x16, 6, "colors", Command('colr', "c"));
	     colors->SetValue(make_color(12, 34, 56));
	     return colors;
     },
     [](BView* a, BView* b) {
	     SameControl(a, b);
	     BColorControl* colors = static_cast<BColorControl*>(b);
	     EXPECT_EQ(colors->Layout(), B_CELLS_16x16);
	     EXPECT_EQ(colors->CellSize(), 6);
	     // The constructor takes just a corner point, so the size follows from layout and cell
	     // size; an equal frame shows that both were applied.
	     EXPECT_EQ(colors->Frame(), a->Frame());
	     rgb_color color = colors->ValueAsColor();
	     EXPECT_EQ(color.red, 12);
	     EXPECT_EQ(color.green, 34);
	     EXPECT_EQ(color.blue, 56);
	     // Its three fields are made again, not doubled.
	     EXPECT_EQ(colors->CountChildren(), a->CountChildren());
	     // The field for red is found by its name and must show the red part of the colour, 12, so
	     // the restored value has also reached the fields.
	     BTextControl* red = dynamic_cast<BTextControl*>(colors->FindView("_red"));
	     ASSERT_NE(red, nullptr);
	     EXPECT_STREQ(red->Text(), "12");
     }},
    {"a view of the program's own class",
     [] { return new ArchiveTestSwatch(make_color(9, 99, 199)); },
     [](BView* a, BView* b) {
	     // BView knows nothing of this colour: it comes back only through the class's own Archive
	     // and archive constructor.
	     EXPECT_TRUE(SameColor(static_cast<ArchiveTestSwatch*>(b)->fColor, make_color(9, 99, 199)));
     }},
    {"a view of a class in a namespace", [] { return new archive_test::Gauge; },
     [](BView* a, BView* b) { EXPECT_STREQ(b->Name(), "gauge"); }},
};

// Runs make, RoundTrip and check for each row, with the row's name in the failure output.
TEST_F(ArchiveTest, EveryClassMakesAnEqualObjectFromItsArchive)
{
	for (const RoundTripCase& test : kCases) {
		SCOPED_TRACE(test.name);
		std::unique_ptr<BView> original(test.make());
		std::unique_ptr<BView> copy = RoundTrip(*original);
		// Without a copy RoundTrip has already reported the failure, and the next row can still
		// run.
		if (copy)
			test.check(original.get(), copy.get());
	}
}

TEST_F(ArchiveTest, AShallowArchiveLeavesTheChildrenOut)
{
	BView parent(BRect(0, 0, 50, 50), "parent", B_FOLLOW_NONE, 0);
	parent.AddChild(new BView(BRect(0, 0, 5, 5), "child", B_FOLLOW_NONE, 0));
	BMessage archive;
	ASSERT_EQ(parent.Archive(&archive, false), B_OK);
	// "_views" is the field that holds the archived children, so a shallow archive must not have
	// it at all.
	EXPECT_FALSE(archive.HasMessage("_views"));
	std::unique_ptr<BArchivable> copy(instantiate_object(&archive));
	// Asserted before the static_cast below relies on it.
	ASSERT_NE(dynamic_cast<BView*>(copy.get()), nullptr);
	EXPECT_EQ(static_cast<BView*>(copy.get())->CountChildren(), 0);
}

// The name stored must be the one written in the source, with its namespace, not the compiler's
// mangled form, because it is what lookup and validate_instantiation compare with.
TEST_F(ArchiveTest, ArchivesNameTheClassAsTheSourceDoes)
{
	BButton button(BRect(0, 0, 10, 10), "b", "B", NULL);
	archive_test::Gauge gauge;
	BMessage buttonArchive, gaugeArchive;
	ASSERT_EQ(button.Archive(&buttonArchive), B_OK);
	ASSERT_EQ(gauge.Archive(&gaugeArchive), B_OK);
	EXPECT_STREQ(buttonArchive.GetString(B_CLASS_FIELD, ""), "BButton");
	EXPECT_STREQ(gaugeArchive.GetString(B_CLASS_FIELD, ""), "archive_test::Gauge");
}

TEST_F(ArchiveTest, InstantiationFunctionsOfTheKitsAndOfTheProgram)
{
	// Comparing function pointers shows that the right class's function is found, without making
	// an object.
	EXPECT_EQ(find_instantiation_func("BButton"), &BButton::Instantiate);
	EXPECT_EQ(find_instantiation_func("BView"), &BView::Instantiate);
	EXPECT_EQ(find_instantiation_func("ArchiveTestSwatch"), &ArchiveTestSwatch::Instantiate);
	EXPECT_EQ(find_instantiation_func("archive_test::Gauge"), &archive_test::Gauge::Instantiate);
	EXPECT_EQ(find_instantiation_func("NoSuchClass"), nullptr);
	// Malformed names have to end in nullptr just as unknown ones do: the empty string, a name
	// ending in "::" and a null pointer.
	EXPECT_EQ(find_instantiation_func(""), nullptr);
	EXPECT_EQ(find_instantiation_func("bad::"), nullptr);
	// The cast picks the overload: a bare NULL could mean either a class name or a BMessage
	// pointer.
	EXPECT_EQ(find_instantiation_func((const char*)NULL), nullptr);

	// The first class of the archive that is known.
	BMessage archive;
	// The order counts. Lookup passes over the unknown first name and takes the second,
	// BStringView.
	archive.AddString(B_CLASS_FIELD, "NoSuchClass");
	archive.AddString(B_CLASS_FIELD, "BStringView");
	EXPECT_EQ(find_instantiation_func(&archive), &BStringView::Instantiate);
	// The name is accepted although it stands second in the archive. BView is refused although
	// BStringView derives from it, because names are compared and not the inheritance.
	EXPECT_TRUE(validate_instantiation(&archive, "BStringView"));
	EXPECT_FALSE(validate_instantiation(&archive, "BView"));
}

TEST_F(ArchiveTest, UnknownClassesMakeNothing)
{
	// Each row fills an empty message so that no class can be found from it.
	struct Case {
		const char* what;
		std::function<void(BMessage*)> fill;
	};
	const Case cases[] = {
	    {"an unknown class", [](BMessage* m) { m->AddString(B_CLASS_FIELD, "NoSuchClass"); }},
	    {"no class at all", [](BMessage* m) { m->AddRect("_frame", BRect(0, 0, 1, 1)); }},
	    {"an add-on nobody registered",
	     [](BMessage* m) {
		     m->AddString(B_CLASS_FIELD, "NoSuchClass");
		     m->AddString(B_ADD_ON_FIELD, "application/x-vnd.nobody-has-this");
	     }},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		BMessage archive;
		test.fill(&archive);
		// Cleared so that a value left over from an earlier call can't pass the check below.
		errno = 0;
		// Any value other than the expected one would do; it shows that the call writes the id on
		// failure too.
		image_id id = 77;
		EXPECT_EQ(instantiate_object(&archive, &id), nullptr);
		EXPECT_EQ(errno, B_BAD_VALUE);
		EXPECT_EQ(id, B_BAD_VALUE);
		// The id is optional, and leaving it out must give the same result.
		EXPECT_EQ(instantiate_object(&archive), nullptr);
	}
	EXPECT_EQ(instantiate_object(NULL), nullptr);

	// A class's Instantiate refuses another class's archive.
	BStringView string(BRect(0, 0, 10, 10), "s", "text");
	BMessage archive;
	ASSERT_EQ(string.Archive(&archive), B_OK);
	// Calling Instantiate directly skips the lookup, so the class has to guard itself. The base
	// class refuses as well: otherwise a string view's archive could come back as a plain BView
	// without its text.
	EXPECT_EQ(BButton::Instantiate(&archive), nullptr);
	EXPECT_EQ(BView::Instantiate(&archive), nullptr);
}

TEST_F(ArchiveTest, ArchivesSurviveFlattening)
{
	BBox box(BRect(0, 0, 120, 80), "box");
	box.SetLabel("Flat");
	// The button's message sits inside the button's archive, which sits inside the box's, so
	// flattening has to carry messages nested in messages.
	box.AddChild(new BButton(BRect(5, 20, 60, 40), "inner", "Inner", new BMessage('innr')));
	BMessage archive;
	ASSERT_EQ(box.Archive(&archive), B_OK);
	// From here on the copy is made from bytes alone, as it would be after being stored or sent.
	std::string bytes = Flat(archive);
	BMessage unflattened;
	ASSERT_EQ(unflattened.Unflatten(bytes.data()), B_OK);
	std::unique_ptr<BArchivable> copy(instantiate_object(&unflattened));
	// made and inner merely point into the object that copy owns, so they are not deleted.
	BBox* made = dynamic_cast<BBox*>(copy.get());
	ASSERT_NE(made, nullptr);
	EXPECT_STREQ(made->Label(), "Flat");
	BButton* inner = dynamic_cast<BButton*>(made->FindView("inner"));
	ASSERT_NE(inner, nullptr);
	ASSERT_NE(inner->Message(), nullptr);
	EXPECT_EQ(inner->Message()->what, (uint32)'innr');
}

} // namespace
