#ifndef _MIME_H
#define _MIME_H
#include <KitHeaderBegin.h>

#include <StorageDefs.h>
#include <SupportDefs.h>

enum icon_size { B_LARGE_ICON = 32, B_MINI_ICON = 16 };

enum app_verb { B_OPEN = 0 };

// Attribute that holds a node's MIME type.
#define B_MIME_TYPE_ATTR "BEOS:TYPE"
// Type of a folder and of an executable.
#define B_DIRECTORY_MIME_TYPE "application/x-vnd.Be-directory"
#define B_APP_MIME_TYPE "application/x-vnd.Be-elfexecutable"
#define B_FILE_MIME_TYPE "application/octet-stream"

#include <MimeType.h>

#include <KitHeaderEnd.h>
#endif

// Programs of the platform's era use the whole kit after this header alone.
#ifndef _KIT_OUTER_LEVEL
#include <Be.h>
#endif
