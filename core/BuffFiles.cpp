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

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

std::atomic<int32> sTemporaries(0);

// Files are read in pieces that hold whole leaves.
const long kLoadChunk = LEAF_SPLIT_SIZE * 5461;

// Copies the attributes of one node to another.
bool CopyAttributes(BNode& from, BNode& to)
{
	char attrName[B_ATTR_NAME_LENGTH];
	from.RewindAttrs();
	while (from.GetNextAttrName(attrName) == B_OK) {
		attr_info info;
		if (from.GetAttrInfo(attrName, &info) != B_OK)
			return false;
		std::vector<char> value(info.size);
		ssize_t read = from.ReadAttr(attrName, info.type, 0, value.data(), info.size);
		if (read != info.size)
			return false;
		if (to.WriteAttr(attrName, info.type, 0, value.data(), info.size) != info.size)
			return false;
	}
	return true;
}

} // namespace

bool Buff::GetFromEnt(entry_ref* ref)
{
	BFile file(ref, B_READ_ONLY);
	if (!file.IsReadable())
		return false;
	if (ref != &entry)
		entry = *ref;
	file.Seek(0, SEEK_SET);
	GetFile(&file);
	return true;
}

void Buff::GetFile(BFile* file)
{
	Capture();
	recording = 0;
	CheckBuff();
	MoveTo(LOAD_CURSOR, -1);
	if (Size() == 2)
		ReadIntoEmpty(file);
	else {
		for (;;) {
			ssize_t n = scratch != NULL ? file->Read(scratch, scratchSize) : -1;
			if (n <= 0)
				break;
			AddChar(LOAD_CURSOR, scratch, n, 0);
		}
	}
	FreeBuff();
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
}

// Reads a file into an empty document by filling leaves and joining them,
// which ends as inserting the text at the load cursor would: every cursor,
// the load cursor among them, after the text.
void Buff::ReadIntoEmpty(BFile* file)
{
	std::vector<ndata*> leaves;
	ndata* leaf = NULL;
	auto append = [&](const char* bytes, long n) {
		while (n > 0) {
			if (leaf == NULL || leaf->length == LEAF_SPLIT_SIZE) {
				leaf = GetND();
				leaf->SizeTo(LEAF_SPLIT_SIZE);
				leaves.push_back(leaf);
			}
			long room = LEAF_SPLIT_SIZE - leaf->length;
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
	for (bool more = true; more;) {
		char* chunk = static_cast<char*>(malloc(kLoadChunk));
		long n = 0;
		while (chunk != NULL && n < kLoadChunk) {
			ssize_t got = file->Read(chunk + n, kLoadChunk - n);
			if (got <= 0)
				break;
			n += got;
		}
		more = n == kLoadChunk;
		total += n;
		long used = 0;
		if (leaf->length < LEAF_SPLIT_SIZE) {
			used = LEAF_SPLIT_SIZE - leaf->length < n ? LEAF_SPLIT_SIZE - leaf->length : n;
			append(chunk, used);
		}
		bool sliced = false;
		for (; n - used >= LEAF_SPLIT_SIZE; used += LEAF_SPLIT_SIZE) {
			leaf = GetND();
			if (leaf->owns)
				free(leaf->text);
			leaf->text = chunk + used;
			leaf->capacity = LEAF_SPLIT_SIZE;
			leaf->owns = 0;
			leaf->length = LEAF_SPLIT_SIZE;
			leaf->MarkLines(0, LEAF_SPLIT_SIZE);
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
		return;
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
// the old one, which stays intact until the new text is safe on disk.
void Buff::PutToEnt()
{
	BFile target(&entry, B_WRITE_ONLY);
	BEntry resolved(&entry, true);
	BPath path;
	if (!target.IsWritable() || resolved.GetPath(&path) != B_OK) {
		FError("Couldn't open file for writing");
		return;
	}
	struct stat old;
	if (target.GetStat(&old) != B_OK) {
		FError("Couldn't open file for writing");
		return;
	}
	BPath folder;
	path.GetParent(&folder);
	std::string temporary;
	BFile file;
	for (int attempt = 0; attempt < 100; attempt++) {
		char leaf[B_FILE_NAME_LENGTH + 32];
		snprintf(leaf, sizeof(leaf), ".%.200s.%d-%d.save", path.Leaf(), int(getpid()),
		         int(sTemporaries.fetch_add(1)));
		temporary = std::string(folder.Path()) + "/" + leaf;
		file.SetTo(temporary.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
		if (file.InitCheck() != B_FILE_EXISTS)
			break;
	}
	if (file.InitCheck() != B_OK) {
		FError("An error occured writing to the file");
		return;
	}
	chmod(temporary.c_str(), old.st_mode & 07777);
	bool saved = CopyAttributes(target, file) && PutFile(&file);
	file.Unset();
	if (saved && rename(temporary.c_str(), path.Path()) != 0) {
		saved = false;
		FError("An error occured writing to the file");
	}
	if (!saved) {
		unlink(temporary.c_str());
		return;
	}
	fSavedSinceLoad = true;
	modified = 1;
	Change(0);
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
