// The user's file type database: one flattened BMessage a type, below
// $XDG_DATA_HOME/vorn-mime ("<super>.msg" and "<super>/<sub>.msg", named in
// lower case). Writes replace a record atomically under a lock of the folder.
#ifndef VORN_STORAGE_MIME_DATABASE_H
#define VORN_STORAGE_MIME_DATABASE_H

#include <Message.h>
#include <Messenger.h>
#include <SupportDefs.h>

#include <functional>
#include <string>
#include <vector>

namespace kit {

// The folder of the database.
std::string mime_database_folder();

// B_BAD_VALUE for a string that is no valid type or names no file safely
// ("." or ".." as a part).
status_t check_database_type(const char* type);

// The record of an installed type; B_ENTRY_NOT_FOUND when it has none,
// B_BAD_DATA when it cannot be read as a message.
status_t read_mime_record(const char* type, BMessage* record);
bool has_mime_record(const char* type);

// Reads the record (an empty one for a type not installed, with "type" set),
// lets edit change it and writes it back, the supertype installed with it.
// created tells whether the record is new.
status_t change_mime_record(const char* type, const std::function<status_t(BMessage&)>& edit,
                            bool* created);
// Removes the record; B_ENTRY_NOT_FOUND when there is none,
// B_DIRECTORY_NOT_EMPTY for a supertype with installed subtypes.
status_t remove_mime_record(const char* type);

// As change_mime_record, then tells the watchers (see BMimeType::StartWatching)
// what changed (which, with B_MIME_TYPE_CREATED added for a new record).
status_t change_mime_type(const char* type, int32 which,
                          const std::function<status_t(BMessage&)>& edit,
                          const char* extraType = NULL, int largeIcon = -1);
// largeIcon: -1 for no icon, else whether the large icon changed.
void notify_mime_change(const char* type, int32 which, bool created, const char* extraType = NULL,
                        int largeIcon = -1);
void add_mime_watcher(const BMessenger& target);
bool remove_mime_watcher(const BMessenger& target);

// The bytes of a field of the type's record; B_ENTRY_NOT_FOUND when the type
// or the field is missing.
status_t find_mime_bytes(const char* type, const std::string& field, type_code code,
                         std::string* bytes);
// Replaces the field by the bytes, or removes it for NULL data.
status_t set_mime_bytes(BMessage& record, const std::string& field, type_code code,
                        const void* data, size_t size);

// The field of an icon: "icon:large", "icon:mini" or "icon:vector"; the
// icons an application shows for another type carry that type after it.
const char kVectorIconKind[] = "icon:vector";
const char* bitmap_icon_kind(int size);
std::string mime_icon_field(const char* kind, const char* forType = NULL);

// The installed supertypes, and the installed types of one supertype, as
// their records name them.
std::vector<std::string> mime_record_supertypes();
std::vector<std::string> mime_record_subtypes(const char* supertype);

} // namespace kit

#endif
