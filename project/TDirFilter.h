#ifndef T_DIR_FILTER_H
#define T_DIR_FILTER_H

#include <RefFilter.h>

// The icon panel's filter: folders, volumes and SVG files.
class TDirFilter : public BRefFilter {
public:
	virtual bool Filter(const entry_ref* ref, BNode* node, struct stat* st, const char* mimeType);
};

#endif
