#include "project/SettingsFile.h"

#include "project/SafeFile.h"

#include <Directory.h>
#include <File.h>
#include <FindDirectory.h>

status_t SettingsPath(const char* name, BPath* path, bool createFolder)
{
	status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, path, createFolder);
	if (status == B_OK)
		status = path->Append("Vorn");
	if (status == B_OK && createFolder)
		status = create_directory(path->Path(), 0755);
	if (status == B_OK)
		status = path->Append(name);
	return status;
}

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
	BPath path;
	status_t status = SettingsPath(name, &path, true);
	if (status != B_OK)
		return status;
	std::string bytes(settings.FlattenedSize(), '\0');
	status = settings.Flatten(bytes.data(), bytes.size());
	if (status != B_OK)
		return status;
	return WriteFileSafely(path.Path(), bytes);
}
