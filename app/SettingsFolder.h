#ifndef VORN_APP_SETTINGS_FOLDER_H
#define VORN_APP_SETTINGS_FOLDER_H

#include <Path.h>
#include <SupportDefs.h>

// The folder "Vorn" in the user's settings directory, or an entry in it
// (leaf null for the folder itself). Nothing is created.
status_t SettingsPath(const char* leaf, BPath* path);

#endif
