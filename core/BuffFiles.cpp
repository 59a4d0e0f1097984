#include "core/Buff.h"

#include "core/CList.h"
#include "core/DocAlerts.h"
#include "core/UndoOp.h"
#include "core/ntree.h"

#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Node.h>
#include <Path.h>
#include <fs_attr.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

std::atomic<int32> sTemporaries(0);

// Files are read in pieces that hold this many whole leaves.
const long kLeavesPerChunk = 1024;

// Copies every extended attribute of one file to another byte for byte, so
// that other programs' attributes stay as they were. The system's own
// namespaces may refuse a copy; those the kernel sets again itself.
bool CopyAttributes(const char* from, const char* to)
{
	ssize_t size = llistxattr(from, NULL, 0);
	if (size < 0)
		return errno == ENOTSUP;
	std::vector<char> names(size + 1);
	size = llistxattr(from, names.data(), size);
	if (size < 0)
		return false;
	for (ssize_t at = 0; at < size; at += strlen(names.data() + at) + 1) {
		const char* name = names.data() + at;
		std::vector<char> value;
		ssize_t length;
		do {
			length = lgetxattr(from, name, NULL, 0);
			if (length < 0)
				return false;
			value.resize(length + 1);
			length = lgetxattr(from, name, value.data(), value.size());
		} while (length < 0 && errno == ERANGE);
		if (length < 0)
			return false;
		if (lsetxattr(to, name, value.data(), length, 0) != 0 &&
		    (strncmp(name, "user.", 5) == 0 || (errno != EPERM && errno != ENOTSUP)))
			return false;
	}
	return true;
}

// The owner and group of the old file, where this user may give them; the
// group alone when only that is allowed. Before the mode: a change of owner
// clears the set-id bits.
void CopyOwner(const char* to, const struct stat& old)
{
	if (chown(to, old.st_uid, old.st_gid) != 0)
		chown(to, (uid_t)-1, old.st_gid);
}

// Writes what a rename did to the folder to the disk.
void SyncFolder(const char* folder)
{
	int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd >= 0) {
		fsync(fd);
		close(fd);
	}
}

// Removes the temporaries that saves of processes that have ended left in a
// folder: ".NAME.PID-N.save", owned by this user.
void RemoveStaleTemporaries(const char* folder)
{
	DIR* dir = opendir(folder);
	if (dir == NULL)
		return;
	pid_t self = getpid();
	while (dirent* item = readdir(dir)) {
		const char* name = item->d_name;
		size_t length = strlen(name);
		const char kEnd[] = ".save";
		if (name[0] != '.' || length < 12 || strcmp(name + length - 5, kEnd) != 0)
			continue;
		// Back from the end: digits, '-', digits, '.'.
		const char* p = name + length - 5;
		const char* digits = p;
		while (p > name && p[-1] >= '0' && p[-1] <= '9')
			p--;
		if (p == digits || p <= name + 1 || p[-1] != '-')
			continue;
		const char* pidEnd = --p;
		while (p > name && p[-1] >= '0' && p[-1] <= '9')
			p--;
		if (p == pidEnd || p <= name + 1 || p[-1] != '.')
			continue;
		long pid = strtol(p, NULL, 10);
		if (pid <= 0 || pid == self || kill(pid, 0) == 0 || errno != ESRCH)
			continue;
		std::string path = std::string(folder) + "/" + name;
		struct stat st;
		if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
			unlink(path.c_str());
	}
	closedir(dir);
}

// Bytes this process can still hold: the memory the system has available,
// within the process's limits, and what positions of 32 bits can address.
off_t TextCapacity()
{
	off_t capacity = INT32_MAX - 2;
	long long available = -1;
	if (FILE* info = fopen("/proc/meminfo", "re")) {
		char line[128];
		while (fgets(line, sizeof(line), info) != NULL) {
			long long kib;
			if (sscanf(line, "MemAvailable: %lld kB", &kib) == 1) {
				available = kib * 1024;
				break;
			}
		}
		fclose(info);
	}
	if (available < 0)
		available = (long long)sysconf(_SC_AVPHYS_PAGES) * sysconf(_SC_PAGESIZE);
	for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
		struct rlimit limit;
		if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
		    (long long)limit.rlim_cur < available)
			available = limit.rlim_cur;
	}
	return available >= 0 && available < capacity ? available : capacity;
}

// Copies the whole content of one open file into another, from the start.
bool CopyContent(BFile& from, BFile& to)
{
	std::vector<char> bytes(1 << 16);
	if (from.Seek(0, SEEK_SET) != 0 || to.SetSize(0) != B_OK || to.Seek(0, SEEK_SET) != 0)
		return false;
	for (;;) {
		ssize_t n = from.Read(bytes.data(), bytes.size());
		if (n < 0)
			return false;
		if (n == 0)
			return to.Sync() == B_OK;
		if (to.Write(bytes.data(), n) != n)
			return false;
	}
}

} // namespace

bool Buff::GetFromEnt(entry_ref* ref)
{
	// Only regular files: opening a FIFO waits for a writer, and a device
	// may never end.
	struct stat st;
	BEntry resolved(ref, true);
	if (resolved.GetStat(&st) != B_OK || !S_ISREG(st.st_mode))
		return false;
	BFile file(ref, B_READ_ONLY);
	if (!file.IsReadable() || file.GetStat(&st) != B_OK || !S_ISREG(st.st_mode))
		return false;
	if (st.st_size > TextCapacity()) {
		FError("The file is too large to open");
		return false;
	}
	file.Seek(0, SEEK_SET);
	if (!GetFile(&file))
		return false;
	if (ref != &entry)
		entry = *ref;
	Remember(entry, st);
	return true;
}

// A read error leaves the text as it was before and the document without a
// file: what was read is not the whole file and must not be saved over it.
bool Buff::GetFile(BFile* file)
{
	Capture();
	recording = 0;
	CheckBuff();
	MoveTo(LOAD_CURSOR, -1);
	bool read;
	if (Size() == 2)
		read = ReadIntoEmpty(file);
	else {
		read = scratch != NULL;
		while (read) {
			ssize_t n = file->Read(scratch, scratchSize);
			if (n <= 0) {
				read = n == 0;
				break;
			}
			AddChar(LOAD_CURSOR, scratch, n, 0);
		}
		if (!read && Pos(LOAD_CURSOR) > 1)
			Remove(1, Pos(LOAD_CURSOR));
	}
	FreeBuff();
	if (!read) {
		MoveTo(LOAD_CURSOR, -1);
		recording = 1;
		entry = entry_ref();
		fDisk.known = false;
		FError("An error occured reading the file");
		return false;
	}
	// The load cursor is fragile: it may only stay on the final newline.
	if (Pos(LOAD_CURSOR) != Size() - 1)
		MoveTo(LOAD_CURSOR, -1);
	Change(0);
	recording = 1;
	undoIndex = 0;
	for (int i = 0; i < undo->CountItems(); i++)
		delete static_cast<UndoOp*>(undo->ItemV(i));
	undo->Reset();
	fSavedSinceLoad = false;
	changes = 0;
	Balance(&root, 0);
	// The carets go to the start; the selection marks stay.
	for (long slot = DEFAULT_CURSOR; slot < FIRST_TRACKING_SLOT; slot += 4) {
		if (cursors[slot] != NULL)
			MoveTo(slot, 1);
	}
	TX(LINES_CHANGED_NOTICE, 0, -1);
	return true;
}

// Reads a file into an empty document by filling leaves and joining them,
// which ends as inserting the text at the load cursor would: every cursor,
// the load cursor among them, after the text.
bool Buff::ReadIntoEmpty(BFile* file)
{
	const long leafSize = LeafSplitSize();
	const long chunkSize = leafSize * kLeavesPerChunk;
	std::vector<ndata*> leaves;
	ndata* leaf = NULL;
	auto append = [&](const char* bytes, long n) {
		while (n > 0) {
			if (leaf == NULL || leaf->length == leafSize) {
				leaf = GetND();
				leaf->SizeTo(leafSize);
				leaves.push_back(leaf);
			}
			long room = leafSize - leaf->length;
			long take = n < room ? n : room;
			memcpy(leaf->text + leaf->length, bytes, take);
			leaf->length += take;
			leaf->MarkLines(leaf->length - take, leaf->length);
			bytes += take;
			n -= take;
		}
	};
	append("\n", 1);
	// Whole leaves point into the buffers read, which the document keeps;
	// the rest is copied into leaves of their own.
	std::vector<char*> buffers;
	long total = 0;
	bool failed = false;
	for (bool more = true; more;) {
		char* chunk = static_cast<char*>(malloc(chunkSize));
		failed = chunk == NULL;
		long n = 0;
		while (!failed && n < chunkSize) {
			ssize_t got = file->Read(chunk + n, chunkSize - n);
			if (got <= 0) {
				failed = got < 0;
				break;
			}
			n += got;
		}
		if (failed) {
			free(chunk);
			for (ndata* piece : leaves)
				FreeNodes(piece);
			for (char* buffer : buffers)
				free(buffer);
			return false;
		}
		more = n == chunkSize;
		total += n;
		long used = 0;
		if (leaf->length < leafSize) {
			used = leafSize - leaf->length < n ? leafSize - leaf->length : n;
			append(chunk, used);
		}
		bool sliced = false;
		for (; n - used >= leafSize; used += leafSize) {
			leaf = GetND();
			if (leaf->owns)
				free(leaf->text);
			leaf->text = chunk + used;
			leaf->capacity = leafSize;
			leaf->owns = 0;
			leaf->length = leafSize;
			leaf->MarkLines(0, leafSize);
			leaves.push_back(leaf);
			sliced = true;
		}
		append(chunk + used, n - used);
		if (sliced)
			buffers.push_back(chunk);
		else
			free(chunk);
	}
	if (total == 0) {
		FreeNodes(leaves[0]);
		return true;
	}
	append("\n", 1);

	std::vector<nplace*> kept;
	for (nplace* cursor : cursors) {
		if (cursor != NULL) {
			cursor->Detach();
			kept.push_back(cursor);
		}
	}
	FreeNodes(root);
	// No leaf points into the buffers of an earlier load any more.
	for (char* buffer : fLoadBuffers)
		free(buffer);
	fLoadBuffers = buffers;
	root = new ntree(NULL);
	root->left = JoinLeaves(leaves.data(), leaves.size());
	if (!root->left->branch) {
		DoDad(root, root->left);
	} else {
		// The joined top becomes the root itself.
		ntree* top = static_cast<ntree*>(root->left);
		root->left = top->left;
		root->right = top->right;
		DoDad(root, root->left);
		DoDad(root, root->right);
		top->left = top->right = NULL;
		DropNode(top);
	}
	root->Resize();
	for (nplace* cursor : kept)
		root->Attach(cursor, Size() - 1);
	if (cursors[LOAD_CURSOR] == NULL)
		MoveTo(LOAD_CURSOR, Size() - 1);
	changes++;
	Change(1);
	return true;
}

// Writes the text into an open file; false (after the alert) when a write
// comes up short.
bool Buff::PutFile(BFile* file)
{
	CheckBuff();
	bool written = scratch != NULL && file->SetSize(0) == B_OK;
	for (long b = 1; written && b < Size() - 1;) {
		long n = Size() - 1 - b;
		if (n > scratchSize)
			n = scratchSize;
		n = Fetch(scratch, n, b);
		if (file->Write(scratch, n) != n)
			written = false;
		b += n;
	}
	FreeBuff();
	if (written && file->Sync() != B_OK)
		written = false;
	if (!written)
		FError("An error occured writing to the file");
	return written;
}

// Writes a temporary file next to the document's file and renames it over
// the old one, which stays intact until the new text is safe on disk. A file
// with other names (hard links) is written in place instead, after a copy of
// its old text is safe in a temporary file.
void Buff::PutToEnt()
{
	BEntry resolved(&entry, true);
	BPath path;
	struct stat old;
	if (resolved.GetPath(&path) != B_OK || stat(path.Path(), &old) != 0 || !S_ISREG(old.st_mode)) {
		FError("Couldn't open file for writing");
		return;
	}
	BFile target(&entry, B_WRITE_ONLY);
	if (!target.IsWritable()) {
		FError("Couldn't open file for writing");
		return;
	}
	if (CompareWithDisk() == DISK_CHANGED) {
		char text[512];
		snprintf(text, sizeof(text), "%s: %s", tagged[0] != '\0' ? tagged + 1 : "",
		         "The file was changed by another program");
		if (DocAlerts::Ask(tagged, text, "Save anyway", "Cancel", B_WARNING_ALERT) != 0)
			return;
	}
	BPath folder;
	path.GetParent(&folder);
	RemoveStaleTemporaries(folder.Path());
	std::string temporary;
	BFile file;
	for (int attempt = 0; attempt < 100; attempt++) {
		char leaf[B_FILE_NAME_LENGTH + 32];
		snprintf(leaf, sizeof(leaf), ".%.200s.%d-%d.save", path.Leaf(), int(getpid()),
		         int(sTemporaries.fetch_add(1)));
		temporary = std::string(folder.Path()) + "/" + leaf;
		file.SetTo(temporary.c_str(), B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS);
		if (file.InitCheck() != B_FILE_EXISTS)
			break;
	}
	if (file.InitCheck() != B_OK) {
		FError("An error occured writing to the file");
		return;
	}
	bool saved;
	if (old.st_nlink > 1)
		saved = PutInPlace(&target, &file, temporary.c_str());
	else {
		CopyOwner(temporary.c_str(), old);
		chmod(temporary.c_str(), old.st_mode & 07777);
		saved = CopyAttributes(path.Path(), temporary.c_str());
		if (!saved)
			FError("An error occured writing to the file");
		saved = saved && PutFile(&file);
		file.Unset();
		if (saved && rename(temporary.c_str(), path.Path()) != 0) {
			saved = false;
			FError("An error occured writing to the file");
		}
		if (saved)
			SyncFolder(folder.Path());
		else
			unlink(temporary.c_str());
	}
	if (!saved)
		return;
	struct stat now;
	if (stat(path.Path(), &now) == 0)
		Remember(entry, now);
	fSavedSinceLoad = true;
	modified = 1;
	Change(0);
}

// Writes the text into the file itself, so that every name of it shows the
// new text; backup holds the old text meanwhile and puts it back when the
// write fails. The backup stays where even that fails.
bool Buff::PutInPlace(BFile* target, BFile* backup, const char* backupPath)
{
	BFile old(&entry, B_READ_ONLY);
	if (!old.IsReadable() || !CopyContent(old, *backup)) {
		backup->Unset();
		unlink(backupPath);
		FError("An error occured writing to the file");
		return false;
	}
	bool saved = PutFile(target);
	if (saved || CopyContent(*backup, *target)) {
		backup->Unset();
		unlink(backupPath);
	}
	return saved;
}

Buff::DiskChange Buff::CompareWithDisk()
{
	if (!fDisk.known || !(fDisk.ref == entry))
		return DISK_SAME;
	BPath path(&entry);
	struct stat now;
	if (path.InitCheck() != B_OK || stat(path.Path(), &now) != 0)
		return DISK_MISSING;
	if (now.st_dev != fDisk.device || now.st_ino != fDisk.inode || now.st_size != fDisk.size ||
	    now.st_mtim.tv_sec != fDisk.seconds || now.st_mtim.tv_nsec != fDisk.nanoseconds)
		return DISK_CHANGED;
	return DISK_SAME;
}

void Buff::AcceptDisk()
{
	BPath path(&entry);
	struct stat now;
	if (fDisk.known && path.InitCheck() == B_OK && stat(path.Path(), &now) == 0)
		Remember(entry, now);
}

void Buff::Remember(const entry_ref& ref, const struct stat& st)
{
	fDisk.known = true;
	fDisk.ref = ref;
	fDisk.device = st.st_dev;
	fDisk.inode = st.st_ino;
	fDisk.size = st.st_size;
	fDisk.seconds = st.st_mtim.tv_sec;
	fDisk.nanoseconds = st.st_mtim.tv_nsec;
}

void Buff::PutToDir(entry_ref* dir, const char* fileName)
{
	if (fileName == NULL || fileName[0] == '\0' || strchr(fileName, '/') != NULL ||
	    strcmp(fileName, ".") == 0 || strcmp(fileName, "..") == 0) {
		FError("Couldn't open file for writing");
		return;
	}
	BDirectory folder(dir);
	BFile created;
	folder.CreateFile(fileName, &created, true);
	created.Unset();
	BEntry file(&folder, fileName);
	entry_ref ref;
	if (file.InitCheck() == B_OK && file.GetRef(&ref) == B_OK)
		entry = ref;
	else {
		FError("Couldn't open file for writing");
		return;
	}
	PutToEnt();
}

void Buff::FError(const char* message)
{
	char text[512];
	snprintf(text, sizeof(text), "%s: %s", tagged[0] != '\0' ? tagged + 1 : "", message);
	DocAlerts::Go(tagged, text, "OK", B_INFO_ALERT);
}
