/*
 * Declares the base class for objects that get messages through a looper. A message can be passed
 * on along the chain of next handlers, and filters can be attached to a handler singly or as a
 * list. Observers register by notice code or for all codes, and SendNotices then reaches them.
 */
#ifndef _HANDLER_H
#define _HANDLER_H
#include <KitHeaderBegin.h>

#include <Archivable.h>
#include <SupportDefs.h>

class BLooper;
class BList;
class BMessage;
class BMessageFilter;
class BMessenger;

#define B_OBSERVE_WHAT_CHANGE "be:observe_change_what"
#define B_OBSERVE_ORIGINAL_WHAT "be:observe_orig_what"
// Has all bits set and stands for every code, so an ordinary notice shouldn't use it as its own.
const uint32 B_OBSERVER_OBSERVE_ALL = 0xffffffff;

// Receives messages on the thread of the looper it belongs to.
class BHandler : public BArchivable {
public:
	BHandler(const char* name = NULL);
	BHandler(BMessage* data);
	virtual ~BHandler();

	static BArchivable* Instantiate(BMessage* data);
	virtual status_t Archive(BMessage* data, bool deep = true) const;

	// Passes the message to the next handler; replies B_MESSAGE_NOT_UNDERSTOOD
	// to a waiting sender when there is none.
	virtual void MessageReceived(BMessage* message);

	BLooper* Looper() const;
	void SetName(const char* name);
	const char* Name() const;

	virtual void SetNextHandler(BHandler* handler);
	BHandler* NextHandler() const;

	virtual void AddFilter(BMessageFilter* filter);
	virtual bool RemoveFilter(BMessageFilter* filter);
	virtual void SetFilterList(BList* filters);
	BList* FilterList();

	// Tells whether the lock was gained; each success needs one matching UnlockLooper, and a
	// failure needs none.
	bool LockLooper();
	status_t LockLooperWithTimeout(bigtime_t timeout);
	void UnlockLooper();

	virtual BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
	                                   int32 what, const char* property);
	virtual status_t GetSupportedSuites(BMessage* data);

	// Observers: SendNotices sends B_OBSERVER_NOTICE_CHANGE to every watcher
	// of the code (and of all codes).
	status_t StartWatching(BMessenger target, uint32 what);
	status_t StartWatchingAll(BMessenger target);
	status_t StopWatching(BMessenger target, uint32 what);
	status_t StopWatchingAll(BMessenger target);
	status_t StartWatching(BHandler* observer, uint32 what);
	status_t StartWatchingAll(BHandler* observer);
	status_t StopWatching(BHandler* observer, uint32 what);
	status_t StopWatchingAll(BHandler* observer);
	virtual void SendNotices(uint32 what, const BMessage* notice = NULL);
	bool IsWatched() const;

	virtual status_t Perform(perform_code d, void* arg);

	class Private;

private:
	// There is no public setter for fLooper; friendship lets BLooper reach it.
	friend class BLooper;
	friend class BHandler::Private;

	// Private to keep handlers from being copied: a member-wise copy would share the fName,
	// fFilters and fObservers pointers and repeat fToken.
	BHandler(const BHandler&);
	BHandler& operator=(const BHandler&);

	void _Init(const char* name);

	char* fName;
	BLooper* fLooper;
	BHandler* fNextHandler;
	BList* fFilters;
	int32 fToken;
	// Only declared here, so its layout can change without altering the size of BHandler.
	struct Observers;
	Observers* fObservers;
};

#include <KitHeaderEnd.h>
#endif
