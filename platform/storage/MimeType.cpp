/*
 * Holds one MIME type string with a status, and guesses types through the sniffer. SetTo checks
 * the string before copying it, so fType holds a valid type whenever fStatus is B_OK, and the
 * other methods test the status before they use it. The three GuessMimeType calls differ in what
 * they look at: the node on disk, the name alone or the bytes alone.
 */
#include <MimeType.h>

#include <Entry.h>
#include <Path.h>

#include "platform/storage/MimeSniffer.h"

#include <ctype.h>
#include <string.h>

static bool valid_type_char(char c)
{
	// The unsigned casts make bytes above 0x7f fail the range test where char is signed. NUL fails
	// it too, before strchr could match its own terminator.
	return (unsigned char)c > 0x20 && (unsigned char)c < 0x7f &&
	       strchr("()<>@,;:\\\"[]?=", c) == NULL;
}

bool BMimeType::IsValid(const char* type)
{
	// The length limit leaves room for the closing NUL in a buffer of B_MIME_TYPE_LENGTH.
	if (type == NULL || type[0] == '\0' || strlen(type) >= B_MIME_TYPE_LENGTH)
		return false;
	int slashes = 0;
	size_t length = strlen(type);
	for (size_t i = 0; i < length; i++) {
		if (type[i] == '/') {
			// A slash needs text on both sides: "text" and "text/plain" pass, "text/", "/plain"
			// and "a/b/c" don't.
			if (++slashes > 1 || i == 0 || i + 1 == length)
				return false;
		} else if (!valid_type_char(type[i])) {
			return false;
		}
	}
	return true;
}

BMimeType::BMimeType() : fStatus(B_NO_INIT)
{
	fType[0] = '\0';
}

BMimeType::BMimeType(const char* type) : fStatus(B_NO_INIT)
{
	fType[0] = '\0';
	SetTo(type);
}

BMimeType::~BMimeType() {}

status_t BMimeType::SetTo(const char* type)
{
	Unset();
	if (!IsValid(type))
		return fStatus = B_BAD_VALUE;
	strcpy(fType, type);
	return fStatus = B_OK;
}

void BMimeType::Unset()
{
	fType[0] = '\0';
	fStatus = B_NO_INIT;
}

status_t BMimeType::InitCheck() const
{
	return fStatus;
}

const char* BMimeType::Type() const
{
	return fStatus == B_OK ? fType : NULL;
}

bool BMimeType::IsValid() const
{
	return fStatus == B_OK;
}

bool BMimeType::IsSupertypeOnly() const
{
	return fStatus == B_OK && strchr(fType, '/') == NULL;
}

status_t BMimeType::GetSupertype(BMimeType* supertype) const
{
	if (supertype == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	const char* slash = strchr(fType, '/');
	if (slash == NULL)
		return B_BAD_VALUE;
	// The copy is made before SetTo clears its target, so supertype may be this very object.
	char super[B_MIME_TYPE_LENGTH];
	size_t length = slash - fType;
	memcpy(super, fType, length);
	super[length] = '\0';
	return supertype->SetTo(super);
}

bool BMimeType::operator==(const BMimeType& type) const
{
	// Two objects without a valid type are equal; one with and one without are not.
	if (fStatus != B_OK || type.fStatus != B_OK)
		return fStatus != B_OK && type.fStatus != B_OK;
	return strcasecmp(fType, type.fType) == 0;
}

bool BMimeType::operator==(const char* type) const
{
	if (fStatus != B_OK || type == NULL)
		return false;
	return strcasecmp(fType, type) == 0;
}

static status_t set_guess(const std::string& guess, BMimeType* type)
{
	// Without a guess the caller's type keeps its old value.
	if (guess.empty())
		return B_ENTRY_NOT_FOUND;
	return type->SetTo(guess.c_str());
}

status_t BMimeType::GuessMimeType(const entry_ref* file, BMimeType* type)
{
	if (file == NULL || type == NULL)
		return B_BAD_VALUE;
	BPath path(file);
	if (path.InitCheck() != B_OK)
		return path.InitCheck();
	return set_guess(kit::sniff_type(path.Path()), type);
}

status_t BMimeType::GuessMimeType(const char* filename, BMimeType* type)
{
	if (filename == NULL || type == NULL)
		return B_BAD_VALUE;
	// Only the part after the last slash counts, so a dot in a folder name can't pass for an
	// extension. The file need not exist.
	const char* slash = strrchr(filename, '/');
	return set_guess(kit::type_for_name(slash != NULL ? slash + 1 : filename), type);
}

status_t BMimeType::GuessMimeType(const void* buffer, int32 length, BMimeType* type)
{
	if (buffer == NULL || length < 0 || type == NULL)
		return B_BAD_VALUE;
	return set_guess(kit::type_for_content(static_cast<const unsigned char*>(buffer), length),
	                 type);
}
