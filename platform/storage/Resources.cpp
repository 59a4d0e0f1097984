/*
 * Implements BResources as a list of items in memory over its own copy of the BFile. SetTo creates
 * the items from the file's layout without their bytes, Load fetches those when first needed, and
 * the editing methods change just the list and set dirty. Sync loads what is still missing and
 * then rewrites the whole resource part of the file. Unset and the destructor call Sync, so
 * pending changes go to the file before it is let go. Pointers handed out lead into the items, so
 * changing, replacing or removing a resource can end their validity.
 */
#include <Resources.h>

#include <File.h>

#include "platform/storage/ResourceBlock.h"
#include "platform/storage/StorageUtil.h"

#include <algorithm>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// While loaded is false, data is empty and fileOffset and size say where to read the bytes; once
// it is true, fileOffset is no longer used. size does not count the NUL.
struct Item {
	type_code type;
	int32 id;
	std::string name;
	// Where the bytes are in the file while they are not loaded.
	uint64 fileOffset = 0;
	uint64 size = 0;
	bool loaded = false;
	// The bytes and a NUL after them.
	std::vector<char> data;
};

// Makes a reader that goes on after short reads and treats the end of the file as a failure. It
// holds a reference, so the BFile has to outlive it.
kit::ResourceReader reader_for(BFile& file)
{
	return [&file](uint64 offset, void* buffer, size_t length) {
		size_t done = 0;
		while (done < length) {
			ssize_t got =
			    file.ReadAt(offset + done, static_cast<char*>(buffer) + done, length - done);
			if (got <= 0)
				return false;
			done += got;
		}
		return true;
	};
}

} // namespace

struct BResources::Private {
	BFile file;
	// Sync needs the path to replace the end of the file and fails with B_NO_INIT when it is
	// empty.
	std::string path;
	bool writable = false;
	// What the file is, and the bytes before its resources.
	kit::ResourceLayout layout;
	std::vector<Item> items;
	bool dirty = false;

	// The result points into items and is invalid once an item is added or removed.
	Item* Find(type_code type, int32 id)
	{
		for (Item& item : items) {
			if (item.type == type && item.id == id)
				return &item;
		}
		return nullptr;
	}

	// Names need not be unique within a type; the first match in list order wins.
	Item* Find(type_code type, const char* name)
	{
		if (name == NULL)
			return nullptr;
		for (Item& item : items) {
			if (item.type == type && item.name == name)
				return &item;
		}
		return nullptr;
	}

	// Reads into a separate buffer and swaps it in at the end, so a failed read leaves the item as
	// it was. The extra NUL lets text be used as a C string and gives even an empty resource a
	// pointer that is not NULL.
	status_t Load(Item& item)
	{
		if (item.loaded)
			return B_OK;
		std::vector<char> data;
		data.resize(item.size + 1);
		if (item.size > 0 && !reader_for(file)(item.fileOffset, data.data(), item.size))
			return B_IO_ERROR;
		data[item.size] = '\0';
		item.data.swap(data);
		item.loaded = true;
		return B_OK;
	}

	status_t LoadAll()
	{
		for (Item& item : items) {
			status_t status = Load(item);
			if (status != B_OK)
				return status;
		}
		return B_OK;
	}
};

BResources::BResources() : fPrivate(new Private) {}

BResources::BResources(const BFile* file, bool clobber) : fPrivate(new Private)
{
	// The result is dropped here; as a failed SetTo leaves no file set, InitCheck shows whether it
	// worked.
	SetTo(file, clobber);
}

BResources::~BResources()
{
	// An error cannot be reported from here, so callers who need to know call Sync themselves
	// first.
	Sync();
	delete fPrivate;
}

status_t BResources::SetTo(const BFile* file, bool clobber)
{
	// Writes pending changes to the previous file before switching. It also replaces fPrivate, so
	// the reference p is taken afterwards.
	Unset();
	if (file == NULL || file->InitCheck() != B_OK)
		return B_BAD_VALUE;
	Private& p = *fPrivate;
	p.file = *file;
	if (p.file.InitCheck() != B_OK) {
		// Fetched before Unset, which deletes the Private that p refers to.
		status_t status = p.file.InitCheck();
		Unset();
		return status;
	}
	p.path = file->_Path() != NULL ? file->_Path() : "";
	p.writable = file->IsWritable();
	if (!file->IsReadable()) {
		// Resources are read back from the file itself.
		Unset();
		return B_NOT_ALLOWED;
	}

	off_t size = 0;
	status_t status = p.file.GetSize(&size);
	if (status != B_OK) {
		Unset();
		return status;
	}
	status = kit::read_resource_layout(reader_for(p.file), (uint64)size, p.layout);
	// With clobber, damaged resources do not matter because they are about to be replaced; a read
	// error still fails.
	if (status != B_OK && !(clobber && status == B_BAD_DATA)) {
		Unset();
		return status;
	}
	if (p.layout.kind == kit::kPowerPCResources) {
		// Read, never written.
		p.writable = false;
	}
	if (clobber) {
		if (!p.writable) {
			Unset();
			return B_NOT_ALLOWED;
		}
		// The old resources are forgotten here but stay in the file until Sync. dirty is set even
		// without new items, so that Sync removes them. A file of unknown kind is accepted too,
		// and Sync then replaces all of it.
		p.layout.records.clear();
		p.dirty = true;
		return B_OK;
	}
	if (p.layout.kind == kit::kNoResourceFile) {
		// Neither an executable nor a resource file.
		Unset();
		return B_BAD_DATA;
	}
	for (kit::ResourceRecord& record : p.layout.records) {
		Item item;
		item.type = record.type;
		item.id = record.id;
		item.name = record.name;
		item.fileOffset = record.offset;
		item.size = record.size;
		p.items.push_back(std::move(item));
	}
	// From here on items is the one list of resources.
	p.layout.records.clear();
	return B_OK;
}

status_t BResources::InitCheck() const
{
	return fPrivate->file.InitCheck();
}

void BResources::Unset()
{
	// Has to come before the delete, as the unsaved items live in the old Private.
	Sync();
	delete fPrivate;
	fPrivate = new Private;
}

const BFile& BResources::File() const
{
	return fPrivate->file;
}

const void* BResources::LoadResource(type_code type, int32 id, size_t* outSize)
{
	// The returned bytes belong to the item and must not be freed. NULL means not found or not
	// readable; an empty resource still gives a valid pointer.
	Item* item = fPrivate->Find(type, id);
	if (item == nullptr || fPrivate->Load(*item) != B_OK)
		return NULL;
	if (outSize != NULL)
		*outSize = item->size;
	return item->data.data();
}

const void* BResources::LoadResource(type_code type, const char* name, size_t* outSize)
{
	Item* item = fPrivate->Find(type, name);
	if (item == nullptr || fPrivate->Load(*item) != B_OK)
		return NULL;
	if (outSize != NULL)
		*outSize = item->size;
	return item->data.data();
}

status_t BResources::PreloadResourceType(type_code type)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	// On success the result is the number of matching items, including those loaded before, rather
	// than B_OK. Type 0 matches all types.
	int32 count = 0;
	for (Item& item : fPrivate->items) {
		if (type != 0 && item.type != type)
			continue;
		status_t status = fPrivate->Load(item);
		if (status != B_OK)
			return status;
		count++;
	}
	return count;
}

status_t BResources::Sync()
{
	Private& p = *fPrivate;
	if (p.file.InitCheck() != B_OK)
		return p.file.InitCheck();
	if (!p.dirty)
		return B_OK;
	if (!p.writable)
		return B_NOT_ALLOWED;
	if (p.path.empty())
		return B_NO_INIT;
	// The rewrite replaces the part of the file that unloaded items would be read from, so all
	// bytes must be in memory first. Afterwards the old file offsets are stale, but no item needs
	// them any more.
	status_t status = p.LoadAll();
	if (status != B_OK)
		return status;
	std::vector<kit::ResourceItem> items;
	// The entries borrow their data pointers from p.items, which must not change until the block
	// is built.
	for (const Item& item : p.items)
		items.push_back({item.type, item.id, item.name, item.data.data(), (size_t)item.size});
	// Executables keep their program and carry the block after it; our
	// earlier container stays where it was on other files; anything else
	// becomes a resource file.
	std::vector<char> container;
	off_t keep = 0;
	const kit::ResourceLayout& layout = p.layout;
	if (layout.kind == kit::kElfExecutable) {
		keep = (off_t)layout.keep;
		// Without items the tail is empty and no block is written.
		if (!items.empty()) {
			std::vector<char> block;
			status = kit::build_resource_block(items, layout.bigEndian, block);
			// Zero bytes bridge the gap to the aligned offset: with keep 1001 and blockOffset 1008
			// there are 7 of them.
			container.assign(layout.blockOffset - layout.keep, '\0');
			container.insert(container.end(), block.begin(), block.end());
		}
	} else if (layout.kind == kit::kOldContainer) {
		keep = (off_t)layout.keep;
		status = kit::build_resource_container(items, container);
	} else {
		container.assign({'R', 'S', '\0', '\0'});
		std::vector<char> block;
		status = kit::build_resource_block(items, false, block);
		container.insert(container.end(), block.begin(), block.end());
	}
	// Checks whichever build ran above, while the file is still untouched.
	if (status != B_OK)
		return status;
	// The duplicate descriptor belongs to this method and is closed whether or not the replacement
	// works.
	int fd = p.file.Dup();
	if (fd < 0)
		return B_FILE_ERROR;
	status = kit::replace_file_tail(p.path, fd, keep, container.data(), container.size());
	close(fd);
	if (status != B_OK)
		return status;
	// Cleared after success alone, so a failed Sync can be tried again.
	p.dirty = false;
	if (layout.kind != kit::kElfExecutable && layout.kind != kit::kOldContainer)
		p.layout.kind = kit::kPlatformResources;
	return B_OK;
}

status_t BResources::MergeFrom(BFile* fromFile)
{
	if (fromFile == NULL)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return InitCheck();
	BResources other;
	status_t status = other.SetTo(fromFile);
	if (status != B_OK)
		return status;
	// Loads everything before adding anything, so a read error in the source leaves this object
	// unchanged.
	status = other.fPrivate->LoadAll();
	if (status != B_OK)
		return status;
	for (const Item& item : other.fPrivate->items) {
		// Replaces a resource with the same type and id. If one fails, those added before it stay.
		// The changes are in memory until the next Sync.
		status = AddResource(item.type, item.id, item.data.data(), item.size, item.name.c_str());
		if (status != B_OK)
			return status;
	}
	return B_OK;
}

status_t BResources::WriteTo(BFile* file)
{
	if (file == NULL)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return InitCheck();
	status_t status = fPrivate->LoadAll();
	if (status != B_OK)
		return status;
	// A full copy, because SetTo discards the present items. It also writes pending changes to the
	// old file first and leaves this object attached to the new one, or to none if it fails.
	std::vector<Item> items = fPrivate->items;
	status = SetTo(file, true);
	if (status != B_OK)
		return status;
	fPrivate->items = std::move(items);
	fPrivate->dirty = true;
	return Sync();
}

status_t BResources::AddResource(type_code type, int32 id, const void* data, size_t length,
                                 const char* name)
{
	Private& p = *fPrivate;
	if (p.file.InitCheck() != B_OK)
		return p.file.InitCheck();
	if ((data == NULL && length > 0) || !kit::resource_key_allowed(type, id))
		return B_BAD_VALUE;
	if (name != NULL && strlen(name) > kit::kResourceNameMax)
		return B_NAME_TOO_LONG;
	if (!p.writable)
		return B_NOT_ALLOWED;
	Item fresh;
	fresh.type = type;
	fresh.id = id;
	fresh.name = name != NULL ? name : "";
	fresh.size = length;
	fresh.loaded = true;
	const char* bytes = static_cast<const char*>(data);
	// The bytes are copied before the old item is replaced, so data may point into the very
	// resource being replaced.
	fresh.data.assign(bytes, bytes + length);
	fresh.data.push_back('\0');
	// A replaced resource keeps its place in the list, so indexes for GetResourceInfo do not
	// shift.
	if (Item* old = p.Find(type, id))
		*old = std::move(fresh);
	else
		p.items.push_back(std::move(fresh));
	p.dirty = true;
	return B_OK;
}

bool BResources::HasResource(type_code type, int32 id)
{
	return fPrivate->Find(type, id) != nullptr;
}

bool BResources::HasResource(type_code type, const char* name)
{
	return fPrivate->Find(type, name) != nullptr;
}

bool BResources::GetResourceInfo(int32 byIndex, type_code* typeFound, int32* idFound,
                                 const char** nameFound, size_t* lengthFound)
{
	if (byIndex < 0 || (size_t)byIndex >= fPrivate->items.size())
		return false;
	const Item& item = fPrivate->items[byIndex];
	if (typeFound != NULL)
		*typeFound = item.type;
	if (idFound != NULL)
		*idFound = item.id;
	// Points into the item's own string; adding or removing resources can make it invalid.
	if (nameFound != NULL)
		*nameFound = item.name.c_str();
	if (lengthFound != NULL)
		*lengthFound = item.size;
	return true;
}

bool BResources::GetResourceInfo(type_code byType, int32 andIndex, int32* idFound,
                                 const char** nameFound, size_t* lengthFound)
{
	int32 index = 0;
	for (const Item& item : fPrivate->items) {
		// index is counted up for items of the right type alone, because || stops at a type
		// mismatch. With types A, B, A, asking for A at index 1 finds the third item.
		if (item.type != byType || index++ != andIndex)
			continue;
		if (idFound != NULL)
			*idFound = item.id;
		if (nameFound != NULL)
			*nameFound = item.name.c_str();
		if (lengthFound != NULL)
			*lengthFound = item.size;
		return true;
	}
	return false;
}

bool BResources::GetResourceInfo(type_code byType, int32 andID, const char** nameFound,
                                 size_t* lengthFound)
{
	Item* item = fPrivate->Find(byType, andID);
	if (item == nullptr)
		return false;
	if (nameFound != NULL)
		*nameFound = item->name.c_str();
	if (lengthFound != NULL)
		*lengthFound = item->size;
	return true;
}

bool BResources::GetResourceInfo(type_code byType, const char* andName, int32* idFound,
                                 size_t* lengthFound)
{
	Item* item = fPrivate->Find(byType, andName);
	if (item == nullptr)
		return false;
	if (idFound != NULL)
		*idFound = item->id;
	if (lengthFound != NULL)
		*lengthFound = item->size;
	return true;
}

bool BResources::GetResourceInfo(const void* byPointer, type_code* typeFound, int32* idFound,
                                 size_t* lengthFound, const char** nameFound)
{
	if (byPointer == NULL)
		return false;
	for (const Item& item : fPrivate->items) {
		// Matches just the start of loaded bytes, as returned by LoadResource; a pointer into the
		// middle or a copy from FindResource is not found.
		if (!item.loaded || item.data.data() != byPointer)
			continue;
		if (typeFound != NULL)
			*typeFound = item.type;
		if (idFound != NULL)
			*idFound = item.id;
		if (lengthFound != NULL)
			*lengthFound = item.size;
		if (nameFound != NULL)
			*nameFound = item.name.c_str();
		return true;
	}
	return false;
}

status_t BResources::RemoveResource(const void* resource)
{
	type_code type;
	int32 id;
	if (!GetResourceInfo(resource, &type, &id, NULL, NULL))
		return B_BAD_VALUE;
	return RemoveResource(type, id);
}

status_t BResources::RemoveResource(type_code type, int32 id)
{
	Private& p = *fPrivate;
	if (p.file.InitCheck() != B_OK)
		return p.file.InitCheck();
	if (!p.writable)
		return B_NOT_ALLOWED;
	for (size_t i = 0; i < p.items.size(); i++) {
		if (p.items[i].type == type && p.items[i].id == id) {
			// Later items move down by one, which shifts their indexes.
			p.items.erase(p.items.begin() + i);
			p.dirty = true;
			return B_OK;
		}
	}
	return B_BAD_VALUE;
}

status_t BResources::WriteResource(type_code type, int32 id, const void* data, off_t offset,
                                   size_t length)
{
	Private& p = *fPrivate;
	if (p.file.InitCheck() != B_OK)
		return p.file.InitCheck();
	if ((data == NULL && length > 0) || offset < 0)
		return B_BAD_VALUE;
	if (!p.writable)
		return B_NOT_ALLOWED;
	Item* item = p.Find(type, id);
	if (item == nullptr)
		return B_BAD_VALUE;
	// The write may cover just part of the resource, so the existing bytes have to be there first.
	status_t status = p.Load(*item);
	if (status != B_OK)
		return status;
	uint64 end = (uint64)offset + length;
	if (end > 0xffffffffu)
		return B_FILE_TOO_LARGE;
	// Grows but never shrinks the resource: size 10 with offset 8 and length 5 gives end 13 and a
	// buffer of 14 bytes. A gap between the old end and offset is filled with zeros. Growing can
	// move the buffer and so invalidate pointers from LoadResource.
	if (end > item->size) {
		item->data.resize(end + 1);
		item->size = end;
		item->data[end] = '\0';
	}
	if (length > 0)
		memcpy(item->data.data() + offset, data, length);
	p.dirty = true;
	return B_OK;
}

status_t BResources::ReadResource(type_code type, int32 id, void* data, off_t offset, size_t length)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if ((data == NULL && length > 0) || offset < 0)
		return B_BAD_VALUE;
	Item* item = fPrivate->Find(type, id);
	if (item == nullptr)
		return B_BAD_VALUE;
	// An offset exactly at the end is allowed and reads nothing.
	if ((uint64)offset > item->size)
		return B_BAD_VALUE;
	// Cut to what is there: size 10 with offset 8 and length 5 copies 2 bytes. The result is B_OK
	// all the same, so callers have to compare with the size themselves.
	size_t count = (size_t)std::min<uint64>(length, item->size - offset);
	if (count == 0)
		return B_OK;
	if (item->loaded) {
		memcpy(data, item->data.data() + offset, count);
		return B_OK;
	}
	// Reads straight into the caller's buffer without loading the item, so reading part of a large
	// resource stays cheap.
	if (!reader_for(fPrivate->file)(item->fileOffset + offset, data, count))
		return B_IO_ERROR;
	return B_OK;
}

// Returns a copy in a new buffer the caller frees.
static void* copy_of(const void* data, size_t size)
{
	// At least one byte is requested, since malloc(0) may return NULL and that would look like a
	// failure.
	void* copy = malloc(size > 0 ? size : 1);
	if (copy != NULL && size > 0)
		memcpy(copy, data, size);
	return copy;
}

void* BResources::FindResource(type_code type, int32 id, size_t* lengthFound)
{
	// Also loads the item, which stays in memory; the copy is independent of it and survives later
	// changes.
	size_t size = 0;
	const void* data = LoadResource(type, id, &size);
	if (data == NULL)
		return NULL;
	if (lengthFound != NULL)
		*lengthFound = size;
	return copy_of(data, size);
}

void* BResources::FindResource(type_code type, const char* name, size_t* lengthFound)
{
	size_t size = 0;
	const void* data = LoadResource(type, name, &size);
	if (data == NULL)
		return NULL;
	if (lengthFound != NULL)
		*lengthFound = size;
	return copy_of(data, size);
}
