#ifndef _MIME_TYPE_H
#define _MIME_TYPE_H
#include <KitHeaderBegin.h>

#include <StorageDefs.h>
#include <SupportDefs.h>

struct entry_ref;

// A MIME type string ("supertype/subtype").
class BMimeType {
public:
	BMimeType();
	BMimeType(const char* type);
	virtual ~BMimeType();

	status_t SetTo(const char* type);
	void Unset();
	status_t InitCheck() const;

	const char* Type() const;
	bool IsValid() const;
	bool IsSupertypeOnly() const;
	status_t GetSupertype(BMimeType* supertype) const;

	bool operator==(const BMimeType& type) const;
	bool operator==(const char* type) const;

	static bool IsValid(const char* type);

	// The type the file's name and first bytes show (the file's stored type
	// is not consulted). B_ENTRY_NOT_FOUND when nothing is recognised.
	static status_t GuessMimeType(const entry_ref* file, BMimeType* type);
	static status_t GuessMimeType(const char* filename, BMimeType* type);
	static status_t GuessMimeType(const void* buffer, int32 length, BMimeType* type);

private:
	char fType[B_MIME_TYPE_LENGTH];
	status_t fStatus;
};

#include <KitHeaderEnd.h>
#endif
