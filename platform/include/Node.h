#ifndef _NODE_H
#define _NODE_H
#include <KitHeaderBegin.h>

#include <Statable.h>
#include <StorageDefs.h>
#include <SupportDefs.h>
#include <fs_attr.h>

#include <sys/types.h>

class BDirectory;
class BEntry;
struct entry_ref;

// Identifies a node (file, folder, link) by device and inode.
struct node_ref {
	node_ref();
	node_ref(dev_t device, ino_t node);
	node_ref(const node_ref& ref);

	bool operator==(const node_ref& ref) const;
	bool operator!=(const node_ref& ref) const;
	bool operator<(const node_ref& ref) const;
	node_ref& operator=(const node_ref& ref);

	dev_t device;
	ino_t node;
};

// An open file system node with named, typed attributes. Attributes are kept
// as "user." extended attributes; where the file system has none, the
// attribute calls fail with B_UNSUPPORTED.
class BNode : public BStatable {
public:
	BNode();
	BNode(const entry_ref* ref);
	BNode(const BEntry* entry);
	BNode(const char* path);
	BNode(const BDirectory* dir, const char* path);
	BNode(const BNode& node);
	virtual ~BNode();

	status_t InitCheck() const;
	virtual status_t GetStat(struct stat* st) const;

	status_t SetTo(const entry_ref* ref);
	status_t SetTo(const BEntry* entry);
	status_t SetTo(const char* path);
	status_t SetTo(const BDirectory* dir, const char* path);
	void Unset();

	status_t Lock();
	status_t Unlock();
	status_t Sync();

	ssize_t WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
	                  size_t length);
	ssize_t ReadAttr(const char* name, type_code type, off_t offset, void* buffer,
	                 size_t length) const;
	status_t RemoveAttr(const char* name);
	status_t RenameAttr(const char* oldName, const char* newName);
	status_t GetAttrInfo(const char* name, struct attr_info* info) const;
	status_t GetNextAttrName(char* buffer);
	status_t RewindAttrs();

	int Dup();

	bool operator==(const BNode& node) const;
	bool operator!=(const BNode& node) const;
	BNode& operator=(const BNode& node);

protected:
	// Opens path with the given flags; used by subclasses.
	status_t _Open(const char* path, int flags, mode_t mode = 0);
	void _Close();
	// Closes the node and keeps status as its InitCheck().
	status_t _Fail(status_t status);
	int _Fd() const { return fFd; }
	const char* _Path() const { return fPath; }

private:
	friend class BResources;
	friend class BDirectory;
	friend class BNodeInfo;

	int fFd;
	char* fPath;
	status_t fStatus;
	int32 fAttrIndex;
	bool fLocked;
};

#include <KitHeaderEnd.h>
#endif
