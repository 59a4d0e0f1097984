#ifndef _LOOPER_H
#define _LOOPER_H
#include <KitHeaderBegin.h>

#include <Handler.h>
#include <List.h>
#include <OS.h>
#include <SupportDefs.h>

class BMessage;
class BMessageQueue;

#define B_LOOPER_PORT_DEFAULT_CAPACITY 200

// A thread with a queue of messages and a recursive lock. Handlers run on the
// looper's thread with the looper locked, one message at a time, in order.
class BLooper : public BHandler {
public:
	BLooper(const char* name = NULL, int32 priority = B_NORMAL_PRIORITY,
	        int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
	BLooper(BMessage* data);
	virtual ~BLooper();

	static BArchivable* Instantiate(BMessage* data);
	virtual status_t Archive(BMessage* data, bool deep = true) const;

	// Queue a copy and return at once; never waits for the looper's lock. A
	// looper that does not run yet keeps the message until it does.
	status_t PostMessage(uint32 command);
	status_t PostMessage(BMessage* message);
	status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = NULL);
	status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = NULL);

	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	virtual void MessageReceived(BMessage* message);
	BMessage* CurrentMessage() const;
	// The caller owns the current message afterwards.
	BMessage* DetachCurrentMessage();
	void DispatchExternalMessage(BMessage* message, BHandler* handler, bool& detached);
	BMessageQueue* MessageQueue() const;
	bool IsMessageWaiting() const;

	void AddHandler(BHandler* handler);
	bool RemoveHandler(BHandler* handler);
	int32 CountHandlers() const;
	BHandler* HandlerAt(int32 index) const;
	int32 IndexOf(BHandler* handler) const;

	BHandler* PreferredHandler() const;
	void SetPreferredHandler(BHandler* handler);

	// Starts the looper's thread; the looper must be locked by the caller,
	// and Run unlocks it.
	virtual thread_id Run();
	// Runs the loop on the calling thread.
	void Loop();
	// Ends the loop and deletes the looper; from another thread the caller
	// must hold the lock, and Quit waits for the looper's thread to end.
	virtual void Quit();
	virtual bool QuitRequested();

	bool Lock();
	void Unlock();
	bool IsLocked() const;
	status_t LockWithTimeout(bigtime_t timeout);
	thread_id Thread() const;
	team_id Team() const;
	static BLooper* LooperForThread(thread_id thread);

	thread_id LockingThread() const;
	int32 CountLocks() const;
	int32 CountLockRequests() const;
	sem_id Sem() const;

	virtual BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
	                                   int32 what, const char* property);
	virtual status_t GetSupportedSuites(BMessage* data);

	virtual void AddCommonFilter(BMessageFilter* filter);
	virtual bool RemoveCommonFilter(BMessageFilter* filter);
	virtual void SetCommonFilterList(BList* filters);
	BList* CommonFilterList() const;

	virtual status_t Perform(perform_code d, void* arg);

	class Private;

protected:
	// The next waiting message, waiting at most the timeout (NULL if none).
	BMessage* MessageFromPort(bigtime_t timeout = B_INFINITE_TIMEOUT);

private:
	friend class BLooper::Private;

	BLooper(const BLooper&);
	BLooper& operator=(const BLooper&);

	struct Data;
	Data* fData;
};

#include <KitHeaderEnd.h>
#endif

// Programs of the platform's era use the whole kit after this header alone.
#ifndef _KIT_OUTER_LEVEL
#include <Be.h>
#endif
