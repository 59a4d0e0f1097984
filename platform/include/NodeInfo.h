#ifndef _NODE_INFO_H
#define _NODE_INFO_H
#include <KitHeaderBegin.h>

#include <Mime.h>
#include <Node.h>
#include <SupportDefs.h>

class BBitmap;

// The file type and the icons of a node. The type is the "user.mime_type"
// extended attribute; a node without one gets the type its name and first
// bytes show (see GetType).
class BNodeInfo {
public:
	BNodeInfo();
	BNodeInfo(BNode* node);
	virtual ~BNodeInfo();

	status_t SetTo(BNode* node);
	status_t InitCheck() const;

	// The stored type, or for an untyped node the sniffed one;
	// B_ENTRY_NOT_FOUND when neither is known.
	virtual status_t GetType(char* type) const;
	virtual status_t SetType(const char* type);

	virtual status_t GetPreferredApp(char* signature, app_verb verb = B_OPEN) const;
	virtual status_t SetPreferredApp(const char* signature, app_verb verb = B_OPEN);

	// The node's icon: its own ("BEOS:L:STD_ICON", "BEOS:M:STD_ICON"), else
	// from the file type database the icon its preferred application shows
	// for its type, its type's icon, its supertype's, else the generic icon
	// of its kind of file. 16 x 16
	// (B_MINI_ICON) or 32 x 32 (B_LARGE_ICON) in a B_CMAP8 or B_RGB32 bitmap
	// of that size. SetIcon keeps the node's own icon (NULL removes it).
	status_t GetIcon(BBitmap* icon, icon_size which = B_LARGE_ICON) const;
	status_t SetIcon(const BBitmap* icon, icon_size which = B_LARGE_ICON);
	// The node's own vector icon ("BEOS:ICON"); GetIcon gives a buffer to
	// delete[].
	status_t GetIcon(uint8** data, size_t* size, type_code* type) const;
	status_t SetIcon(const uint8* data, size_t size);

	// The icon a file manager shows for the node, as GetIcon finds it.
	status_t GetTrackerIcon(BBitmap* icon, icon_size which = B_LARGE_ICON) const;
	static status_t GetTrackerIcon(const entry_ref* ref, BBitmap* icon,
	                               icon_size which = B_LARGE_ICON);

private:
	BNode* fNode;
	status_t fStatus;
};

#include <KitHeaderEnd.h>
#endif
