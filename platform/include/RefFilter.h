#ifndef _REF_FILTER_H
#define _REF_FILTER_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

#include <sys/stat.h>

class BNode;
struct entry_ref;

// The status of an entry as file panels hand it to their filters: the
// system's own, with the creation time beside it.
struct stat_beos : public stat {
	time_t st_crtime;
};

// Decides which entries a file panel lists. The panel asks the first form;
// a filter overrides either (programs were written for both), and one that
// overrides neither lists everything.
class BRefFilter {
public:
	virtual ~BRefFilter() {}
	virtual bool Filter(const entry_ref* ref, BNode* node, struct stat_beos* st,
	                    const char* mimeType)
	{
		return Filter(ref, node, static_cast<struct stat*>(st), mimeType);
	}
	virtual bool Filter(const entry_ref* ref, BNode* node, struct stat* st, const char* mimeType)
	{
		(void)ref;
		(void)node;
		(void)st;
		(void)mimeType;
		return true;
	}
};

#include <KitHeaderEnd.h>
#endif
