/*
 * Keeps an application's signature, flags, versions, icon and supported types in its file, as
 * resources, as attributes or as both. The public getters and setters turn values into bytes, and
 * _Read, _ReadAll, _Write and _Remove move those bytes to or from the places that fWhere selects.
 * A read prefers the resource, while a write goes to both places. SetTo has to succeed first,
 * because the helpers otherwise return fStatus. The BResources object is owned here; the BFile
 * stays the caller's and must outlive its use.
 */
#include <AppFileInfo.h>

#include <File.h>
#include <Message.h>
#include <Resources.h>
#include <TypeConstants.h>

#include <new>
#include <string.h>

// These names find the attributes. A resource is looked up by type and id instead and only carries
// the name along.
static const char kSignatureName[] = "BEOS:APP_SIG";
static const char kFlagsName[] = "BEOS:APP_FLAGS";
static const char kVersionName[] = "BEOS:APP_VERSION";
static const char kVectorIconName[] = "BEOS:ICON";
static const char kFileTypesName[] = "BEOS:FILE_TYPES";
static const type_code kFlagsType = 'APPF';
static const type_code kVersionType = 'APPV';

BAppFileInfo::BAppFileInfo()
    : fFile(NULL), fResources(NULL), fWhere(B_USE_BOTH_LOCATIONS), fStatus(B_NO_INIT)
{
}

BAppFileInfo::BAppFileInfo(BFile* file)
    : fFile(NULL), fResources(NULL), fWhere(B_USE_BOTH_LOCATIONS), fStatus(B_NO_INIT)
{
	SetTo(file);
}

BAppFileInfo::~BAppFileInfo()
{
	delete fResources;
}

status_t BAppFileInfo::SetTo(BFile* file)
{
	// The old resources go before anything can fail, so a failed SetTo does not leave the data of
	// the previous file behind.
	delete fResources;
	fResources = NULL;
	fFile = NULL;
	if (file == NULL)
		return fStatus = B_BAD_VALUE;
	status_t status = BNodeInfo::SetTo(file);
	if (status != B_OK)
		return fStatus = status;
	fFile = file;
	// Files that cannot hold resources keep their information in attributes.
	if (file->IsReadable()) {
		BResources* resources = new BResources;
		if (resources->SetTo(file) == B_OK)
			fResources = resources;
		else
			delete resources;
	}
	return fStatus = B_OK;
}

status_t BAppFileInfo::InitCheck() const
{
	return fStatus;
}

void BAppFileInfo::SetInfoLocation(info_location location)
{
	fWhere = location;
}

bool BAppFileInfo::IsUsingAttributes() const
{
	return (fWhere & B_USE_ATTRIBUTES) != 0;
}

bool BAppFileInfo::IsUsingResources() const
{
	return (fWhere & B_USE_RESOURCES) != 0;
}

// Reads up to length bytes of an item; found gets its whole size. Resources
// come first, attributes second.
status_t BAppFileInfo::_Read(const char* name, type_code type, int32 id, void* buffer,
                             size_t length, size_t* found) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (IsUsingResources() && fResources != NULL && fResources->HasResource(type, id)) {
		size_t size = 0;
		// A resource that exists but cannot be loaded is an error; the attribute is not tried in
		// its place.
		const void* data = fResources->LoadResource(type, id, &size);
		if (data == NULL)
			return B_IO_ERROR;
		// Copies what fits and reports the full size: an item of 10 bytes read into 4 copies 4 and
		// sets found to 10. Callers compare the two to notice an item of the wrong length.
		memcpy(buffer, data, size < length ? size : length);
		*found = size;
		return B_OK;
	}
	if (IsUsingAttributes()) {
		attr_info info;
		status_t status = fFile->GetAttrInfo(name, &info);
		// A file system without attributes is reported like a missing item, so callers need to
		// handle just one case.
		if (status != B_OK)
			return status == B_UNSUPPORTED ? B_ENTRY_NOT_FOUND : status;
		ssize_t got = fFile->ReadAttr(name, type, 0, buffer, length);
		if (got < 0)
			return (status_t)got;
		*found = (size_t)info.size;
		return B_OK;
	}
	return B_ENTRY_NOT_FOUND;
}

// Reads the item twice, first with length 0 to learn its size and then into a buffer of that size.
// On success the caller owns the buffer and frees it with delete[].
status_t BAppFileInfo::_ReadAll(const char* name, type_code type, int32 id, char** data,
                                size_t* size) const
{
	size_t length = 0;
	char probe;
	status_t status = _Read(name, type, id, &probe, 0, &length);
	if (status != B_OK)
		return status;
	// The extra byte holds a terminator that is not counted in size. It also keeps the buffer
	// usable for an empty item.
	char* buffer = new (std::nothrow) char[length + 1];
	if (buffer == NULL)
		return B_NO_MEMORY;
	size_t again = 0;
	status = _Read(name, type, id, buffer, length, &again);
	// The item may change between the two reads; a different size gives B_BUSY rather than a cut
	// or half-filled buffer.
	if (status != B_OK || again != length) {
		delete[] buffer;
		return status != B_OK ? status : B_BUSY;
	}
	buffer[length] = '\0';
	*data = buffer;
	*size = length;
	return B_OK;
}

// Writes to every location in use; succeeds when one of them took it.
status_t BAppFileInfo::_Write(const char* name, type_code type, int32 id, const void* data,
                              size_t length)
{
	if (fStatus != B_OK)
		return fStatus;
	// This remains the answer when neither place can be used, for example when only resources are
	// selected and the file has none.
	status_t result = B_NOT_ALLOWED;
	bool written = false;
	if (IsUsingResources() && fResources != NULL) {
		result = fResources->AddResource(type, id, data, length, name);
		// The resource counts as written only once Sync has succeeded too.
		if (result == B_OK)
			result = fResources->Sync();
		written = result == B_OK;
	}
	if (IsUsingAttributes()) {
		// A short write counts as a failure, but it is reported only if the resource was not
		// written either.
		ssize_t done = fFile->WriteAttr(name, type, 0, data, length);
		if (done == (ssize_t)length)
			written = true;
		else if (!written)
			result = done < 0 ? (status_t)done : B_IO_ERROR;
	}
	return written ? B_OK : result;
}

status_t BAppFileInfo::_Remove(const char* name, type_code type, int32 id)
{
	if (fStatus != B_OK)
		return fStatus;
	bool removed = false;
	if (IsUsingResources() && fResources != NULL && fResources->HasResource(type, id))
		removed = fResources->RemoveResource(type, id) == B_OK && fResources->Sync() == B_OK;
	// RemoveAttr stands left of the || so that it runs even when the resource is already removed.
	// The other order would leave the attribute behind, and a later read would find it.
	if (IsUsingAttributes())
		removed = fFile->RemoveAttr(name) == B_OK || removed;
	return removed ? B_OK : B_ENTRY_NOT_FOUND;
}

// The caller's buffer needs room for B_MIME_TYPE_LENGTH + 1 bytes. It is filled only after the
// stored text has passed the check, so an error leaves it as it was.
status_t BAppFileInfo::GetSignature(char* signature) const
{
	if (signature == NULL)
		return B_BAD_VALUE;
	char buffer[B_MIME_TYPE_LENGTH + 1] = {};
	size_t size = 0;
	status_t status =
	    _Read(kSignatureName, B_MIME_STRING_TYPE, 1, buffer, B_MIME_TYPE_LENGTH, &size);
	if (status != B_OK)
		return status;
	// The size is that of the whole stored item and can exceed what was read, hence the limit on
	// the index.
	buffer[size < B_MIME_TYPE_LENGTH ? size : B_MIME_TYPE_LENGTH] = '\0';
	if (!BMimeType::IsValid(buffer))
		return B_BAD_VALUE;
	strcpy(signature, buffer);
	return B_OK;
}

status_t BAppFileInfo::SetSignature(const char* signature)
{
	if (signature == NULL)
		return _Remove(kSignatureName, B_MIME_STRING_TYPE, 1);
	if (!BMimeType::IsValid(signature))
		return B_BAD_VALUE;
	// The terminating zero is stored as part of the value.
	return _Write(kSignatureName, B_MIME_STRING_TYPE, 1, signature, strlen(signature) + 1);
}

status_t BAppFileInfo::GetAppFlags(uint32* flags) const
{
	if (flags == NULL)
		return B_BAD_VALUE;
	unsigned char bytes[4];
	size_t size = 0;
	status_t status = _Read(kFlagsName, kFlagsType, 1, bytes, sizeof(bytes), &size);
	if (status != B_OK)
		return status;
	// Both a shorter and a longer item are refused, since _Read reports the full size.
	if (size != sizeof(bytes))
		return B_BAD_DATA;
	*flags =
	    (uint32)bytes[0] | (uint32)bytes[1] << 8 | (uint32)bytes[2] << 16 | (uint32)bytes[3] << 24;
	return B_OK;
}

status_t BAppFileInfo::SetAppFlags(uint32 flags)
{
	// The bytes are stored lowest first whatever the machine's byte order: 0x0102 becomes 02 01 00
	// 00, and GetAppFlags shifts them back the same way.
	unsigned char bytes[4] = {(unsigned char)flags, (unsigned char)(flags >> 8),
	                          (unsigned char)(flags >> 16), (unsigned char)(flags >> 24)};
	return _Write(kFlagsName, kFlagsType, 1, bytes, sizeof(bytes));
}

status_t BAppFileInfo::RemoveAppFlags()
{
	return _Remove(kFlagsName, kFlagsType, 1);
}

status_t BAppFileInfo::GetVersionInfo(version_info* info, version_kind kind) const
{
	if (info == NULL || (kind != B_APP_VERSION_KIND && kind != B_SYSTEM_VERSION_KIND))
		return B_BAD_VALUE;
	// The item is two records in a row, the application's version at index 0 and the system's at
	// index 1.
	version_info both[2];
	size_t size = 0;
	status_t status = _Read(kVersionName, kVersionType, 1, both, sizeof(both), &size);
	if (status != B_OK)
		return status;
	size_t needed = sizeof(version_info) * (kind == B_APP_VERSION_KIND ? 1 : 2);
	// An item with just one record still answers for the application's version, while the system's
	// counts as missing.
	if (size < needed)
		return B_ENTRY_NOT_FOUND;
	*info = both[kind == B_APP_VERSION_KIND ? 0 : 1];
	// The texts come from the file and may lack a terminator, so the last byte of each is forced
	// to zero.
	info->short_info[sizeof(info->short_info) - 1] = '\0';
	info->long_info[sizeof(info->long_info) - 1] = '\0';
	return B_OK;
}

status_t BAppFileInfo::SetVersionInfo(const version_info* info, version_kind kind)
{
	if (kind != B_APP_VERSION_KIND && kind != B_SYSTEM_VERSION_KIND)
		return B_BAD_VALUE;
	// Both records are written as one item, so the present ones are read first to keep the kind
	// that is not being set. If nothing can be read, the other record becomes all zeros.
	version_info both[2];
	memset(both, 0, sizeof(both));
	size_t size = 0;
	if (_Read(kVersionName, kVersionType, 1, both, sizeof(both), &size) != B_OK)
		memset(both, 0, sizeof(both));
	// NULL clears the chosen record but leaves the item in place.
	if (info == NULL)
		memset(&both[kind == B_APP_VERSION_KIND ? 0 : 1], 0, sizeof(version_info));
	else
		both[kind == B_APP_VERSION_KIND ? 0 : 1] = *info;
	return _Write(kVersionName, kVersionType, 1, both, sizeof(both));
}

status_t BAppFileInfo::GetIcon(uint8** data, size_t* size) const
{
	if (data == NULL || size == NULL)
		return B_BAD_VALUE;
	char* bytes = NULL;
	size_t length = 0;
	status_t status = _ReadAll(kVectorIconName, B_VECTOR_ICON_TYPE, 101, &bytes, &length);
	if (status != B_OK)
		return status;
	// An empty icon still gets an array of one byte. The caller receives its own array and frees
	// it with delete[].
	uint8* copy = new (std::nothrow) uint8[length > 0 ? length : 1];
	if (copy != NULL)
		memcpy(copy, bytes, length);
	delete[] bytes;
	if (copy == NULL)
		return B_NO_MEMORY;
	*data = copy;
	*size = length;
	return B_OK;
}

status_t BAppFileInfo::SetIcon(const uint8* data, size_t size)
{
	if (data == NULL)
		return _Remove(kVectorIconName, B_VECTOR_ICON_TYPE, 101);
	return _Write(kVectorIconName, B_VECTOR_ICON_TYPE, 101, data, size);
}

status_t BAppFileInfo::GetSupportedTypes(BMessage* types) const
{
	if (types == NULL)
		return B_BAD_VALUE;
	char* bytes = NULL;
	size_t length = 0;
	status_t status = _ReadAll(kFileTypesName, B_MESSAGE_TYPE, 1, &bytes, &length);
	if (status != B_OK)
		return status;
	BMessage read;
	// Unflattens into a local message, so the caller's message stays untouched when the data is
	// damaged.
	status = read.Unflatten(bytes);
	delete[] bytes;
	if (status != B_OK)
		return status;
	*types = read;
	return B_OK;
}

status_t BAppFileInfo::SetSupportedTypes(const BMessage* types, bool syncAll)
{
	if (types == NULL)
		return _Remove(kFileTypesName, B_MESSAGE_TYPE, 1);
	ssize_t size = types->FlattenedSize();
	char* buffer = new (std::nothrow) char[size];
	if (buffer == NULL)
		return B_NO_MEMORY;
	status_t status = types->Flatten(buffer, size);
	if (status == B_OK)
		status = _Write(kFileTypesName, B_MESSAGE_TYPE, 1, buffer, size);
	delete[] buffer;
	return status;
}

// Reads the list from the file again on each call and compares without regard to case. A list that
// cannot be read counts as not supporting the type.
bool BAppFileInfo::IsSupportedType(const char* type) const
{
	BMessage types;
	if (type == NULL || GetSupportedTypes(&types) != B_OK)
		return false;
	const char* supported;
	for (int32 i = 0; types.FindString("types", i, &supported) == B_OK; i++) {
		if (strcasecmp(supported, type) == 0)
			return true;
	}
	return false;
}
