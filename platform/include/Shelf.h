#ifndef _SHELF_H
#define _SHELF_H
#include <KitHeaderBegin.h>

#include <Handler.h>
#include <Point.h>
#include <Rect.h>

class BDataIO;
class BMessage;
class BMessageFilter;
class BView;
struct entry_ref;

namespace kit {
class ShelfData;
}

// Turns a view into a container of replicants: archives dropped on it
// (B_ARCHIVED_OBJECT, as a BDragger drags them) are made into views and added
// at the drop point. The replicants can be saved to a stream or a file and
// are read back from it. Delete the shelf before its view.
class BShelf : public BHandler {
public:
	BShelf(BView* view, bool allowDrags = true, const char* shelfType = NULL);
	BShelf(const entry_ref* ref, BView* view, bool allowDrags = true, const char* shelfType = NULL);
	BShelf(BDataIO* stream, BView* view, bool allowDrags = true, const char* shelfType = NULL);
	virtual ~BShelf();

	virtual void MessageReceived(BMessage* message);

	// Writes the replicants to the save location.
	status_t Save();
	virtual void SetDirty(bool state);
	bool IsDirty() const;

	// Whether replicants may be dropped on the shelf and dragged off it.
	void SetAllowsDragging(bool state);
	bool AllowsDragging() const;
	// Whether only archives of the shelf's type ("shelf_type") are taken.
	void SetTypeEnforced(bool state);
	bool IsTypeEnforced() const;

	BDataIO* SaveLocation(entry_ref* ref) const;
	status_t SetSaveLocation(BDataIO* stream);
	status_t SetSaveLocation(const entry_ref* ref);

	// Makes a replicant of the archive with its left-top at the location
	// (the container's coordinates). The shelf keeps a copy of the archive.
	status_t AddReplicant(BMessage* archive, BPoint location);
	status_t DeleteReplicant(BView* replicant);
	status_t DeleteReplicant(BMessage* archive);
	status_t DeleteReplicant(int32 index);

	int32 CountReplicants() const;
	BMessage* ReplicantAt(int32 index, BView** view = NULL, uint32* uid = NULL,
	                      status_t* error = NULL) const;
	int32 IndexOf(const BView* replicantView) const;
	int32 IndexOf(const BMessage* archive) const;
	int32 IndexOf(uint32 id) const;

protected:
	virtual bool CanAcceptReplicantMessage(BMessage* archive) const;
	virtual bool CanAcceptReplicantView(BRect frame, BView* view, BMessage* archive) const;
	virtual BPoint AdjustReplicantBy(BRect frame, BMessage* archive) const;
	virtual void ReplicantDeleted(int32 index, const BMessage* archive, const BView* replicant);

private:
	friend class kit::ShelfData;

	BShelf(const BShelf&);
	BShelf& operator=(const BShelf&);

	kit::ShelfData* fData;
};

#include <KitHeaderEnd.h>
#endif
