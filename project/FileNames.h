#ifndef FILE_NAMES_H
#define FILE_NAMES_H

// Whether name can stand for one entry in a folder: not empty, not "." or
// "..", and without a "/" that would lead elsewhere.
bool IsPlainFileName(const char* name);

#endif
