// BMimeType's calls on the file type database.
#include <MimeType.h>

#include <AppDefs.h>
#include <Message.h>
#include <TypeConstants.h>

#include "platform/storage/MimeDatabase.h"
#include "platform/storage/SharedMimeInfo.h"
#include "platform/storage/StorageUtil.h"

#include <string.h>
#include <strings.h>

#include <algorithm>
#include <vector>

namespace {

// Fields of a record.
const char kShortField[] = "short";
const char kLongField[] = "long";
const char kPreferredField[] = "preferred";
const char kAttrInfoField[] = "attr_info";
const char kExtensionsField[] = "extensions";
const char kSupportedField[] = "supported";

// Replaces the field. AddString appends to a field that exists, so the old value must go first or
// the record would hold two. NULL leaves the field removed.
status_t set_string(BMessage& record, const char* field, const char* value)
{
	record.RemoveName(field);
	return value == NULL ? B_OK : record.AddString(field, value);
}

status_t set_message(BMessage& record, const char* field, const BMessage* value)
{
	record.RemoveName(field);
	return value == NULL ? B_OK : record.AddMessage(field, value);
}

// On success the caller owns the new array and must free it with delete[]. On failure data and
// size stay as they were.
status_t get_vector_icon(const char* type, const std::string& field, uint8** data, size_t* size)
{
	if (data == NULL || size == NULL)
		return B_BAD_VALUE;
	std::string bytes;
	status_t status = kit::find_mime_bytes(type, field, B_VECTOR_ICON_TYPE, &bytes);
	if (status != B_OK)
		return status;
	*data = new uint8[bytes.size() > 0 ? bytes.size() : 1];
	// An empty icon still gets a one-byte array, so the caller receives a real pointer with size
	// 0.
	memcpy(*data, bytes.data(), bytes.size());
	*size = bytes.size();
	return B_OK;
}

status_t set_vector_icon(const char* type, const char* forType, const uint8* data, size_t size)
{
	// NULL with size 0 is the request to remove the icon; NULL with a size is a mistake by the
	// caller.
	if (data == NULL && size > 0)
		return B_BAD_VALUE;
	// Without forType this is the type's own icon; with it, the icon this type shows for files of
	// forType. The field name and the change flag below both follow that choice.
	std::string field = kit::mime_icon_field(kit::kVectorIconKind, forType);
	return kit::change_mime_type(
	    type, forType != NULL ? B_ICON_FOR_TYPE_CHANGED : B_ICON_CHANGED,
	    [&](BMessage& record) {
		    return kit::set_mime_bytes(record, field, B_VECTOR_ICON_TYPE, data, size);
	    },
	    forType, 1);
}

// B_ENTRY_NOT_FOUND covers both a missing record and a missing field; GetShortDescription relies
// on that to fall back to the shared database. out must have room for B_MIME_TYPE_LENGTH bytes.
status_t get_string(const char* type, const char* field, char* out)
{
	if (out == NULL)
		return B_BAD_VALUE;
	BMessage record;
	status_t status = kit::read_mime_record(type, &record);
	if (status != B_OK)
		return status;
	const char* value = NULL;
	if (record.FindString(field, &value) != B_OK)
		return B_ENTRY_NOT_FOUND;
	return kit::copy_out(value, out, B_MIME_TYPE_LENGTH);
}

status_t set_description(const char* type, const char* field, int32 which, const char* description)
{
	// NULL is refused here, so a description can be replaced but not removed through this path.
	// The length limit matches the buffer that get_string fills.
	if (description == NULL || strlen(description) >= B_MIME_TYPE_LENGTH)
		return B_BAD_VALUE;
	return kit::change_mime_type(
	    type, which, [&](BMessage& record) { return set_string(record, field, description); });
}

// A message field of the record, "type" added; an installed type without
// that field gives an empty message.
status_t get_message(const char* type, const char* field, BMessage* out)
{
	if (out == NULL)
		return B_BAD_VALUE;
	BMessage record;
	status_t status = kit::read_mime_record(type, &record);
	// A type known only to the shared database counts as installed: record stays empty, and the
	// caller gets a message with just "type" in it. Other read errors, such as a damaged record,
	// are passed on.
	if (status == B_ENTRY_NOT_FOUND && !kit::shared_mime_has(type))
		return B_ENTRY_NOT_FOUND;
	if (status != B_OK && status != B_ENTRY_NOT_FOUND)
		return status;
	// FindMessage overwrites the whole message, its what code included, so the caller's code is
	// saved here and put back below.
	uint32 what = out->what;
	if (record.FindMessage(field, out) != B_OK)
		out->MakeEmpty();
	out->what = what;
	// Removing first leaves exactly one "type", even if the stored message carried its own.
	out->RemoveName("type");
	return out->AddString("type", type);
}

status_t set_message_field(const char* type, const char* field, int32 which, const BMessage* value,
                           bool allowRemove)
{
	if (value == NULL && !allowRemove)
		return B_BAD_VALUE;
	// get_message adds "type" to what it hands out, so a message read, changed and set again would
	// carry it back. It is stripped from a copy because the caller's message is const.
	BMessage kept;
	if (value != NULL) {
		kept = *value;
		kept.RemoveName("type");
	}
	return kit::change_mime_type(type, which, [&](BMessage& record) {
		return set_message(record, field, value != NULL ? &kept : NULL);
	});
}

void add_strings(BMessage* message, const char* field, const std::vector<std::string>& strings)
{
	for (const std::string& string : strings)
		message->AddString(field, string.c_str());
}

// Joins both sources without duplicates and sorts the result, so the order doesn't depend on where
// a type came from. Records {text/plain, text/x-a} and shared {text/html, text/plain} give
// text/html, text/plain, text/x-a.
std::vector<std::string> merged(std::vector<std::string> ours,
                                const std::vector<std::string>& shared)
{
	for (const std::string& item : shared) {
		if (std::find(ours.begin(), ours.end(), item) == ours.end())
			ours.push_back(item);
	}
	std::sort(ours.begin(), ours.end());
	return ours;
}

std::vector<std::string> installed_subtypes(const char* supertype)
{
	return merged(kit::mime_record_subtypes(supertype), kit::shared_mime_subtypes(supertype));
}

std::vector<std::string> installed_supertypes()
{
	return merged(kit::mime_record_supertypes(), kit::shared_mime_supertypes());
}

} // namespace

status_t BMimeType::SetType(const char* type)
{
	return SetTo(type);
}

bool BMimeType::IsInstalled() const
{
	// Either source is enough here, while Install and Delete deal with the user's record alone.
	return fStatus == B_OK && (kit::has_mime_record(fType) || kit::shared_mime_has(fType));
}

status_t BMimeType::Install()
{
	if (fStatus != B_OK)
		return fStatus;
	// Only a record blocks the call. A type known just from the shared database can still be
	// installed and then gets a record of its own.
	if (kit::has_mime_record(fType))
		return B_FILE_EXISTS;
	// The edit changes nothing: change_mime_type starts a missing record with "type" set, and
	// writing that is the whole installation.
	return kit::change_mime_type(fType, B_MIME_TYPE_CREATED, [](BMessage&) { return B_OK; });
}

status_t BMimeType::Delete()
{
	if (fStatus != B_OK)
		return fStatus;
	status_t status = kit::remove_mime_record(fType);
	// Watchers hear of it only once the record is gone. A type the shared database also knows
	// still counts as installed afterwards.
	if (status == B_OK)
		kit::notify_mime_change(fType, B_MIME_TYPE_DELETED, false);
	return status;
}

status_t BMimeType::GetShortDescription(char* description) const
{
	if (fStatus != B_OK)
		return fStatus;
	status_t status = get_string(fType, kShortField, description);
	// Success ends here, and so do errors such as a NULL buffer or a damaged record. Only a
	// missing description goes on to the shared comment, so the user's own text takes precedence.
	if (status != B_ENTRY_NOT_FOUND)
		return status;
	std::string comment = kit::shared_mime_comment(fType);
	if (comment.empty())
		return B_ENTRY_NOT_FOUND;
	// Long comments are cut where they stop fitting.
	if (comment.size() >= B_MIME_TYPE_LENGTH)
		comment.resize(B_MIME_TYPE_LENGTH - 1);
	return kit::copy_out(comment, description, B_MIME_TYPE_LENGTH);
}

status_t BMimeType::SetShortDescription(const char* description)
{
	if (fStatus != B_OK)
		return fStatus;
	return set_description(fType, kShortField, B_SHORT_DESCRIPTION_CHANGED, description);
}

status_t BMimeType::GetLongDescription(char* description) const
{
	if (fStatus != B_OK)
		return fStatus;
	// Unlike the short description, this one has no fallback to the shared database.
	return get_string(fType, kLongField, description);
}

status_t BMimeType::SetLongDescription(const char* description)
{
	if (fStatus != B_OK)
		return fStatus;
	return set_description(fType, kLongField, B_LONG_DESCRIPTION_CHANGED, description);
}

status_t BMimeType::GetIcon(uint8** data, size_t* size) const
{
	if (fStatus != B_OK)
		return fStatus;
	return get_vector_icon(fType, kit::mime_icon_field(kit::kVectorIconKind), data, size);
}

status_t BMimeType::SetIcon(const uint8* data, size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	return set_vector_icon(fType, NULL, data, size);
}

status_t BMimeType::GetIconForType(const char* type, uint8** data, size_t* size) const
{
	if (fStatus != B_OK)
		return fStatus;
	// The other type becomes part of a field name, so it must pass the same check as a type with a
	// record.
	if (kit::check_database_type(type) != B_OK)
		return B_BAD_VALUE;
	return get_vector_icon(fType, kit::mime_icon_field(kit::kVectorIconKind, type), data, size);
}

status_t BMimeType::SetIconForType(const char* type, const uint8* data, size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	if (kit::check_database_type(type) != B_OK)
		return B_BAD_VALUE;
	return set_vector_icon(fType, type, data, size);
}

status_t BMimeType::GetPreferredApp(char* signature, app_verb verb) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (verb != B_OPEN)
		return B_BAD_VALUE;
	return get_string(fType, kPreferredField, signature);
}

status_t BMimeType::SetPreferredApp(const char* signature, app_verb verb)
{
	if (fStatus != B_OK)
		return fStatus;
	// A NULL signature removes the preferred application; any other must be a valid type string,
	// since signatures have that form. B_OPEN is the one verb supported.
	if (verb != B_OPEN || (signature != NULL && !IsValid(signature)))
		return B_BAD_VALUE;
	return kit::change_mime_type(fType, B_PREFERRED_APP_CHANGED, [&](BMessage& record) {
		return set_string(record, kPreferredField, signature);
	});
}

status_t BMimeType::GetAttrInfo(BMessage* info) const
{
	if (fStatus != B_OK)
		return fStatus;
	return get_message(fType, kAttrInfoField, info);
}

status_t BMimeType::SetAttrInfo(const BMessage* info)
{
	if (fStatus != B_OK)
		return fStatus;
	// The false refuses NULL: attribute info can be replaced, by an empty message too, but the
	// field can't be removed. SetFileExtensions does the same.
	return set_message_field(fType, kAttrInfoField, B_ATTR_INFO_CHANGED, info, false);
}

status_t BMimeType::GetFileExtensions(BMessage* extensions) const
{
	if (fStatus != B_OK)
		return fStatus;
	status_t status = get_message(fType, kExtensionsField, extensions);
	if (status != B_OK)
		return status;
	// get_message gives the same empty result for a missing field and for a stored list without
	// entries, so the record is read again to tell them apart. A stored list, even an empty one,
	// replaces the shared extensions; they are added only when the user has set none.
	BMessage record;
	if (kit::read_mime_record(fType, &record) != B_OK || !record.HasMessage(kExtensionsField))
		add_strings(extensions, "extensions", kit::shared_mime_extensions(fType));
	return B_OK;
}

status_t BMimeType::SetFileExtensions(const BMessage* extensions)
{
	if (fStatus != B_OK)
		return fStatus;
	return set_message_field(fType, kExtensionsField, B_FILE_EXTENSIONS_CHANGED, extensions, false);
}

status_t BMimeType::GetSupportedTypes(BMessage* types)
{
	if (fStatus != B_OK)
		return fStatus;
	return get_message(fType, kSupportedField, types);
}

status_t BMimeType::SetSupportedTypes(const BMessage* types, bool fullSync)
{
	// The supporting applications are found from the records when asked,
	// so there is nothing to bring in step (fullSync).
	if (fStatus != B_OK)
		return fStatus;
	// Here NULL is allowed and removes the field, so the type no longer turns up in
	// GetSupportingApps.
	return set_message_field(fType, kSupportedField, B_SUPPORTED_TYPES_CHANGED, types, true);
}

status_t BMimeType::GetSupportingApps(BMessage* signatures) const
{
	if (signatures == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	// The part before the slash, or the whole type when there is none: for "text/plain"
	// superLength is 4 and super is "text".
	char super[B_MIME_TYPE_LENGTH];
	const char* slash = strchr(fType, '/');
	size_t superLength = slash != NULL ? (size_t)(slash - fType) : strlen(fType);
	memcpy(super, fType, superLength);
	super[superLength] = '\0';

	std::vector<std::string> forType, forSuper;
	// Walks the records of all subtypes, since an application's signature is itself a type and its
	// list of handled types lies in its record. The shared database isn't asked. Each call reads
	// every one of these records, so the cost grows with their number.
	for (const std::string& supertype : kit::mime_record_supertypes()) {
		for (const std::string& app : kit::mime_record_subtypes(supertype.c_str())) {
			BMessage record, supported;
			// A record that can't be read or has no supported types is passed over, so one bad
			// record doesn't fail the whole query.
			if (kit::read_mime_record(app.c_str(), &record) != B_OK ||
			    record.FindMessage(kSupportedField, &supported) != B_OK)
				continue;
			const char* handled;
			for (int32 i = 0; supported.FindString("types", i, &handled) == B_OK; i++) {
				// For a bare supertype fType equals super, so matches are left to the test below
				// and count as "be:super", with "be:sub" at 0.
				if (slash != NULL && strcasecmp(handled, fType) == 0) {
					forType.push_back(app);
					// Leaving the loop at the first match puts an application in at most one of
					// the two lists, and only once.
					break;
				}
				if (strcasecmp(handled, super) == 0) {
					forSuper.push_back(app);
					break;
				}
			}
		}
	}
	signatures->MakeEmpty();
	// Both lists share one field, and the order matters: the first "be:sub" entries handle the
	// exact type, the next "be:super" ones its supertype. With counts 2 and 3, entries 0 and 1 are
	// exact and 2 to 4 general.
	add_strings(signatures, "applications", forType);
	add_strings(signatures, "applications", forSuper);
	signatures->AddInt32("be:sub", (int32)forType.size());
	signatures->AddInt32("be:super", (int32)forSuper.size());
	return B_OK;
}

status_t BMimeType::GetInstalledSupertypes(BMessage* supertypes)
{
	if (supertypes == NULL)
		return B_BAD_VALUE;
	supertypes->MakeEmpty();
	add_strings(supertypes, "super_types", installed_supertypes());
	return B_OK;
}

status_t BMimeType::GetInstalledTypes(BMessage* types)
{
	if (types == NULL)
		return B_BAD_VALUE;
	types->MakeEmpty();
	for (const std::string& supertype : installed_supertypes()) {
		// Each supertype comes just before its own subtypes, as in "image", "image/gif",
		// "image/png", "text".
		types->AddString("types", supertype.c_str());
		add_strings(types, "types", installed_subtypes(supertype.c_str()));
	}
	return B_OK;
}

status_t BMimeType::GetInstalledTypes(const char* supertype, BMessage* subtypes)
{
	// Only a bare supertype is accepted, so "text" works and "text/plain" is refused.
	if (subtypes == NULL || kit::check_database_type(supertype) != B_OK ||
	    strchr(supertype, '/') != NULL)
		return B_BAD_VALUE;
	subtypes->MakeEmpty();
	add_strings(subtypes, "types", installed_subtypes(supertype));
	return B_OK;
}

status_t BMimeType::StartWatching(BMessenger target)
{
	if (!target.IsValid())
		return B_BAD_VALUE;
	kit::add_mime_watcher(target);
	return B_OK;
}

status_t BMimeType::StopWatching(BMessenger target)
{
	// A false answer from remove_mime_watcher is reported as B_BAD_VALUE.
	return kit::remove_mime_watcher(target) ? B_OK : B_BAD_VALUE;
}
