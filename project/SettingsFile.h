#ifndef SETTINGS_FILE_H
#define SETTINGS_FILE_H

#include <Message.h>

// The settings files of the tool windows: flattened messages in the folder
// "Vorn" of the user settings directory (app/SettingsFolder.h names it).
status_t ReadSettings(const char* name, BMessage* settings);
// Replaces the file as a whole, so a failed write keeps the old settings.
status_t WriteSettings(const char* name, const BMessage& settings);

#endif
