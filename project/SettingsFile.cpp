/*
 * Stores a BMessage as a flattened file and reads it back; both directions get the path from
 * SettingsPath, and writing goes through WriteFileSafely.
 */
#include "project/SettingsFile.h"

#include "app/SettingsFolder.h"
#include "project/SafeFile.h"

#include <Directory.h>
#include <File.h>
#include <Path.h>

status_t ReadSettings(const char* name, BMessage* settings)
{
	BPath path;
	status_t status = SettingsPath(name, &path);
	if (status != B_OK)
		return status;
	BFile file(path.Path(), B_READ_ONLY);
	status = file.InitCheck();
	if (status != B_OK)
		return status;
	return settings->Unflatten(&file);
}

status_t WriteSettings(const char* name, const BMessage& settings)
{
	BPath folder;
	BPath path;
	status_t status = SettingsPath(NULL, &folder);
	if (status == B_OK)
		status = create_directory(folder.Path(), 0755);
	if (status == B_OK)
		status = SettingsPath(name, &path);
	if (status != B_OK)
		return status;
	// Flatten fills a buffer it is given, so the string gets its full size first.
	std::string bytes(settings.FlattenedSize(), '\0');
	status = settings.Flatten(bytes.data(), bytes.size());
	if (status != B_OK)
		return status;
	return WriteFileSafely(path.Path(), bytes);
}
