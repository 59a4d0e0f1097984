/*
 * Keeps named clipboards in one process-wide store and gives each BClipboard object a private
 * working copy of one of them. The outermost Lock refills the copy from the store, the caller
 * edits it through Data, and Commit publishes it, raises the count and notifies the watchers.
 * Objects with the same name share contents, count and watchers. The store's mutex guards that
 * shared state, while the object's own lock guards the working copy. A backend, when set, is
 * handed each commit and can replace what Revert loads.
 */
#include <Clipboard.h>

#include <Application.h>
#include <Message.h>

#include "platform/app/AppHooks.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

BClipboard* be_clipboard = NULL;

namespace {

// The contents of every clipboard of the process, by name.
struct Contents {
	BMessage data;
	// Goes up by one per commit, so an object whose fCount differs from it holds an outdated copy.
	uint32 count = 0;
	BMessenger source;
	std::vector<BMessenger> watchers;
};

struct Store {
	std::mutex lock;
	std::map<std::string, Contents> clipboards;
};

Store& TheStore()
{
	// Allocated once and not deleted, so code that runs during static destruction still finds a
	// store.
	static Store* store = new Store;
	return *store;
}

std::atomic<kit::ClipboardBackend*> sBackend{nullptr};

} // namespace

namespace kit {

void SetClipboardBackend(ClipboardBackend* backend)
{
	sBackend = backend;
}

} // namespace kit

BClipboard::BClipboard(const char* name, bool transient)
    : fName(strdup(name != NULL ? name : "system")), fData(new BMessage), fLock("clipboard"),
      fCount(0)
{
}

BClipboard::~BClipboard()
{
	delete fData;
	free(fName);
}

const char* BClipboard::Name() const
{
	return fName;
}

uint32 BClipboard::LocalCount() const
{
	return fCount;
}

uint32 BClipboard::SystemCount() const
{
	Store& store = TheStore();
	std::lock_guard<std::mutex> guard(store.lock);
	// Looking up an unknown name creates an empty entry, whose count is 0.
	return store.clipboards[fName].count;
}

status_t BClipboard::StartWatching(BMessenger target)
{
	if (!target.IsValid())
		return B_BAD_VALUE;
	Store& store = TheStore();
	std::lock_guard<std::mutex> guard(store.lock);
	store.clipboards[fName].watchers.push_back(target);
	return B_OK;
}

status_t BClipboard::StopWatching(BMessenger target)
{
	Store& store = TheStore();
	std::lock_guard<std::mutex> guard(store.lock);
	std::vector<BMessenger>& watchers = store.clipboards[fName].watchers;
	for (auto i = watchers.begin(); i != watchers.end(); ++i) {
		if (*i == target) {
			watchers.erase(i);
			return B_OK;
		}
	}
	return B_BAD_VALUE;
}

bool BClipboard::Lock()
{
	if (!fLock.Lock())
		return false;
	// A nested Lock must not reload, or it would throw away edits made since the outer one.
	if (fLock.CountLocks() == 1)
		Revert();
	return true;
}

void BClipboard::Unlock()
{
	fLock.Unlock();
}

bool BClipboard::IsLocked() const
{
	return fLock.IsLocked();
}

status_t BClipboard::Clear()
{
	if (!IsLocked())
		return B_NOT_ALLOWED;
	fData->MakeEmpty();
	fData->what = 0;
	return B_OK;
}

status_t BClipboard::Commit()
{
	return Commit(false);
}

status_t BClipboard::Commit(bool failIfChanged)
{
	if (!IsLocked())
		return B_NOT_ALLOWED;
	std::vector<BMessenger> watchers;
	{
		Store& store = TheStore();
		std::lock_guard<std::mutex> guard(store.lock);
		Contents& contents = store.clipboards[fName];
		// If this object loaded count 3 and another has since committed, 4 != 3 stops here with
		// nothing published.
		if (failIfChanged && contents.count != fCount)
			return B_ERROR;
		contents.data = *fData;
		contents.count++;
		contents.source = be_app_messenger;
		fCount = contents.count;
		fDataSource = contents.source;
		// Copied so that the messages go out after the store's mutex is released.
		watchers = contents.watchers;
	}
	if (kit::ClipboardBackend* backend = sBackend)
		backend->Store(fName, *fData);
	for (const BMessenger& watcher : watchers) {
		BMessage changed(B_CLIPBOARD_CHANGED);
		watcher.SendMessage(&changed);
	}
	return B_OK;
}

status_t BClipboard::Revert()
{
	if (!IsLocked())
		return B_NOT_ALLOWED;
	Store& store = TheStore();
	std::unique_lock<std::mutex> guard(store.lock);
	Contents& contents = store.clipboards[fName];
	*fData = contents.data;
	fCount = contents.count;
	fDataSource = contents.source;
	guard.unlock();
	if (kit::ClipboardBackend* backend = sBackend) {
		BMessage outside;
		if (backend->Load(fName, &outside))
			*fData = outside;
	}
	return B_OK;
}

BMessenger BClipboard::DataSource() const
{
	return fDataSource;
}

BMessage* BClipboard::Data() const
{
	return IsLocked() ? fData : NULL;
}
