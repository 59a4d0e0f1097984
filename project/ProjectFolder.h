#ifndef VORN_PROJECT_PROJECT_FOLDER_H
#define VORN_PROJECT_PROJECT_FOLDER_H

#include <Entry.h>
#include <String.h>
#include <SupportDefs.h>

#include <string>
#include <vector>

// What the folder operations on a project come to.
enum project_result {
	PROJECT_OK,
	PROJECT_BAD_NAME,      // empty, ".", ".." or holding a '/'
	PROJECT_FETCH_FAILED,  // the archive could not be written out
	PROJECT_UNPACK_FAILED, // unzip failed
	PROJECT_EXISTS,        // an entry of that name is in the way; nothing was replaced
	PROJECT_MOVE_FAILED,   // the unpacked folder could not take its name
	PROJECT_OPEN_FAILED,   // the new folder cannot be found
	PROJECT_FOLDER_FAILED, // a folder could not be made
	PROJECT_ZIP_FAILED     // zip failed
};

// Writes size bytes to a new file at path; false when it cannot be created
// or the write is short.
bool WriteArchive(const char* path, const void* data, size_t size);

// Writes a zip archive as name in folder, unpacks it there (replacing files
// of the same names) and removes it.
project_result UnfoldArchive(const char* folder, const char* name, const void* data, size_t size);

// Makes folder/name from a zip archive holding one folder "Skeleton": the
// archive is unpacked in a fresh temporary folder inside folder, and its
// "Skeleton" takes the name only when no entry of that name exists.
project_result CreateProjectFolder(const char* folder, const char* name, const void* data,
                                   size_t size, entry_ref* made);

// Makes the folder folder/name and writes into it the zip archive
// folder/name/name(.zip) of every file below project, with their folders.
project_result BackupProject(const char* project, const char* folder, const char* name);

// Copies a file into the project folder under its own name.
bool CopyIntoProject(const char* file, const char* project);

// The folder the project's makefile puts the built program in: its
// TARGET_DIR, else its OBJ_DIR, else the folder the engine names after the
// processor and compiler (or "obj.x86"), relative to the project unless
// absolute.
BString TargetFolder(const char* project);

// The regular files of a folder whose file type is an executable's.
std::vector<std::string> ExecutablesIn(const char* folder);

#endif
