/*
 * Opens file system nodes and reads and writes their typed attributes on top of extended
 * attributes. A successful SetTo passes through the one taking a BEntry, which picks the open
 * flags and calls _Open; attribute calls then need fStatus to be B_OK. They translate the name
 * with xattr_name, reach the node through an XattrTarget and add or strip the value header on the
 * way. The descriptor, the copy of its path and the lock flag belong together: _Close releases all
 * three and runs before each new opening.
 */
#include <Node.h>

#include <Directory.h>
#include <Entry.h>
#include <Path.h>
#include <TypeConstants.h>

#include "platform/storage/OpenNodes.h"
#include "platform/storage/StorageUtil.h"

#include <algorithm>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

// Attributes are "user." extended attributes. A value starts with a
// header of eight bytes, "VAT" 0x01 and the type code (little-endian),
// followed by the bytes; a value without the header (written by another
// program) reads as B_RAW_TYPE. The file type "BEOS:TYPE" is the plain
// string in "user.mime_type", as other desktop programs keep it.

namespace {

const char kHeaderMagic[4] = {'V', 'A', 'T', 1};
const size_t kHeaderSize = 8;
const char kTypeAttr[] = "BEOS:TYPE";
const char kTypeXattr[] = "user.mime_type";

bool is_type_attr(const char* name)
{
	return strcmp(name, kTypeAttr) == 0;
}

// Maps an attribute name to its extended attribute. The limit applies after the prefix is added:
// with XATTR_NAME_MAX at 255, "user." leaves 250 bytes for the name.
status_t xattr_name(const char* name, std::string& out)
{
	if (name == NULL || name[0] == '\0')
		return B_BAD_VALUE;
	if (is_type_attr(name)) {
		out = kTypeXattr;
		return B_OK;
	}
	out = std::string("user.") + name;
	if (out.size() > XATTR_NAME_MAX)
		return B_NAME_TOO_LONG;
	return B_OK;
}

// An attribute as callers see it: the header is already stripped from data and its type code
// decoded into type.
struct Value {
	type_code type = B_RAW_TYPE;
	std::vector<char> data;
};

} // namespace

// node_ref

node_ref::node_ref() : device(-1), node(-1) {}

node_ref::node_ref(dev_t dev, ino_t ino) : device(dev), node(ino) {}

node_ref::node_ref(const node_ref& ref) : device(ref.device), node(ref.node) {}

bool node_ref::operator==(const node_ref& ref) const
{
	return device == ref.device && node == ref.node;
}

bool node_ref::operator!=(const node_ref& ref) const
{
	return !(*this == ref);
}

// Orders by device first and by node number within a device, consistent with operator==, so a
// node_ref can be the key of a sorted map.
bool node_ref::operator<(const node_ref& ref) const
{
	return device != ref.device ? device < ref.device : node < ref.node;
}

node_ref& node_ref::operator=(const node_ref& ref)
{
	device = ref.device;
	node = ref.node;
	return *this;
}

// BNode

BNode::BNode() : fFd(-1), fPath(NULL), fStatus(B_NO_INIT), fAttrIndex(0), fLocked(false) {}

// Delegating to the default constructor gives the fields defined values first; SetTo reaches
// _Close, which would otherwise free a wild fPath.
BNode::BNode(const entry_ref* ref) : BNode()
{
	SetTo(ref);
}

BNode::BNode(const BEntry* entry) : BNode()
{
	SetTo(entry);
}

BNode::BNode(const char* path) : BNode()
{
	SetTo(path);
}

BNode::BNode(const BDirectory* dir, const char* path) : BNode()
{
	SetTo(dir, path);
}

BNode::BNode(const BNode& node) : BNode()
{
	*this = node;
}

BNode::~BNode()
{
	_Close();
}

status_t BNode::InitCheck() const
{
	return fStatus;
}

status_t BNode::GetStat(struct stat* st) const
{
	if (st == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (fstat(fFd, st) != 0)
		return kit::fs_status(errno);
	return B_OK;
}

// Replaces whatever was open. The path must not be this node's own fPath, because _Close frees
// that before open reads it. On failure the node stays closed with the error in fStatus.
status_t BNode::_Open(const char* path, int flags, mode_t mode)
{
	_Close();
	int fd = open(path, flags | O_CLOEXEC, mode);
	if (fd < 0)
		return fStatus = kit::fs_status(errno);
	fPath = strdup(path);
	if (fPath == NULL) {
		close(fd);
		return fStatus = B_NO_MEMORY;
	}
	fFd = fd;
	// The address of the field is registered, not the descriptor's number, so _Close must
	// unregister the same address before the field changes.
	kit::register_node(&fFd);
	fAttrIndex = 0;
	struct stat st;
	// Remembering the node's path is an extra: if fstat fails, the opening still succeeds.
	if (fstat(fd, &st) == 0)
		kit::remember_node(st.st_dev, st.st_ino, fPath);
	return fStatus = B_OK;
}

// Can be called repeatedly: a closed node has fFd at -1 and fPath at NULL, which free ignores. It
// leaves B_NO_INIT behind, so a caller with a more exact status sets it afterwards.
void BNode::_Close()
{
	if (fFd >= 0) {
		kit::unregister_node(&fFd);
		// A flock belongs to the open file description, which duplicates share. Closing this
		// descriptor alone would leave the lock held while a descriptor from Dup() or a copied
		// node is still open.
		if (fLocked)
			flock(fFd, LOCK_UN);
		close(fFd);
	}
	fFd = -1;
	fLocked = false;
	free(fPath);
	fPath = NULL;
	fStatus = B_NO_INIT;
}

// Sets the status after _Close, which would overwrite it with B_NO_INIT.
status_t BNode::_Fail(status_t status)
{
	_Close();
	return fStatus = status;
}

// Opens an existing node for reading its data and attributes; a node that
// cannot be read is opened for its attributes and stat only. Links are
// opened themselves unless traverse. Pipes and devices open without waiting
// for the other side; sockets cannot be opened but by their path.
static int open_node_flags(const char* path)
{
	struct stat st;
	// If lstat fails, plain flags are returned so that open itself fails and reports the reason.
	if (lstat(path, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
		return O_RDONLY;
	// O_PATH together with O_NOFOLLOW yields a descriptor of the link; O_NOFOLLOW alone would make
	// open fail on it.
	if (S_ISLNK(st.st_mode))
		return O_PATH | O_NOFOLLOW;
	if (S_ISSOCK(st.st_mode))
		return O_PATH;
	// Without O_NONBLOCK, opening a pipe for reading would wait for a writer; O_NOCTTY keeps a
	// terminal from becoming the controlling one.
	return O_RDONLY | O_NONBLOCK | O_NOCTTY;
}

// A node is the entry itself: a link is never traversed.
status_t BNode::SetTo(const entry_ref* ref)
{
	BEntry entry(ref, false);
	if (entry.InitCheck() != B_OK) {
		return _Fail(entry.InitCheck());
	}
	return SetTo(&entry);
}

// The other SetTo variants build a BEntry and end here. Whichever step fails, the previous node is
// closed and the status kept for InitCheck.
status_t BNode::SetTo(const BEntry* entry)
{
	if (entry == NULL) {
		return _Fail(B_BAD_VALUE);
	}
	BPath path;
	status_t status = entry->GetPath(&path);
	if (status != B_OK) {
		return _Fail(status);
	}
	int flags = open_node_flags(path.Path());
	status = _Open(path.Path(), flags);
	// O_PATH needs no read permission on the file itself. Such a descriptor still serves fstat,
	// while XattrTarget sends attribute calls by path.
	if (status == B_PERMISSION_DENIED)
		status = _Open(path.Path(), O_PATH);
	return status;
}

status_t BNode::SetTo(const char* path)
{
	BEntry entry(path, false);
	if (entry.InitCheck() != B_OK) {
		return _Fail(entry.InitCheck());
	}
	return SetTo(&entry);
}

status_t BNode::SetTo(const BDirectory* dir, const char* path)
{
	BEntry entry(dir, path, false);
	if (entry.InitCheck() != B_OK) {
		return _Fail(entry.InitCheck());
	}
	return SetTo(&entry);
}

void BNode::Unset()
{
	_Close();
}

// Takes an exclusive lock without waiting. B_BUSY means either that this object already holds the
// lock or that another open file description does.
status_t BNode::Lock()
{
	if (fStatus != B_OK)
		return fStatus;
	if (fLocked)
		return B_BUSY;
	if (flock(fFd, LOCK_EX | LOCK_NB) != 0)
		return errno == EWOULDBLOCK ? B_BUSY : kit::fs_status(errno);
	fLocked = true;
	return B_OK;
}

status_t BNode::Unlock()
{
	if (fStatus != B_OK)
		return fStatus;
	if (!fLocked)
		return B_BAD_VALUE;
	flock(fFd, LOCK_UN);
	fLocked = false;
	return B_OK;
}

status_t BNode::Sync()
{
	if (fStatus != B_OK)
		return fStatus;
	// EINVAL comes from nodes that have nothing to sync, such as pipes, and EBADF from O_PATH
	// descriptors; both count as success.
	if (fsync(fFd) != 0 && errno != EINVAL && errno != EBADF)
		return kit::fs_status(errno);
	return B_OK;
}

// The extended attribute calls on this node: through the descriptor, or by
// path for a node opened for its stat only.
namespace {

// Borrows the descriptor and path for the length of a call and owns neither. The descriptor's own
// flags decide the route, since the f*xattr calls refuse an O_PATH descriptor. The calls by path
// are the l variants, so a link's own attributes are meant, not its target's.
struct XattrTarget {
	int fd;
	const char* path;
	bool byPath;

	XattrTarget(int f, const char* p) : fd(f), path(p)
	{
		int flags = fcntl(fd, F_GETFL);
		byPath = flags >= 0 && (flags & O_PATH) != 0;
	}
	ssize_t Get(const char* name, void* value, size_t size) const
	{
		return byPath ? lgetxattr(path, name, value, size) : fgetxattr(fd, name, value, size);
	}
	int Set(const char* name, const void* value, size_t size) const
	{
		return byPath ? lsetxattr(path, name, value, size, 0) : fsetxattr(fd, name, value, size, 0);
	}
	int Remove(const char* name) const
	{
		return byPath ? lremovexattr(path, name) : fremovexattr(fd, name);
	}
	ssize_t List(char* list, size_t size) const
	{
		return byPath ? llistxattr(path, list, size) : flistxattr(fd, list, size);
	}
};

// Asks for the size, then reads that much. ERANGE means the value grew in between, so the pair is
// repeated up to four times before B_BUSY; a value that shrank is cut to what was read.
status_t read_raw(const XattrTarget& target, const std::string& name, std::vector<char>& out)
{
	for (int attempt = 0; attempt < 4; attempt++) {
		ssize_t size = target.Get(name.c_str(), NULL, 0);
		if (size < 0)
			return kit::fs_status(errno);
		out.resize(size);
		ssize_t got = target.Get(name.c_str(), out.data(), out.size());
		if (got >= 0) {
			out.resize(got);
			return B_OK;
		}
		if (errno != ERANGE)
			return kit::fs_status(errno);
	}
	return B_BUSY;
}

// Reads a whole value and splits it into type and data. A value too short for the header, or with
// other leading bytes, is passed on whole as B_RAW_TYPE.
status_t read_value(const XattrTarget& target, const char* name, Value& value)
{
	std::string xname;
	status_t status = xattr_name(name, xname);
	if (status != B_OK)
		return status;
	std::vector<char> raw;
	status = read_raw(target, xname, raw);
	if (status != B_OK)
		return status;
	if (is_type_attr(name)) {
		value.type = B_MIME_STRING_TYPE;
		value.data.assign(raw.begin(), raw.end());
		// Ends the type in exactly one NUL however it was stored: "text/plain" gives 11 bytes with
		// or without a stored terminator.
		while (!value.data.empty() && value.data.back() == '\0')
			value.data.pop_back();
		value.data.push_back('\0');
	} else if (raw.size() >= kHeaderSize && memcmp(raw.data(), kHeaderMagic, 4) == 0) {
		// The bytes are read as unsigned, or one of 0x80 and above would be sign-extended and
		// spoil the type code. Bytes 04 03 02 01 give 0x01020304.
		const unsigned char* b = reinterpret_cast<const unsigned char*>(raw.data());
		value.type =
		    (type_code)b[4] | (type_code)b[5] << 8 | (type_code)b[6] << 16 | (type_code)b[7] << 24;
		value.data.assign(raw.begin() + kHeaderSize, raw.end());
	} else {
		value.type = B_RAW_TYPE;
		value.data = raw;
	}
	return B_OK;
}

} // namespace

// Rebuilds the stored value and writes it back as a whole, because an extended attribute cannot be
// changed in part. At offset 0 the old value is replaced, even by a shorter one; at a higher
// offset the old bytes around the written range are kept.
ssize_t BNode::WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
                         size_t length)
{
	if (fStatus != B_OK)
		return fStatus;
	if (buffer == NULL && length > 0)
		return B_BAD_VALUE;
	// Bounding the offset here keeps an absurd one from sizing the buffer below.
	if (offset < 0 || offset > (off_t)XATTR_SIZE_MAX)
		return B_BAD_VALUE;
	std::string xname;
	status_t status = xattr_name(name, xname);
	if (status != B_OK)
		return status;
	XattrTarget target(fFd, fPath);
	std::vector<char> raw;
	if (is_type_attr(name)) {
		if (offset != 0)
			return B_BAD_VALUE;
		const char* text = static_cast<const char*>(buffer);
		// Stops at the first NUL, so the file type is stored without its terminator; read_value
		// adds it again.
		size_t size = strnlen(text, length);
		raw.assign(text, text + size);
	} else {
		std::vector<char> data;
		if (offset > 0) {
			Value old;
			if (read_value(target, name, old) == B_OK)
				data = old.data;
		}
		// Old data of 10 bytes with 4 written at offset 8 grows to 12. At offset 20 it grows to
		// 24, with zeros in bytes 10 to 19.
		if (data.size() < (size_t)offset + length)
			data.resize((size_t)offset + length);
		if (length > 0)
			memcpy(data.data() + offset, buffer, length);
		raw.resize(kHeaderSize);
		memcpy(raw.data(), kHeaderMagic, 4);
		for (int i = 0; i < 4; i++)
			raw[4 + i] = (char)((type >> (8 * i)) & 0xff);
		raw.insert(raw.end(), data.begin(), data.end());
	}
	// The header counts too: with XATTR_SIZE_MAX at 65536, at most 65528 bytes of data fit.
	if (raw.size() > XATTR_SIZE_MAX)
		return B_FILE_TOO_LARGE;
	if (target.Set(xname.c_str(), raw.data(), raw.size()) != 0) {
		// Linux allows "user." attributes on regular files and directories only, so a link or
		// socket answers EPERM whatever its permissions are.
		if (errno == EPERM && target.byPath)
			return B_UNSUPPORTED;
		return kit::fs_status(errno);
	}
	// Reports the caller's length; the header and the kept old bytes are not counted.
	return (ssize_t)length;
}

// Returns the number of bytes copied, which is less than length near the end of the value and 0
// from its end on. The type argument takes no part; GetAttrInfo tells the stored type.
ssize_t BNode::ReadAttr(const char* name, type_code type, off_t offset, void* buffer,
                        size_t length) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (buffer == NULL && length > 0)
		return B_BAD_VALUE;
	if (offset < 0)
		return B_BAD_VALUE;
	Value value;
	status_t status = read_value(XattrTarget(fFd, fPath), name, value);
	if (status != B_OK)
		return status;
	if ((size_t)offset >= value.data.size())
		return 0;
	size_t count = std::min(length, value.data.size() - (size_t)offset);
	memcpy(buffer, value.data.data() + offset, count);
	return (ssize_t)count;
}

status_t BNode::RemoveAttr(const char* name)
{
	if (fStatus != B_OK)
		return fStatus;
	std::string xname;
	status_t status = xattr_name(name, xname);
	if (status != B_OK)
		return status;
	if (XattrTarget(fFd, fPath).Remove(xname.c_str()) != 0)
		return kit::fs_status(errno);
	return B_OK;
}

// Copies the raw value, header included, so the type code survives, and replaces an existing
// newName. Writing before removing means that a failed write leaves the old attribute in place.
status_t BNode::RenameAttr(const char* oldName, const char* newName)
{
	if (fStatus != B_OK)
		return fStatus;
	std::string from, to;
	status_t status = xattr_name(oldName, from);
	if (status == B_OK)
		status = xattr_name(newName, to);
	if (status != B_OK)
		return status;
	// The file type is stored without a header and other attributes with one, so raw bytes cannot
	// move between the two forms.
	if (is_type_attr(oldName) != is_type_attr(newName))
		return B_BAD_VALUE;
	XattrTarget target(fFd, fPath);
	std::vector<char> raw;
	status = read_raw(target, from, raw);
	if (status != B_OK)
		return status;
	if (target.Set(to.c_str(), raw.data(), raw.size()) != 0)
		return kit::fs_status(errno);
	// With equal names the write put the value back under the same name, and removing it would
	// lose it.
	if (from != to && target.Remove(from.c_str()) != 0)
		return kit::fs_status(errno);
	return B_OK;
}

// The size is that of the data alone, without the header; for the file type it includes the NUL
// that read_value adds.
status_t BNode::GetAttrInfo(const char* name, struct attr_info* info) const
{
	if (info == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	Value value;
	status_t status = read_value(XattrTarget(fFd, fPath), name, value);
	if (status != B_OK)
		return status;
	info->type = value.type;
	info->size = (off_t)value.data.size();
	return B_OK;
}

// Lists the attributes anew on each call and uses fAttrIndex to find where to go on, so no list is
// kept between calls. The buffer must hold B_ATTR_NAME_LENGTH bytes. B_ENTRY_NOT_FOUND marks the
// end.
status_t BNode::GetNextAttrName(char* buffer)
{
	if (buffer == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	XattrTarget target(fFd, fPath);
	std::vector<char> list;
	for (int attempt = 0; attempt < 4; attempt++) {
		ssize_t size = target.List(NULL, 0);
		// A file system without extended attributes looks like a node that has none.
		if (size < 0)
			return errno == ENOTSUP ? B_ENTRY_NOT_FOUND : kit::fs_status(errno);
		list.resize(size);
		size = target.List(list.data(), list.size());
		if (size >= 0) {
			list.resize(size);
			break;
		}
		if (errno != ERANGE)
			return kit::fs_status(errno);
	}
	int32 index = 0;
	// The list is a run of names, each ended by a NUL: "user.a" takes 7 bytes, so the next name
	// starts at 7. strnlen keeps the scan within the list.
	for (size_t i = 0; i < list.size(); i += strnlen(&list[i], list.size() - i) + 1) {
		std::string name(&list[i], strnlen(&list[i], list.size() - i));
		// Names of other namespaces, such as "security.", are passed over and not counted.
		if (name.compare(0, 5, "user.") != 0)
			continue;
		if (index++ < fAttrIndex)
			continue;
		std::string shown = name == kTypeXattr ? std::string(kTypeAttr) : name.substr(5);
		if (kit::copy_out(shown, buffer, B_ATTR_NAME_LENGTH) != B_OK)
			continue;
		fAttrIndex++;
		return B_OK;
	}
	return B_ENTRY_NOT_FOUND;
}

status_t BNode::RewindAttrs()
{
	if (fStatus != B_OK)
		return fStatus;
	fAttrIndex = 0;
	return B_OK;
}

// The caller owns the returned descriptor and must close it. It shares the open file description
// with this node, and with it the file position and any lock.
int BNode::Dup()
{
	if (fStatus != B_OK)
		return -1;
	return fcntl(fFd, F_DUPFD_CLOEXEC, 0);
}

// Two nodes that are not open compare equal whatever their statuses; an open one never equals one
// that is not.
bool BNode::operator==(const BNode& node) const
{
	if (fStatus != B_OK || node.fStatus != B_OK)
		return fStatus != B_OK && node.fStatus != B_OK;
	node_ref a, b;
	return GetNodeRef(&a) == B_OK && node.GetNodeRef(&b) == B_OK && a == b;
}

bool BNode::operator!=(const BNode& node) const
{
	return !(*this == node);
}

// Duplicates the descriptor instead of opening the path again, so the copy stays on the same node
// even after a rename. The lock flag is not copied: only the object that took the lock gives it
// up. A node that is not open passes on its status.
BNode& BNode::operator=(const BNode& node)
{
	// Closing first would destroy the very descriptor that is to be duplicated.
	if (this == &node)
		return *this;
	_Close();
	if (node.fStatus != B_OK) {
		fStatus = node.fStatus;
		return *this;
	}
	int fd = fcntl(node.fFd, F_DUPFD_CLOEXEC, 0);
	if (fd < 0) {
		fStatus = kit::fs_status(errno);
		return *this;
	}
	fPath = strdup(node.fPath);
	fFd = fd;
	kit::register_node(&fFd);
	fStatus = B_OK;
	return *this;
}
