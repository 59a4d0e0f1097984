#ifndef _APP_FILE_INFO_H
#define _APP_FILE_INFO_H
#include <KitHeaderBegin.h>

#include <Mime.h>
#include <NodeInfo.h>
#include <SupportDefs.h>

class BBitmap;
class BFile;
class BResources;

enum version_kind { B_APP_VERSION_KIND = 0, B_SYSTEM_VERSION_KIND = 1 };

enum info_variety {
	B_DEVELOPMENT_VERSION = 0,
	B_ALPHA_VERSION,
	B_BETA_VERSION,
	B_GAMMA_VERSION,
	B_GOLDEN_MASTER_VERSION,
	B_FINAL_VERSION
};

struct version_info {
	uint32 major;
	uint32 middle;
	uint32 minor;
	uint32 variety;
	uint32 internal;
	char short_info[64];
	char long_info[256];
};

enum info_location { B_USE_ATTRIBUTES = 0x1, B_USE_RESOURCES = 0x2, B_USE_BOTH_LOCATIONS = 0x3 };

// What a program file says about the program: its signature, launch flags,
// versions and icons. They are kept as resources of the file ("BEOS:APP_SIG"
// 'MIMS' 1, "BEOS:APP_FLAGS" 'APPF' 1, "BEOS:APP_VERSION" 'APPV' 1,
// "BEOS:L:STD_ICON" 'ICON' 101, "BEOS:M:STD_ICON" 'MICN' 101, "BEOS:ICON"
// 'VICN' 101) and as attributes of the same names.
class BMessage;

class BAppFileInfo : public BNodeInfo {
public:
	BAppFileInfo();
	BAppFileInfo(BFile* file);
	virtual ~BAppFileInfo();

	status_t SetTo(BFile* file);
	status_t InitCheck() const;

	status_t GetSignature(char* signature) const;
	status_t SetSignature(const char* signature);

	status_t GetAppFlags(uint32* flags) const;
	status_t SetAppFlags(uint32 flags);
	status_t RemoveAppFlags();

	status_t GetVersionInfo(version_info* info, version_kind kind) const;
	status_t SetVersionInfo(const version_info* info, version_kind kind);

	// Icons as B_CMAP8 bitmaps of 16 x 16 (B_MINI_ICON) or 32 x 32
	// (B_LARGE_ICON); other colour spaces are converted.
	status_t GetIcon(BBitmap* icon, icon_size which = B_LARGE_ICON) const;
	status_t SetIcon(const BBitmap* icon, icon_size which = B_LARGE_ICON);
	// The vector icon's bytes; GetIcon gives a buffer to delete[].
	status_t GetIcon(uint8** data, size_t* size) const;
	status_t SetIcon(const uint8* data, size_t size);

	// The document types the program handles: a message with a string
	// field "types" ("BEOS:FILE_TYPES" 'MSGG' 1).
	status_t GetSupportedTypes(BMessage* types) const;
	status_t SetSupportedTypes(const BMessage* types, bool syncAll = false);
	bool IsSupportedType(const char* type) const;

	void SetInfoLocation(info_location location);
	bool IsUsingAttributes() const;
	bool IsUsingResources() const;

private:
	BAppFileInfo(const BAppFileInfo&);
	BAppFileInfo& operator=(const BAppFileInfo&);

	status_t _Read(const char* name, type_code type, int32 id, void* buffer, size_t length,
	               size_t* found) const;
	status_t _ReadAll(const char* name, type_code type, int32 id, char** data, size_t* size) const;
	status_t _Write(const char* name, type_code type, int32 id, const void* data, size_t length);
	status_t _Remove(const char* name, type_code type, int32 id);

	BFile* fFile;
	BResources* fResources;
	info_location fWhere;
	status_t fStatus;
};

#include <KitHeaderEnd.h>
#endif
