// BView's archive: the fields a view keeps in a message and makes itself
// again from.
#include <View.h>

#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <Dragger.h>
#include <Message.h>
#include <Picture.h>
#include <RadioButton.h>
#include <Shape.h>
#include <Slider.h>
#include <StringItem.h>
#include <StringView.h>
#include <TextControl.h>

#include "platform/interface/ViewData.h"

#include <math.h>
#include <string.h>

namespace kit {

// Saves a view's state in a message and builds a view again from one. Archive and the BView
// constructor are two halves of one format: they must agree on the field names, on the types and,
// where a field holds several values, on the index of each. With a deep archive the children are
// nested as messages of their own, and the constructor rebuilds them through instantiate_object,
// which turns to the Instantiate functions registered here at start-up. PackColor and UnpackColor
// carry the colours across.
int32 PackColor(rgb_color color)
{
	int32 packed;
	// Copies the bytes as they lie in memory, so the number depends on the machine's byte order:
	// bytes 1, 2, 3, 4 give 0x04030201 on a little-endian one.
	memcpy(&packed, &color, sizeof(packed));
	return packed;
}

// Undoes PackColor by the same byte copy, so a colour comes back exactly, alpha included.
rgb_color UnpackColor(int32 packed)
{
	rgb_color color;
	memcpy(&color, &packed, sizeof(color));
	return color;
}

namespace {

// The kits' own archivable classes, found by instantiate_object however the
// program was linked.
struct KitClass {
	const char* name;
	instantiation_func function;
};

const KitClass kKitClasses[] = {
    {"BHandler", &BHandler::Instantiate},
    {"BLooper", &BLooper::Instantiate},
    {"BApplication", &BApplication::Instantiate},
    {"BView", &BView::Instantiate},
    {"BControl", &BControl::Instantiate},
    {"BButton", &BButton::Instantiate},
    {"BCheckBox", &BCheckBox::Instantiate},
    {"BRadioButton", &BRadioButton::Instantiate},
    {"BTextControl", &BTextControl::Instantiate},
    {"BStringView", &BStringView::Instantiate},
    {"BBox", &BBox::Instantiate},
    {"BSlider", &BSlider::Instantiate},
    {"BColorControl", &BColorControl::Instantiate},
    {"BDragger", &BDragger::Instantiate},
    {"BStringItem", &BStringItem::Instantiate},
    {"BShape", &BShape::Instantiate},
    {"BPicture", &BPicture::Instantiate},
};

// The constructor of the single static object does the registering, so it runs during static
// initialization and needs no call from the program.
struct RegisterKitClasses {
	RegisterKitClasses()
	{
		for (const KitClass& kitClass : kKitClasses)
			register_instantiation_func(kitClass.name, kitClass.function);
	}
} sRegisterKitClasses;

} // namespace

} // namespace kit

// Each field is optional: one that is missing leaves the value ViewData or the plain font gave. A
// null archive yields a view with just those defaults.
BView::BView(BMessage* archive) : BHandler(archive), fData(new kit::ViewData(this))
{
	// Comes before the font fields are read, since they change only parts of this font; the
	// pointer may still be null when no application has set up the fonts.
	if (be_plain_font != NULL)
		fData->state.font = *be_plain_font;
	if (archive == NULL)
		return;
	BRect frame;
	if (archive->FindRect("_frame", &frame) == B_OK) {
		// Rounds each edge to a whole coordinate, halves upward: 10.4 becomes 10, 10.5 becomes 11
		// and -2.5 becomes -2.
		frame.left = floorf(frame.left + 0.5f);
		frame.top = floorf(frame.top + 0.5f);
		frame.right = floorf(frame.right + 0.5f);
		frame.bottom = floorf(frame.bottom + 0.5f);
		fData->frame = frame;
	}
	int32 value;
	if (archive->FindInt32("_resize_mode", &value) == B_OK)
		fData->resizingMode = (uint32)value;
	if (archive->FindInt32("_flags", &value) == B_OK)
		fData->flags = (uint32)value;

	const char* family;
	const char* style;
	// Family and style share one field, at index 0 and 1, and are applied only as a pair.
	if (archive->FindString("_fname", 0, &family) == B_OK &&
	    archive->FindString("_fname", 1, &style) == B_OK) {
		fData->state.font.SetFamilyAndStyle(family, style);
	}
	float size, shear, rotation;
	if (archive->FindFloat("_fflt", 0, &size) == B_OK)
		fData->state.font.SetSize(size);
	if (archive->FindFloat("_fflt", 1, &shear) == B_OK)
		fData->state.font.SetShear(shear);
	if (archive->FindFloat("_fflt", 2, &rotation) == B_OK)
		fData->state.font.SetRotation(rotation);

	if (archive->FindInt32("_color", 0, &value) == B_OK)
		fData->state.high = kit::UnpackColor(value);
	if (archive->FindInt32("_color", 1, &value) == B_OK)
		fData->state.low = kit::UnpackColor(value);
	if (archive->FindInt32("_color", 2, &value) == B_OK)
		fData->viewColor = kit::UnpackColor(value);

	int32 options;
	// Mask and options are taken together or not at all; Archive leaves the field out when both
	// are zero.
	if (archive->FindInt32("_evmask", 0, &value) == B_OK &&
	    archive->FindInt32("_evmask", 1, &options) == B_OK) {
		fData->eventMask = (uint32)value;
		fData->eventOptions = (uint32)options;
	}
	BPoint point;
	if (archive->FindPoint("_origin", &point) == B_OK)
		fData->state.origin = point;
	if (archive->FindPoint("_ploc", &point) == B_OK)
		fData->state.pen = point;
	float pen;
	// Zero is accepted, while a negative or NaN size fails the test and keeps the default.
	if (archive->FindFloat("_psize", &pen) == B_OK && pen >= 0)
		fData->state.penSize = pen;
	if (archive->FindInt32("_dmod", &value) == B_OK)
		fData->state.mode = (drawing_mode)value;
	int16 cap, join;
	if (archive->FindInt16("_lmcapjoin", 0, &cap) == B_OK &&
	    archive->FindInt16("_lmcapjoin", 1, &join) == B_OK) {
		fData->state.cap = (cap_mode)cap;
		fData->state.join = (join_mode)join;
	}
	float miter;
	if (archive->FindFloat("_lmmiter", &miter) == B_OK)
		fData->state.miterLimit = miter;
	int16 source, function;
	if (archive->FindInt16("_blend", 0, &source) == B_OK &&
	    archive->FindInt16("_blend", 1, &function) == B_OK) {
		fData->state.sourceAlpha = (source_alpha)source;
		fData->state.alphaFunction = (alpha_function)function;
	}
	bool hidden;
	if (archive->FindBool("_hidden", &hidden) == B_OK && hidden)
		fData->hideLevel = 1;

	BMessage child;
	// Ends at the first index with no message. An object that is built but is no BView is deleted,
	// because nothing else would own it.
	for (int32 i = 0; archive->FindMessage("_views", i, &child) == B_OK; i++) {
		BArchivable* object = instantiate_object(&child);
		BView* view = dynamic_cast<BView*>(object);
		if (view != NULL)
			AddChild(view);
		else
			delete object;
	}
}

BArchivable* BView::Instantiate(BMessage* archive)
{
	// Refuses a message whose recorded class doesn't fit BView, before anything is allocated.
	if (!validate_instantiation(archive, "BView"))
		return NULL;
	return new BView(archive);
}

// Writes the fields the constructor reads; children go in only when deep is true.
status_t BView::Archive(BMessage* archive, bool deep) const
{
	status_t status = BHandler::Archive(archive, deep);
	if (status != B_OK)
		return status;
	const kit::DrawState& state = fData->state;
	archive->AddRect("_frame", fData->frame);
	archive->AddInt32("_resize_mode", (int32)fData->resizingMode);
	archive->AddInt32("_flags", (int32)fData->flags);

	font_family family;
	font_style style;
	state.font.GetFamilyAndStyle(&family, &style);
	// The order of adds sets the index: family must stay first, then style, as size, shear and
	// rotation must below.
	archive->AddString("_fname", family);
	archive->AddString("_fname", style);
	archive->AddFloat("_fflt", state.font.Size());
	archive->AddFloat("_fflt", state.font.Shear());
	archive->AddFloat("_fflt", state.font.Rotation());

	// High, low and view colour land at index 0, 1 and 2, where the constructor looks for them.
	archive->AddInt32("_color", kit::PackColor(state.high));
	archive->AddInt32("_color", kit::PackColor(state.low));
	archive->AddInt32("_color", kit::PackColor(fData->viewColor));

	if (fData->eventMask != 0 || fData->eventOptions != 0) {
		archive->AddInt32("_evmask", (int32)fData->eventMask);
		archive->AddInt32("_evmask", (int32)fData->eventOptions);
	}
	archive->AddPoint("_origin", state.origin);
	archive->AddFloat("_psize", state.penSize);
	archive->AddPoint("_ploc", state.pen);
	archive->AddInt32("_dmod", (int32)state.mode);
	archive->AddInt16("_lmcapjoin", (int16)state.cap);
	archive->AddInt16("_lmcapjoin", (int16)state.join);
	archive->AddFloat("_lmmiter", state.miterLimit);
	archive->AddInt16("_blend", (int16)state.sourceAlpha);
	archive->AddInt16("_blend", (int16)state.alphaFunction);
	// Only the fact of being hidden is kept, not the depth: a hideLevel of 3 comes back as 1.
	if (fData->hideLevel > 0)
		archive->AddBool("_hidden", true);

	if (deep) {
		// Goes through the children in list order, so their indexes in "_views" follow it and the
		// constructor adds them back in the same sequence. Passing true takes in the whole
		// subtree.
		for (BView* child : fData->children) {
			BMessage childArchive;
			if (child->Archive(&childArchive, true) == B_OK)
				status = archive->AddMessage("_views", &childArchive);
			if (status != B_OK)
				break;
		}
	}
	return status;
}
