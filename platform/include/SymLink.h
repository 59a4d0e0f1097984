#ifndef _SYM_LINK_H
#define _SYM_LINK_H
#include <KitHeaderBegin.h>

#include <Node.h>
#include <StorageDefs.h>

class BDirectory;
class BPath;

// A symbolic link, read as the link itself (never its target).
class BSymLink : public BNode {
public:
	BSymLink();
	BSymLink(const BSymLink& link);
	BSymLink(const entry_ref* ref);
	BSymLink(const BEntry* entry);
	BSymLink(const char* path);
	BSymLink(const BDirectory* dir, const char* path);
	virtual ~BSymLink();

	// The link's contents, NUL-terminated when they fit; answers their
	// length, or B_BAD_VALUE when the node is no link.
	ssize_t ReadLink(char* buffer, size_t size);
	// The path the link names, taken against the folder the link is in
	// (dirPath or dir) when it is relative; answers the path's length.
	ssize_t MakeLinkedPath(const char* dirPath, BPath* path);
	ssize_t MakeLinkedPath(const BDirectory* dir, BPath* path);
	bool IsAbsolute();

	BSymLink& operator=(const BSymLink& link);
};

#include <KitHeaderEnd.h>
#endif
