/*
 * Derives the simple questions about a file system object from GetStat(). Each call stats the
 * object again, so two calls in a row can see different states. The getters reject a NULL result
 * pointer before the stat and leave the result untouched when it fails, while the Is...() tests
 * turn a failure into false.
 */
#include <Statable.h>

#include <Node.h>
#include <Volume.h>

BStatable::~BStatable() {}

// Stats the object and stores one field of the result.
template <typename T, typename Field>
static status_t get_field(const BStatable* object, T* out, Field field)
{
	// Tested first, so a NULL pointer gives B_BAD_VALUE even for an object that can't be stat'ed.
	if (out == NULL)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = object->GetStat(&st);
	if (status == B_OK)
		*out = field(st);
	return status;
}

bool BStatable::IsFile() const
{
	struct stat st;
	// The order matters: st is filled only when GetStat() succeeds. False can therefore also mean
	// that the stat failed.
	return GetStat(&st) == B_OK && S_ISREG(st.st_mode);
}

bool BStatable::IsDirectory() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISDIR(st.st_mode);
}

bool BStatable::IsSymLink() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISLNK(st.st_mode);
}

status_t BStatable::GetNodeRef(node_ref* ref) const
{
	if (ref == NULL)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK) {
		// Both halves are needed, as inode numbers are unique only within one device.
		ref->device = st.st_dev;
		ref->node = st.st_ino;
	}
	return status;
}

status_t BStatable::GetOwner(uid_t* owner) const
{
	return get_field(this, owner, [](const struct stat& st) { return st.st_uid; });
}

status_t BStatable::GetGroup(gid_t* group) const
{
	return get_field(this, group, [](const struct stat& st) { return st.st_gid; });
}

status_t BStatable::GetPermissions(mode_t* perms) const
{
	// The mask drops the file type and keeps the set-id and sticky bits: 0100644 becomes 0644.
	return get_field(this, perms, [](const struct stat& st) { return st.st_mode & 07777; });
}

status_t BStatable::GetSize(off_t* size) const
{
	return get_field(this, size, [](const struct stat& st) { return st.st_size; });
}

status_t BStatable::GetModificationTime(time_t* mtime) const
{
	return get_field(this, mtime, [](const struct stat& st) { return st.st_mtime; });
}

status_t BStatable::GetCreationTime(time_t* ctime) const
{
	return get_field(this, ctime, [](const struct stat& st) { return st.st_ctime; });
}

status_t BStatable::GetAccessTime(time_t* atime) const
{
	return get_field(this, atime, [](const struct stat& st) { return st.st_atime; });
}

status_t BStatable::GetVolume(BVolume* volume) const
{
	if (volume == NULL)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status != B_OK)
		return status;
	// From here the status is that of the volume, so the call can fail although the stat
	// succeeded.
	return volume->SetTo(st.st_dev);
}
