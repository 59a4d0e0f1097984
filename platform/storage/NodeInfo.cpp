/*
 * Keeps a node's file type, preferred application and vector icon in its attributes. A BNodeInfo
 * only borrows the BNode given to SetTo, so that node must outlive it and stay open. The getters
 * and setters check fStatus before touching fNode, which is NULL unless SetTo succeeded. Setting
 * NULL removes the attribute.
 */
#include <NodeInfo.h>

#include <TypeConstants.h>

#include "platform/storage/MimeSniffer.h"
#include "platform/storage/StorageUtil.h"

#include <string.h>

#include <vector>

static const char kPreferredAppAttr[] = "BEOS:PREF_APP";
static const char kVectorIconAttr[] = "BEOS:ICON";

BNodeInfo::BNodeInfo() : fNode(NULL), fStatus(B_NO_INIT) {}

BNodeInfo::BNodeInfo(BNode* node) : fNode(NULL), fStatus(B_NO_INIT)
{
	SetTo(node);
}

BNodeInfo::~BNodeInfo() {}

// A failed call also drops the earlier node, so a stale pointer is never left behind an error
// status.
status_t BNodeInfo::SetTo(BNode* node)
{
	fNode = NULL;
	if (node == NULL)
		return fStatus = B_BAD_VALUE;
	if (node->InitCheck() != B_OK)
		return fStatus = node->InitCheck();
	fNode = node;
	return fStatus = B_OK;
}

status_t BNodeInfo::InitCheck() const
{
	return fStatus;
}

// A stored type: the platform keeps the type with its terminating NUL.
static status_t read_string_attr(const BNode* node, const char* name, char* out)
{
	char buffer[B_MIME_TYPE_LENGTH];
	// One byte is held back for the terminator added below, so the copy to out needs at most
	// B_MIME_TYPE_LENGTH bytes. Longer values are cut.
	ssize_t length = node->ReadAttr(name, B_MIME_STRING_TYPE, 0, buffer, sizeof(buffer) - 1);
	if (length < 0)
		return (status_t)length;
	buffer[length] = '\0';
	// An empty value counts as missing, which lets GetType fall back to sniffing.
	if (buffer[0] == '\0')
		return B_ENTRY_NOT_FOUND;
	strcpy(out, buffer);
	return B_OK;
}

status_t BNodeInfo::GetType(char* type) const
{
	if (type == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	status_t status = read_string_attr(fNode, B_MIME_TYPE_ATTR, type);
	if (status == B_OK)
		return B_OK;
	// No stored type: the type the system would give the file.
	std::string sniffed = kit::sniff_type(fNode->_Path());
	// Any failure to read the stored type leads here, not just a missing attribute.
	if (sniffed.empty())
		return B_ENTRY_NOT_FOUND;
	return kit::copy_out(sniffed, type, B_MIME_TYPE_LENGTH);
}

status_t BNodeInfo::SetType(const char* type)
{
	if (fStatus != B_OK)
		return fStatus;
	if (type == NULL) {
		status_t status = fNode->RemoveAttr(B_MIME_TYPE_ATTR);
		// Removing what is not there is a success, so clearing twice gives the same result.
		return status == B_ENTRY_NOT_FOUND ? B_OK : status;
	}
	if (!BMimeType::IsValid(type))
		return B_BAD_VALUE;
	ssize_t written =
	    fNode->WriteAttr(B_MIME_TYPE_ATTR, B_MIME_STRING_TYPE, 0, type, strlen(type) + 1);
	return written < 0 ? (status_t)written : B_OK;
}

status_t BNodeInfo::GetPreferredApp(char* signature, app_verb verb) const
{
	if (signature == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return read_string_attr(fNode, kPreferredAppAttr, signature);
}

status_t BNodeInfo::SetPreferredApp(const char* signature, app_verb verb)
{
	if (fStatus != B_OK)
		return fStatus;
	if (signature == NULL) {
		status_t status = fNode->RemoveAttr(kPreferredAppAttr);
		return status == B_ENTRY_NOT_FOUND ? B_OK : status;
	}
	if (!BMimeType::IsValid(signature))
		return B_BAD_VALUE;
	ssize_t written = fNode->WriteAttr(kPreferredAppAttr, B_MIME_STRING_TYPE, 0, signature,
	                                   strlen(signature) + 1);
	return written < 0 ? (status_t)written : B_OK;
}

// On success the caller owns *data, made with new[], and must release it with delete[]. On failure
// the three outputs are left untouched.
status_t BNodeInfo::GetIcon(uint8** data, size_t* size, type_code* type) const
{
	if (data == NULL || size == NULL || type == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	attr_info info;
	status_t status = fNode->GetAttrInfo(kVectorIconAttr, &info);
	if (status != B_OK)
		return status;
	std::vector<uint8> bytes((size_t)info.size);
	ssize_t got = fNode->ReadAttr(kVectorIconAttr, info.type, 0, bytes.data(), bytes.size());
	if (got < 0)
		return (status_t)got;
	*data = new uint8[got > 0 ? got : 1];
	// The array has at least one byte, so *data is a real array even for an empty icon, whose size
	// is given as 0. The count copied is what was read, which may be less than the size asked for
	// beforehand.
	memcpy(*data, bytes.data(), got);
	*size = (size_t)got;
	*type = info.type;
	return B_OK;
}

status_t BNodeInfo::SetIcon(const uint8* data, size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	if (data == NULL) {
		// NULL means removal only with size 0; a size without data is refused.
		if (size > 0)
			return B_BAD_VALUE;
		status_t status = fNode->RemoveAttr(kVectorIconAttr);
		return status == B_ENTRY_NOT_FOUND ? B_OK : status;
	}
	ssize_t written = fNode->WriteAttr(kVectorIconAttr, B_VECTOR_ICON_TYPE, 0, data, size);
	return written < 0 ? (status_t)written : B_OK;
}
