#ifndef KIT_APP_HOOKS_H
#define KIT_APP_HOOKS_H

#include <SupportDefs.h>

class BCursor;
class BMessage;
class BWindow;

namespace kit {

// What the application object needs from the interface kit: its windows and
// the cursor. The interface kit installs these once; without them the
// application has no windows.
struct WindowHooks {
	int32 (*countWindows)();
	BWindow* (*windowAt)(int32 index);
	// Asks every window to quit (or makes it quit when forced); true when all
	// of them did.
	bool (*quitAllWindows)(bool force);
	void (*showCursor)();
	void (*hideCursor)();
	void (*obscureCursor)();
	bool (*isCursorHidden)();
	void (*setCursorData)(const void* cursor);
	void (*setCursor)(const BCursor* cursor, bool sync);
};

void SetWindowHooks(const WindowHooks* hooks);
const WindowHooks* GetWindowHooks();

// Where a clipboard's contents live beyond this process (the X CLIPBOARD
// selection). Without a backend, clipboards are shared inside the process.
class ClipboardBackend {
public:
	virtual ~ClipboardBackend() {}
	// Fills the message with the current contents; false to keep the
	// process's own copy.
	virtual bool Load(const char* clipboardName, BMessage* into) = 0;
	// Publishes new contents after a commit.
	virtual void Store(const char* clipboardName, const BMessage& data) = 0;
};

// The backend is not owned; pass NULL to remove it.
void SetClipboardBackend(ClipboardBackend* backend);

} // namespace kit

#endif
