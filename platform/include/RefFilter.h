#ifndef _REF_FILTER_H
#define _REF_FILTER_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

#include <sys/stat.h>

class BNode;
struct entry_ref;

// Decides which entries a file panel lists.
class BRefFilter {
public:
	virtual ~BRefFilter() {}
	virtual bool Filter(const entry_ref* ref, BNode* node, struct stat* st,
	                    const char* mimeType) = 0;
};

#include <KitHeaderEnd.h>
#endif
