#ifndef SETTINGS_FILE_H
#define SETTINGS_FILE_H

#include <Message.h>
#include <Path.h>

// The settings files of the tools windows: flattened messages in the folder
// "Vorn" of the user settings directory.
status_t SettingsPath(const char* name, BPath* path, bool createFolder = false);
status_t ReadSettings(const char* name, BMessage* settings);
// Replaces the file as a whole, so a failed write keeps the old settings.
status_t WriteSettings(const char* name, const BMessage& settings);

#endif
