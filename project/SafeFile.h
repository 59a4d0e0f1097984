#ifndef SAFE_FILE_H
#define SAFE_FILE_H

#include <SupportDefs.h>

#include <string>

// Writes bytes to path through a temporary file in the same folder: it is
// flushed, given the MIME type (when one is named) and the mode of the file it
// replaces, and then renamed over path. On failure path is as it was.
status_t WriteFileSafely(const char* path, const std::string& bytes,
                         const char* mimeType = nullptr);

// Reads a whole file into bytes.
status_t ReadWholeFile(const char* path, std::string* bytes);

#endif
