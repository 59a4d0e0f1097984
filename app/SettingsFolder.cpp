/*
 * Builds the path step by step, skipping the remaining steps after a failure and returning that
 * failure's status.
 */
#include "app/SettingsFolder.h"

#include <FindDirectory.h>

status_t SettingsPath(const char* leaf, BPath* path)
{
	status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, path);
	if (status == B_OK)
		status = path->Append("Vorn");
	if (status == B_OK && leaf != NULL)
		status = path->Append(leaf);
	return status;
}
