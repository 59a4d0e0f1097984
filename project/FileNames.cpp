/*
 * Compares the string alone, without asking the disk; NULL gives false.
 */
#include "project/FileNames.h"

#include <string.h>

bool IsPlainFileName(const char* name)
{
	return name != NULL && name[0] != '\0' && strchr(name, '/') == NULL && strcmp(name, ".") != 0 &&
	       strcmp(name, "..") != 0;
}
