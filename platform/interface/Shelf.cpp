/*
 * Keeps a set of replicants, views rebuilt from archived messages, inside a container view, and
 * saves them to a file or stream. A drop arrives through the container's message filter or through
 * MessageReceived, and both lead to Dropped, which either moves a replicant already here or hands
 * the archive to AddReplicant. AddReplicant asks the acceptance hook and then Add, which builds
 * the view, places it and records it; loading a saved shelf takes the same route. ShelfData holds
 * the state shared by these paths, and its dirty flag decides whether the destructor saves.
 */
#include <Shelf.h>

#include <AppDefs.h>
#include <DataIO.h>
#include <Dragger.h>
#include <Entry.h>
#include <File.h>
#include <Message.h>
#include <MessageFilter.h>
#include <Path.h>
#include <View.h>

#include "platform/interface/ViewData.h"

#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const uint32 kShelfArchive = 'shlf';
const char* const kReplicantField = "replicant";
const char* const kWidgetField = "__widget";
const char* const kTypeField = "shelf_type";

} // namespace

namespace kit {

// The view and widget are plain pointers because the container's view tree holds them while they
// are attached; Delete detaches them and then frees them itself.
struct Replicant {
	std::unique_ptr<BMessage> archive;
	BView* view;
	BView* widget; // a dragger beside the view, or null
	// Either the widget itself or a dragger found for the view, and null if there is neither.
	// Dropped compares it with the drag's source to recognise a move.
	BDragger* dragger;
	uint32 uid;
};

class ShelfData {
public:
	explicit ShelfData(BShelf* shelf) : shelf(shelf) {}

	// A message dropped on the container; true when the shelf took it.
	bool Dropped(BMessage* message);
	status_t Add(BMessage* archive, BPoint location);
	status_t Delete(int32 index);
	status_t Load(BDataIO* stream);
	status_t Write(BDataIO* stream) const;
	status_t WriteFile(const entry_ref& ref) const;
	// The replicants' handles are no longer in a shelf.
	void ForgetDraggers();

	// Gives the first matching index or -1. Delete turns that -1 into B_BAD_INDEX, so the
	// DeleteReplicant overloads can pass a lookup straight on.
	template <typename Match>
	int32 IndexWhere(Match match) const
	{
		for (size_t i = 0; i < replicants.size(); i++) {
			if (match(replicants[i]))
				return (int32)i;
		}
		return -1;
	}

	BShelf* shelf;
	BView* container = nullptr;
	BMessageFilter* filter = nullptr;
	// Not owned. The two SetSaveLocation overloads each clear the other kind of target, so a
	// stream and a ref are not set together.
	BDataIO* stream = nullptr;
	std::unique_ptr<entry_ref> ref;
	std::string type;
	bool dirty = false;
	bool allowDragging = true;
	bool typeEnforced = false;
	uint32 nextUid = 1;
	std::vector<Replicant> replicants;
};

namespace {

class ShelfFilter : public BMessageFilter {
public:
	explicit ShelfFilter(ShelfData* data)
	    : BMessageFilter(B_DROPPED_DELIVERY, B_ANY_SOURCE, B_ARCHIVED_OBJECT), fData(data)
	{
	}

	filter_result Filter(BMessage* message, BHandler** target) override
	{
		// Skipping stops normal delivery once the shelf took the drop; a refused drop still goes
		// on to the container.
		return fData->Dropped(message) ? B_SKIP_MESSAGE : B_DISPATCH_MESSAGE;
	}

private:
	ShelfData* fData;
};

BDragger* FirstDragger(BView* view)
{
	BDragger* found = nullptr;
	// The walk is not cut short after a match, so the null test is what keeps the first dragger
	// from being replaced by a later one.
	ForEachView(view, [&found](BView* v) {
		if (found == nullptr)
			found = dynamic_cast<BDragger*>(v);
	});
	return found;
}

} // namespace

bool ShelfData::Dropped(BMessage* message)
{
	if (!allowDragging || message->what != B_ARCHIVED_OBJECT || !message->WasDropped())
		return false;
	// The drop point is on the screen and the offset is where the item was grabbed. Dropped at
	// (300, 200) with offset (10, 5), its corner belongs at (290, 195), which is then converted to
	// container coordinates.
	BPoint offset;
	BPoint point = message->DropPoint(&offset);
	BPoint location = container->ConvertFromScreen(point - offset);

	// A replicant of this shelf dragged by its handle moves.
	BHandler* source = message->ReturnAddress().Target(NULL);
	for (Replicant& replicant : replicants) {
		// Without the null test, a drag with no local source would match the first replicant that
		// has no dragger.
		if (source == nullptr || source != replicant.dragger)
			continue;
		// View and widget move by the same amount and so keep their distance. A view at (10, 10)
		// dropped at (40, 25) moves both by (30, 15).
		BPoint delta = location - replicant.view->Frame().LeftTop();
		replicant.view->MoveBy(delta.x, delta.y);
		if (replicant.widget != nullptr)
			replicant.widget->MoveBy(delta.x, delta.y);
		shelf->SetDirty(true);
		return true;
	}
	// Works on a copy, so the drop fields can be taken out without changing the delivered message.
	// They describe this one drag and do not belong in the stored archive.
	BMessage archive(*message);
	archive.RemoveName("_drop_point_");
	archive.RemoveName("_drop_offset_");
	return shelf->AddReplicant(&archive, location) == B_OK;
}

status_t ShelfData::Add(BMessage* archive, BPoint location)
{
	const char* archiveType = NULL;
	// With enforcement on, an archive lacking the type field is refused just like one naming
	// another type.
	if (typeEnforced &&
	    (archive->FindString(kTypeField, &archiveType) != B_OK || type != archiveType)) {
		return B_MISMATCHED_VALUES;
	}
	std::unique_ptr<BArchivable> object(instantiate_object(archive));
	if (!object)
		return B_BAD_VALUE;
	BView* view = dynamic_cast<BView*>(object.get());
	if (view == nullptr)
		return B_BAD_TYPE;
	// Ownership passes from the archivable pointer to a view pointer. Until the view is attached,
	// each early return below destroys it.
	object.release();
	std::unique_ptr<BView> owned(view);

	// The hooks see the frame at the requested location: first the adjustment is added, then the
	// final frame is offered for acceptance. Nothing is attached yet, so a refusal leaves the
	// container unchanged.
	BRect frame = view->Frame();
	frame.OffsetTo(location);
	frame.OffsetBy(shelf->AdjustReplicantBy(frame, archive));
	if (!shelf->CanAcceptReplicantView(frame, view, archive))
		return B_ERROR;
	// Must be taken before MoveTo changes the view's frame, since the widget is shifted by the
	// same delta further down.
	BPoint delta = frame.LeftTop() - view->Frame().LeftTop();
	view->MoveTo(frame.LeftTop());

	std::unique_ptr<BView> widget;
	BMessage widgetArchive;
	if (archive->FindMessage(kWidgetField, &widgetArchive) == B_OK) {
		std::unique_ptr<BArchivable> made(instantiate_object(&widgetArchive));
		if (dynamic_cast<BView*>(made.get()) != nullptr) {
			widget.reset(static_cast<BView*>(made.release()));
			widget->MoveBy(delta.x, delta.y);
		}
	}
	// A widget takes precedence, even when it is no dragger and the result is null. The search
	// through the view happens only when there is no widget.
	BDragger* dragger = widget ? dynamic_cast<BDragger*>(widget.get()) : FirstDragger(view);
	if (dragger != nullptr) {
		dragger->fShelf = this;
		if (dragger->fTarget == nullptr && widget)
			dragger->fTarget = view;
	}

	container->AddChild(owned.release());
	if (widget)
		container->AddChild(widget.get());
	Replicant replicant;
	// The shelf keeps its own copy, so IndexOf(archive) finds the pointer returned by ReplicantAt,
	// not the message the caller passed in.
	replicant.archive.reset(new BMessage(*archive));
	replicant.view = view;
	replicant.widget = widget.release();
	replicant.dragger = dragger;
	replicant.uid = nextUid++;
	replicants.push_back(std::move(replicant));
	shelf->SetDirty(true);
	return B_OK;
}

status_t ShelfData::Delete(int32 index)
{
	if (index < 0 || index >= (int32)replicants.size())
		return B_BAD_INDEX;
	// The entry leaves the list before the hook runs. ReplicantDeleted thus sees the shortened
	// shelf and the former index, while the view and archive are still alive for it to read.
	Replicant replicant = std::move(replicants[index]);
	replicants.erase(replicants.begin() + index);
	replicant.view->RemoveSelf();
	if (replicant.widget != nullptr)
		replicant.widget->RemoveSelf();
	shelf->ReplicantDeleted(index, replicant.archive.get(), replicant.view);
	delete replicant.view;
	delete replicant.widget;
	shelf->SetDirty(true);
	return B_OK;
}

void ShelfData::ForgetDraggers()
{
	// The views stay in the container after the shelf is gone, so their draggers must drop the
	// pointer to this object before it is deleted.
	for (Replicant& replicant : replicants) {
		if (replicant.dragger != nullptr)
			replicant.dragger->fShelf = nullptr;
	}
}

status_t ShelfData::Load(BDataIO* from)
{
	BMessage saved;
	status_t status = saved.Unflatten(from);
	if (status != B_OK)
		return status;
	if (saved.what != kShelfArchive)
		return B_BAD_DATA;
	BMessage archive;
	for (int32 i = 0; saved.FindMessage(kReplicantField, i, &archive) == B_OK; i++) {
		BRect frame;
		archive.FindRect("_frame", &frame);
		// Goes through the same checks as a drop. The result is ignored, so one refused entry does
		// not stop the rest from loading.
		shelf->AddReplicant(&archive, frame.LeftTop());
	}
	return B_OK;
}

status_t ShelfData::Write(BDataIO* to) const
{
	// The replicants as they are now, where they are now.
	BMessage saved(kShelfArchive);
	for (const Replicant& replicant : replicants) {
		BMessage archive(B_ARCHIVED_OBJECT);
		status_t status = replicant.view->Archive(&archive, true);
		if (status == B_OK && replicant.widget != nullptr) {
			BMessage widget;
			status = replicant.widget->Archive(&widget, true);
			if (status == B_OK)
				status = archive.AddMessage(kWidgetField, &widget);
		}
		// Stamps the shelf's type on the archive so that a shelf enforcing the same type accepts
		// it when loaded again.
		if (status == B_OK && !type.empty())
			status = archive.AddString(kTypeField, type.c_str());
		if (status == B_OK)
			status = saved.AddMessage(kReplicantField, &archive);
		if (status != B_OK)
			return status;
	}
	// Reached only when each replicant was archived without error; until here nothing has gone to
	// the output.
	return saved.Flatten(to);
}

status_t ShelfData::WriteFile(const entry_ref& where) const
{
	// Into a file beside the old one, which is replaced only when all is
	// written.
	BPath path;
	status_t status = path.SetTo(&where);
	if (status != B_OK)
		return status;
	std::string temporary = std::string(path.Path()) + ".saving";
	{
		// The inner scope closes the file before the rename. For a shelf file "desk" the data goes
		// to "desk.saving" first.
		BFile file(temporary.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
		status = file.InitCheck();
		if (status == B_OK)
			status = Write(&file);
		if (status == B_OK)
			status = file.Sync();
	}
	if (status == B_OK && rename(temporary.c_str(), path.Path()) != 0)
		status = errno;
	if (status != B_OK)
		remove(temporary.c_str());
	return status;
}

} // namespace kit

BShelf::BShelf(BView* view, bool allowDrags, const char* shelfType)
    : BHandler(shelfType), fData(new kit::ShelfData(this))
{
	fData->container = view;
	fData->allowDragging = allowDrags;
	if (shelfType != NULL)
		fData->type = shelfType;
	if (view != NULL) {
		fData->filter = new kit::ShelfFilter(fData);
		view->AddFilter(fData->filter);
	}
}

BShelf::BShelf(const entry_ref* ref, BView* view, bool allowDrags, const char* shelfType)
    : BShelf(view, allowDrags, shelfType)
{
	SetSaveLocation(ref);
	if (ref != NULL && view != NULL) {
		BFile file(ref, B_READ_ONLY);
		if (file.InitCheck() == B_OK)
			fData->Load(&file);
	}
	// Loading marks the shelf dirty through Add. Clearing the flag here means that only later
	// changes trigger a save on destruction. A file that can't be opened simply gives an empty
	// shelf.
	fData->dirty = false;
}

BShelf::BShelf(BDataIO* stream, BView* view, bool allowDrags, const char* shelfType)
    : BShelf(view, allowDrags, shelfType)
{
	SetSaveLocation(stream);
	if (stream != NULL && view != NULL)
		fData->Load(stream);
	fData->dirty = false;
}

BShelf::~BShelf()
{
	// Saving comes first because it archives the live views through fData. Calls made from here or
	// from the constructors do not reach a subclass's overrides.
	if (fData->dirty)
		Save();
	if (fData->container != NULL && fData->filter != NULL) {
		fData->container->RemoveFilter(fData->filter);
		delete fData->filter;
	}
	fData->ForgetDraggers();
	delete fData;
}

void BShelf::MessageReceived(BMessage* message)
{
	if (message->what == B_ARCHIVED_OBJECT && fData->container != NULL && fData->Dropped(message)) {
		return;
	}
	BHandler::MessageReceived(message);
}

status_t BShelf::Save()
{
	status_t status = B_NO_INIT;
	if (fData->ref) {
		status = fData->WriteFile(*fData->ref);
	} else if (fData->stream != NULL) {
		BPositionIO* position = dynamic_cast<BPositionIO*>(fData->stream);
		// A seekable stream is rewound and emptied, or a shorter save would leave the tail of the
		// old one behind. Other streams are written from wherever they stand.
		if (position != NULL) {
			position->Seek(0, SEEK_SET);
			position->SetSize(0);
		}
		status = fData->Write(fData->stream);
	}
	// A failed save keeps the shelf dirty. With neither file nor stream set, the status is still
	// B_NO_INIT.
	if (status == B_OK)
		fData->dirty = false;
	return status;
}

void BShelf::SetDirty(bool state)
{
	fData->dirty = state;
}

bool BShelf::IsDirty() const
{
	return fData->dirty;
}

void BShelf::SetAllowsDragging(bool state)
{
	fData->allowDragging = state;
}

bool BShelf::AllowsDragging() const
{
	return fData->allowDragging;
}

void BShelf::SetTypeEnforced(bool state)
{
	fData->typeEnforced = state;
}

bool BShelf::IsTypeEnforced() const
{
	return fData->typeEnforced;
}

// With a file as target this fills in the ref and returns NULL; with a stream the ref comes back
// empty.
BDataIO* BShelf::SaveLocation(entry_ref* ref) const
{
	if (ref != NULL)
		*ref = fData->ref ? *fData->ref : entry_ref();
	return fData->stream;
}

status_t BShelf::SetSaveLocation(BDataIO* stream)
{
	fData->ref.reset();
	fData->stream = stream;
	return B_OK;
}

status_t BShelf::SetSaveLocation(const entry_ref* ref)
{
	fData->stream = NULL;
	fData->ref.reset(ref != NULL ? new entry_ref(*ref) : nullptr);
	return B_OK;
}

status_t BShelf::AddReplicant(BMessage* archive, BPoint location)
{
	if (archive == NULL || fData->container == NULL)
		return B_BAD_VALUE;
	if (!CanAcceptReplicantMessage(archive))
		return B_ERROR;
	return fData->Add(archive, location);
}

status_t BShelf::DeleteReplicant(BView* replicant)
{
	return fData->Delete(IndexOf(replicant));
}

status_t BShelf::DeleteReplicant(BMessage* archive)
{
	return fData->Delete(IndexOf(archive));
}

status_t BShelf::DeleteReplicant(int32 index)
{
	return fData->Delete(index);
}

int32 BShelf::CountReplicants() const
{
	return (int32)fData->replicants.size();
}

// The returned archive still belongs to the shelf. For a bad index the result and view are NULL,
// the uid has all bits set and the error is B_BAD_INDEX.
BMessage* BShelf::ReplicantAt(int32 index, BView** view, uint32* uid, status_t* error) const
{
	bool valid = index >= 0 && index < CountReplicants();
	const kit::Replicant* replicant = valid ? &fData->replicants[index] : nullptr;
	if (view != NULL)
		*view = valid ? replicant->view : NULL;
	if (uid != NULL)
		*uid = valid ? replicant->uid : ~(uint32)0;
	if (error != NULL)
		*error = valid ? B_OK : B_BAD_INDEX;
	return valid ? replicant->archive.get() : NULL;
}

int32 BShelf::IndexOf(const BView* replicantView) const
{
	return fData->IndexWhere(
	    [&](const kit::Replicant& replicant) { return replicant.view == replicantView; });
}

int32 BShelf::IndexOf(const BMessage* archive) const
{
	return fData->IndexWhere(
	    [&](const kit::Replicant& replicant) { return replicant.archive.get() == archive; });
}

int32 BShelf::IndexOf(uint32 id) const
{
	return fData->IndexWhere([&](const kit::Replicant& replicant) { return replicant.uid == id; });
}

bool BShelf::CanAcceptReplicantMessage(BMessage* archive) const
{
	return true;
}

bool BShelf::CanAcceptReplicantView(BRect frame, BView* view, BMessage* archive) const
{
	return true;
}

// Subclasses return a shift here, for instance to align to a grid; Add applies it before asking
// for acceptance.
BPoint BShelf::AdjustReplicantBy(BRect frame, BMessage* archive) const
{
	return BPoint(0, 0);
}

void BShelf::ReplicantDeleted(int32 index, const BMessage* archive, const BView* replicant) {}
