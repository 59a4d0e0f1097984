/*
 * Accepts an entry when its MIME type equals one of four listed names, SVG under two spellings; an
 * entry without a type is hidden.
 */
#include "project/TDirFilter.h"

#include <string.h>

bool TDirFilter::Filter(const entry_ref* ref, BNode* node, struct stat* st, const char* mimeType)
{
	static const char* const kShown[] = {"application/x-vnd.Be-directory",
	                                     "application/x-vnd.Be-volume", "image/svg+xml",
	                                     "image/xml+svg"};
	if (mimeType == NULL)
		return false;
	for (const char* type : kShown) {
		if (strcmp(mimeType, type) == 0)
			return true;
	}
	return false;
}
