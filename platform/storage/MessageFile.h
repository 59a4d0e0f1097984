// Files that hold one flattened BMessage.
#ifndef VORN_STORAGE_MESSAGE_FILE_H
#define VORN_STORAGE_MESSAGE_FILE_H

#include <Message.h>

#include <string>

namespace kit {

// B_ENTRY_NOT_FOUND when there is no file, B_BAD_DATA when it holds no
// message.
status_t read_message_file(const std::string& path, BMessage* message);
// Replaces the file atomically (see replace_file).
status_t write_message_file(const std::string& path, const BMessage& message);

} // namespace kit

#endif
