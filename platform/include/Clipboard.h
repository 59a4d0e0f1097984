#ifndef _CLIPBOARD_H
#define _CLIPBOARD_H
#include <KitHeaderBegin.h>

#include <Locker.h>
#include <Messenger.h>
#include <SupportDefs.h>

class BMessage;

// A named clipboard. Lock loads the current contents into Data(); change
// Data() between Clear and Commit; Unlock when done. Data is a message whose
// fields are named after MIME types ("text/plain" as B_MIME_TYPE data).
class BClipboard {
public:
	BClipboard(const char* name, bool transient = false);
	virtual ~BClipboard();

	const char* Name() const;

	uint32 LocalCount() const;
	uint32 SystemCount() const;
	// The target gets B_CLIPBOARD_CHANGED after each commit.
	status_t StartWatching(BMessenger target);
	status_t StopWatching(BMessenger target);

	bool Lock();
	void Unlock();
	bool IsLocked() const;

	status_t Clear();
	status_t Commit();
	status_t Commit(bool failIfChanged);
	status_t Revert();

	BMessenger DataSource() const;
	BMessage* Data() const;

private:
	BClipboard(const BClipboard&);
	BClipboard& operator=(const BClipboard&);

	char* fName;
	BMessage* fData;
	BLocker fLock;
	uint32 fCount;
	BMessenger fDataSource;
};

extern BClipboard* be_clipboard;

#include <KitHeaderEnd.h>
#endif
