#ifndef _MIME_TYPE_H
#define _MIME_TYPE_H
#include <KitHeaderBegin.h>

#include <Messenger.h>
#include <Mime.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

class BBitmap;
class BMessage;
class BString;
struct entry_ref;

// What changed, in the "be:which" field of a B_META_MIME_CHANGED message.
enum {
	B_ICON_CHANGED = 0x00000001,
	B_PREFERRED_APP_CHANGED = 0x00000002,
	B_ATTR_INFO_CHANGED = 0x00000004,
	B_FILE_EXTENSIONS_CHANGED = 0x00000008,
	B_SHORT_DESCRIPTION_CHANGED = 0x00000010,
	B_LONG_DESCRIPTION_CHANGED = 0x00000020,
	B_ICON_FOR_TYPE_CHANGED = 0x00000040,
	B_APP_HINT_CHANGED = 0x00000080,
	B_MIME_TYPE_CREATED = 0x00000100,
	B_MIME_TYPE_DELETED = 0x00000200,
	B_SNIFFER_RULE_CHANGED = 0x00000400,
	B_SUPPORTED_TYPES_CHANGED = 0x00000800,
	B_EVERYTHING_CHANGED = (int)0xFFFFFFFF
};

// The "be:action" field of a B_META_MIME_CHANGED message.
enum { B_META_MIME_MODIFIED = 'MMDF', B_META_MIME_DELETED = 'MMDL' };

// A MIME type string ("supertype/subtype") and what the file type database
// knows about it. The database is the user's, below $XDG_DATA_HOME
// ("vorn-mime"); for types it does not hold, the freedesktop shared MIME
// database gives descriptions and file extensions. Set... calls install a
// type that is not installed yet; Get... calls answer B_ENTRY_NOT_FOUND for a
// type that is not installed or has no such value.
class BMimeType {
public:
	BMimeType();
	BMimeType(const char* type);
	virtual ~BMimeType();

	status_t SetTo(const char* type);
	status_t SetType(const char* type);
	void Unset();
	status_t InitCheck() const;

	const char* Type() const;
	bool IsValid() const;
	bool IsSupertypeOnly() const;
	status_t GetSupertype(BMimeType* supertype) const;

	bool operator==(const BMimeType& type) const;
	bool operator==(const char* type) const;

	static bool IsValid(const char* type);

	// The database. Install answers B_FILE_EXISTS for a type the user's
	// database holds; a supertype is only deleted once it has no subtypes
	// there. Types of the shared database stay installed: Delete only removes
	// what the user's database holds of them.
	bool IsInstalled() const;
	status_t Install();
	status_t Delete();

	// Descriptions are shorter than B_MIME_TYPE_LENGTH; the buffer of a Get
	// call holds B_MIME_TYPE_LENGTH bytes.
	status_t GetShortDescription(char* description) const;
	status_t SetShortDescription(const char* description);
	status_t GetLongDescription(char* description) const;
	status_t SetLongDescription(const char* description);

	// Icons as B_CMAP8 pixels of 16 x 16 (B_MINI_ICON) or 32 x 32
	// (B_LARGE_ICON); NULL removes one. The vector icon's bytes come in a
	// buffer to delete[].
	status_t GetIcon(BBitmap* icon, icon_size which) const;
	status_t SetIcon(const BBitmap* icon, icon_size which);
	status_t GetIcon(uint8** data, size_t* size) const;
	status_t SetIcon(const uint8* data, size_t size);
	// The icons an application (this type is its signature) shows for the
	// files of another type.
	status_t GetIconForType(const char* type, BBitmap* icon, icon_size which) const;
	status_t SetIconForType(const char* type, const BBitmap* icon, icon_size which);
	status_t GetIconForType(const char* type, uint8** data, size_t* size) const;
	status_t SetIconForType(const char* type, const uint8* data, size_t size);

	// The signature of the application that opens files of this type; the
	// buffer holds B_MIME_TYPE_LENGTH bytes. NULL removes it.
	status_t GetPreferredApp(char* signature, app_verb verb = B_OPEN) const;
	status_t SetPreferredApp(const char* signature, app_verb verb = B_OPEN);

	// The attributes files of this type carry: "attr:name",
	// "attr:public_name", "attr:type", "attr:viewable", "attr:editable",
	// "attr:width", "attr:alignment", "attr:extra", one entry each per
	// attribute. Get adds the field "type"; an installed type without any
	// gives a message without attributes.
	status_t GetAttrInfo(BMessage* info) const;
	status_t SetAttrInfo(const BMessage* info);

	// The file name extensions of the type, a string field "extensions"
	// (without the dot). Get adds the field "type".
	status_t GetFileExtensions(BMessage* extensions) const;
	status_t SetFileExtensions(const BMessage* extensions);

	// The types an application (this type is its signature) handles, a string
	// field "types".
	status_t GetSupportedTypes(BMessage* types);
	status_t SetSupportedTypes(const BMessage* types, bool fullSync = true);
	// The installed applications that handle this type: string fields
	// "applications" (those for the whole type first), int32 "be:sub" and
	// "be:super" (how many handle the whole type and its supertype).
	status_t GetSupportingApps(BMessage* signatures) const;

	// String fields "super_types", respectively "types".
	static status_t GetInstalledSupertypes(BMessage* supertypes);
	static status_t GetInstalledTypes(BMessage* types);
	static status_t GetInstalledTypes(const char* supertype, BMessage* subtypes);

	// The target gets a B_META_MIME_CHANGED message ("be:type", "be:which",
	// "be:action", for icons "be:large_icon", for icons of a type
	// "be:extra_type") for each change this process makes to the database.
	static status_t StartWatching(BMessenger target);
	static status_t StopWatching(BMessenger target);

	// The type the file's name and first bytes show (the file's stored type
	// is not consulted). B_ENTRY_NOT_FOUND when nothing is recognised.
	static status_t GuessMimeType(const entry_ref* file, BMimeType* type);
	static status_t GuessMimeType(const char* filename, BMimeType* type);
	static status_t GuessMimeType(const void* buffer, int32 length, BMimeType* type);

private:
	char fType[B_MIME_TYPE_LENGTH];
	status_t fStatus;
};

#include <KitHeaderEnd.h>
#endif
