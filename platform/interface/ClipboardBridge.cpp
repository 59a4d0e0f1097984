/*
 * Copies between the "system" clipboard's BMessage and the display's MIME-typed clipboard. Load
 * brings in plain text alone, while Store sends out the message's B_MIME_TYPE fields. Both do
 * nothing for another clipboard name or when no display is open.
 */
#include "platform/interface/ClipboardBridge.h"

#include <Message.h>
#include <TypeConstants.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/AppHooks.h"
#include "platform/display/Backend.h"

namespace kit {

namespace {

const char* kSystemClipboard = "system";

class DisplayClipboard : public ClipboardBackend {
public:
	bool Load(const char* clipboardName, BMessage* into) override
	{
		if (strcmp(clipboardName, kSystemClipboard) != 0 || !DisplayOpen())
			return false;
		DisplayBackend& display = Display();
		if (!display.ClipboardOwnedElsewhere())
			return false;
		// When the other program does not answer, the process keeps its own copy.
		std::string text;
		if (!display.GetClipboard("text/plain", &text))
			return false;
		// Cleared only once the text has arrived, so a false return leaves the message as the
		// caller passed it.
		into->MakeEmpty();
		into->AddData("text/plain", B_MIME_TYPE, text.data(), (ssize_t)text.size());
		return true;
	}

	void Store(const char* clipboardName, const BMessage& data) override
	{
		if (strcmp(clipboardName, kSystemClipboard) != 0 || !DisplayOpen())
			return;
		std::vector<std::pair<std::string, std::string>> contents;
		char* name;
		type_code type;
		int32 count;
		// Walks the field names by index until none is left; only the first value of each name is
		// published.
		for (int32 i = 0; data.GetInfo(B_MIME_TYPE, i, &name, &type, &count) == B_OK; i++) {
			const void* bytes;
			ssize_t size;
			if (data.FindData(name, B_MIME_TYPE, 0, &bytes, &size) == B_OK)
				contents.emplace_back(name, std::string((const char*)bytes, size));
		}
		Display().SetClipboard(contents);
	}
};

} // namespace

void InstallClipboardBridge()
{
	// Registered by address, so it has to outlive this call.
	static DisplayClipboard sBridge;
	SetClipboardBackend(&sBridge);
}

} // namespace kit
