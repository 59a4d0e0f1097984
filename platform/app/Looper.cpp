/*
 * Runs a message loop on one thread: messages wait in a queue, and the loop takes them one at a
 * time under the looper's lock, picks a handler by token, applies the filters and calls
 * DispatchMessage. A looper is constructed locked; Run starts a new thread for the loop and Loop
 * uses the calling one, and both release that lock first. Quit ends a running loop with a flag
 * when called on the loop's thread, or with a queued message from another. The lock is shared
 * rather than owned, so threads waiting for it can outlast the looper.
 */
#include <Looper.h>

#include <Message.h>
#include <MessageFilter.h>
#include <MessageQueue.h>
#include <Messenger.h>

#include "platform/app/HandlerPrivate.h"
#include "platform/app/LooperPrivate.h"
#include "platform/app/MessagePrivate.h"
#include "platform/app/MessageQueuePrivate.h"
#include "platform/app/TokenSpace.h"

#include <stdio.h>
#include <unistd.h>

#include <atomic>

using kit::TokenSpace;

struct BLooper::Data {
	BMessageQueue queue;
	// Held by shared pointer so that Quit, LockWithTimeout and the destructor can go on using the
	// lock after this struct is deleted.
	std::shared_ptr<kit::LooperLock> lock = std::make_shared<kit::LooperLock>();
	BList handlers;
	BHandler* preferred = NULL;
	// The message being dispatched. DetachCurrentMessage sets it to NULL, which tells RunLoop that
	// it must not delete the message.
	BMessage* current = NULL;
	BList* commonFilters = NULL;
	// Atomic because both Run and the loop's own thread write it, and Thread reads it without
	// taking the lock. It stays -1 until the looper is started.
	std::atomic<thread_id> thread{-1};
	int32 priority = B_NORMAL_PRIORITY;
	bool runCalled = false;
	bool running = false;
	// Looked at once per message, after the dispatch, so setting it lets the current message
	// finish.
	bool terminating = false;
	bool deleteOnQuit = true;
};

// #pragma mark - Private

BMessageQueue* BLooper::Private::Queue()
{
	return &fLooper->fData->queue;
}

int32 BLooper::Private::Token() const
{
	return BHandler::Private(fLooper).Token();
}

const std::shared_ptr<kit::LooperLock>& BLooper::Private::Lock() const
{
	return fLooper->fData->lock;
}

bool BLooper::Private::IsRunning() const
{
	return fLooper->fData->running;
}

void BLooper::Private::SetDeleteOnQuit(bool deleteOnQuit)
{
	fLooper->fData->deleteOnQuit = deleteOnQuit;
}

void BLooper::Private::PostQuit()
{
	// The queue takes the allocated message; RunLoop deletes it when it arrives.
	fLooper->fData->queue.AddMessage(new BMessage(kit::kQuitLooperCode));
}

namespace {

// The command, the delivery and the source must all fit. A filter for B_REMOTE_SOURCE matches
// nothing here.
bool FilterMatches(BMessageFilter* filter, BMessage* message)
{
	if (!filter->FiltersAnyCommand() && filter->Command() != message->what)
		return false;
	switch (filter->MessageDelivery()) {
		case B_DROPPED_DELIVERY:
			if (!message->WasDropped())
				return false;
			break;
		case B_PROGRAMMED_DELIVERY:
			if (message->WasDropped())
				return false;
			break;
		default:
			break;
	}
	// Every message comes from this process.
	return filter->MessageSource() != B_REMOTE_SOURCE;
}

int32 LooperThread(void* data)
{
	BLooper* looper = static_cast<BLooper*>(data);
	BLooper::Private(looper).RunLoop();
	return B_OK;
}

} // namespace

// The filters may be changed by the classes that own them; reach the private
// hook through the friend declaration.
class BMessageFilter::Private {
public:
	// Runs the filters in list order. Each may replace *target, and the next one sees the
	// replacement. A filter that skips the message or sets the target to NULL ends the run, and
	// the message is not dispatched. The count is read again each round, since a filter function
	// may change the list.
	static filter_result Apply(BList* filters, BMessage* message, BHandler** target)
	{
		if (filters == NULL)
			return B_DISPATCH_MESSAGE;
		for (int32 i = 0; i < filters->CountItems(); i++) {
			BMessageFilter* filter = static_cast<BMessageFilter*>(filters->ItemAt(i));
			if (filter == NULL || !FilterMatches(filter, message))
				continue;
			filter_result result = filter->FilterFunction() != NULL
			                           ? filter->FilterFunction()(message, target, filter)
			                           : filter->Filter(message, target);
			if (result == B_SKIP_MESSAGE || *target == NULL)
				return B_SKIP_MESSAGE;
		}
		return B_DISPATCH_MESSAGE;
	}

	static void SetLooper(BList* filters, BLooper* looper)
	{
		if (filters == NULL)
			return;
		for (int32 i = 0; i < filters->CountItems(); i++)
			static_cast<BMessageFilter*>(filters->ItemAt(i))->_SetLooper(looper);
	}
};

void BLooper::Private::RunLoop()
{
	BLooper* looper = fLooper;
	BLooper::Data* data = looper->fData;
	// Run has already stored this id, but Loop has not, so the thread records itself here for
	// both.
	data->thread = find_thread(NULL);
	TokenSpace::Default().SetLooperThread(Token(), data->thread);
	data->running = true;
	BMessageQueue::Private queue(&data->queue);

	while (true) {
		// Messages stay in the queue until the looper is locked, so a thread
		// holding the lock sees all of them in MessageQueue().
		queue.WaitUntilNotEmpty();
		if (!looper->Lock())
			break;
		BMessage* message = data->queue.NextMessage();
		// Another thread may have held the lock and emptied the queue between the wait and the
		// Lock above.
		if (message == NULL) {
			looper->Unlock();
			continue;
		}
		// The loop is left with the lock still held, as the code after it expects.
		if (message->what == kit::kQuitLooperCode) {
			delete message;
			data->terminating = true;
			break;
		}

		// Find the handler the message is meant for.
		int32 token = BMessage::Private(message).Target();
		BHandler* handler = NULL;
		// A message without a particular target goes to the preferred handler, or to the looper if
		// there is none. Any other token is looked up among this looper's own handlers. If that
		// handler has left, handler stays NULL and the message is deleted undispatched, which
		// answers a waiting sender with B_NO_REPLY.
		if (token == kit::kPreferredToken || token == kit::kNullToken) {
			handler = data->preferred != NULL ? data->preferred : looper;
		} else {
			for (int32 i = 0; i < data->handlers.CountItems(); i++) {
				BHandler* candidate = static_cast<BHandler*>(data->handlers.ItemAtFast(i));
				if (BHandler::Private(candidate).Token() == token) {
					handler = candidate;
					break;
				}
			}
		}

		// Must come before the dispatch: for a message without a waiter, SendReply refuses to
		// answer unless it was delivered.
		BMessage::Private(message).SetDelivered();
		data->current = message;
		if (handler != NULL) {
			filter_result result =
			    BMessageFilter::Private::Apply(data->commonFilters, message, &handler);
			// A filter may send the message on to another handler, with
			// filters of its own.
			BHandler* filtered = NULL;
			// Repeats until the target stops changing. If the first handler's filters redirect to
			// a second, the second one's filters run next; when those leave the target alone,
			// handler equals filtered and the loop ends.
			while (result == B_DISPATCH_MESSAGE && handler != filtered) {
				filtered = handler;
				result = BMessageFilter::Private::Apply(handler->FilterList(), message, &handler);
			}
			if (result == B_DISPATCH_MESSAGE && handler != NULL)
				looper->DispatchMessage(message, handler);
		}
		// After DetachCurrentMessage the message belongs to whoever detached it and may already be
		// deleted, so only the pointer is compared.
		if (data->current == message) {
			data->current = NULL;
			delete message;
		}

		// Quit on this thread only set the flag, which is why the looper can still be used here.
		if (data->terminating)
			break;
		looper->Unlock();
	}

	data->running = false;
	// The lock is still held at this point. The destructor releases it for a looper that is
	// deleted; one that outlives its loop is unlocked here.
	if (data->deleteOnQuit)
		delete looper;
	else
		looper->Unlock();
}

// #pragma mark - BLooper

BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
    : BHandler(name), fData(new Data)
{
	fData->priority = priority;
	TokenSpace::Default().AddLooper(BLooper::Private(this).Token(), this, fData->lock);
	// The looper is the first of its own handlers, so the token search in RunLoop finds it like
	// the others.
	AddHandler(this);
	// A new looper belongs to the thread that made it until Run.
	Lock();
}

// The cast selects the constructor that takes a name, as a bare NULL would fit this one too. The
// name is set afterwards, if the archive has one.
BLooper::BLooper(BMessage* data) : BLooper(static_cast<const char*>(NULL))
{
	const char* name;
	if (data != NULL && data->FindString("_name", &name) == B_OK)
		SetName(name);
}

BLooper::~BLooper()
{
	// Keeps the lock alive past the deletion of fData, for the unlocking at the end.
	std::shared_ptr<kit::LooperLock> lock = fData->lock;
	lock->dead = true;
	TokenSpace::Default().RemoveLooper(BLooper::Private(this).Token());

	// Messages nobody will handle: waiting senders get B_NO_REPLY.
	while (BMessage* message = fData->queue.NextMessage())
		delete message;
	// Handlers are detached, not deleted. The looper is in this list as well, so clearing its
	// pointer keeps the BHandler destructor from calling RemoveHandler after fData is gone.
	for (int32 i = fData->handlers.CountItems() - 1; i >= 0; i--) {
		BHandler* handler = static_cast<BHandler*>(fData->handlers.ItemAtFast(i));
		BHandler::Private(handler).SetLooper(NULL);
	}
	if (fData->commonFilters != NULL) {
		for (int32 i = 0; i < fData->commonFilters->CountItems(); i++)
			delete static_cast<BMessageFilter*>(fData->commonFilters->ItemAtFast(i));
		delete fData->commonFilters;
	}
	delete fData->current;
	delete fData;
	fData = NULL;
	// Threads waiting for the lock wake up and see that the looper is gone.
	while (lock->locker.IsLocked())
		lock->locker.Unlock();
}

BArchivable* BLooper::Instantiate(BMessage* data)
{
	if (!validate_instantiation(data, "BLooper"))
		return NULL;
	return new BLooper(data);
}

status_t BLooper::Archive(BMessage* data, bool deep) const
{
	return BHandler::Archive(data, deep);
}

status_t BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	return PostMessage(&message, this, NULL);
}

status_t BLooper::PostMessage(BMessage* message)
{
	return PostMessage(message, this, NULL);
}

status_t BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
	BMessage message(command);
	return PostMessage(&message, handler, replyTo);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
	if (message == NULL)
		return B_BAD_VALUE;
	BMessenger target;
	status_t status = target.SetTo(handler, this);
	if (status != B_OK)
		return status;
	return target.SendMessage(message, replyTo);
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	// Only a request addressed to the looper itself asks QuitRequested; another handler gets the
	// same code through MessageReceived. The reply goes out before Quit, because Quit deletes a
	// looper that never ran.
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		bool quit = QuitRequested();
		if (message->IsSourceWaiting()) {
			BMessage reply(B_REPLY);
			reply.AddBool("result", quit);
			message->SendReply(&reply);
		}
		if (quit)
			Quit();
		return;
	}
	handler->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}

BMessage* BLooper::CurrentMessage() const
{
	return fData->current;
}

BMessage* BLooper::DetachCurrentMessage()
{
	BMessage* message = fData->current;
	fData->current = NULL;
	return message;
}

// Makes a message from outside the queue the current one, so that CurrentMessage and
// DetachCurrentMessage work during its dispatch, then restores the previous one. If detached comes
// back true, the message was taken over and the caller must leave it alone.
void BLooper::DispatchExternalMessage(BMessage* message, BHandler* handler, bool& detached)
{
	BMessage* previous = fData->current;
	fData->current = message;
	DispatchMessage(message, handler);
	detached = fData->current != message;
	fData->current = previous;
}

BMessageQueue* BLooper::MessageQueue() const
{
	return &fData->queue;
}

bool BLooper::IsMessageWaiting() const
{
	return !fData->queue.IsEmpty();
}

void BLooper::AddHandler(BHandler* handler)
{
	// A handler belongs to one looper at a time; one that is already attached is ignored without
	// an error.
	if (handler == NULL || handler->Looper() != NULL)
		return;
	fData->handlers.AddItem(handler);
	BHandler::Private(handler).SetLooper(this);
	BMessageFilter::Private::SetLooper(handler->FilterList(), this);
	// Unhandled messages then end up at the looper, unless the handler already names another
	// successor.
	if (handler != this && handler->NextHandler() == NULL)
		handler->SetNextHandler(this);
}

bool BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == NULL || handler == this || handler->Looper() != this)
		return false;
	fData->handlers.RemoveItem(handler);
	BHandler::Private(handler).SetLooper(NULL);
	BMessageFilter::Private::SetLooper(handler->FilterList(), NULL);
	// Undoes only the link that AddHandler makes; a successor chosen by someone else stays.
	if (handler->NextHandler() == this)
		handler->SetNextHandler(NULL);
	if (fData->preferred == handler)
		fData->preferred = NULL;
	return true;
}

int32 BLooper::CountHandlers() const
{
	return fData->handlers.CountItems();
}

BHandler* BLooper::HandlerAt(int32 index) const
{
	return static_cast<BHandler*>(fData->handlers.ItemAt(index));
}

int32 BLooper::IndexOf(BHandler* handler) const
{
	return fData->handlers.IndexOf(handler);
}

BHandler* BLooper::PreferredHandler() const
{
	return fData->preferred;
}

void BLooper::SetPreferredHandler(BHandler* handler)
{
	if (handler != NULL && handler->Looper() != this)
		return;
	fData->preferred = handler;
}

thread_id BLooper::Run()
{
	if (fData->runCalled) {
		fprintf(stderr, "BLooper::Run() called twice\n");
		return B_ERROR;
	}
	fData->runCalled = true;
	thread_id thread =
	    spawn_thread(LooperThread, Name() != NULL ? Name() : "looper", fData->priority, this);
	if (thread < 0)
		return thread;
	// A spawned thread stays suspended until resume_thread, so its id is recorded and the lock
	// released before the loop can start.
	fData->thread = thread;
	TokenSpace::Default().SetLooperThread(BLooper::Private(this).Token(), thread);
	Unlock();
	resume_thread(thread);
	return thread;
}

void BLooper::Loop()
{
	fData->runCalled = true;
	Unlock();
	BLooper::Private(this).RunLoop();
}

void BLooper::Quit()
{
	thread_id self = find_thread(NULL);
	if (!fData->runCalled) {
		// Never ran: the caller holds the lock and the looper goes now.
		delete this;
		return;
	}
	if (fData->thread == self) {
		// The object cannot go while its own loop is still using it; RunLoop finishes the current
		// message and then deletes it.
		fData->terminating = true;
		return;
	}
	// Another thread: the loop ends once it reaches this request.
	thread_id thread = fData->thread;
	bool deleteOnQuit = fData->deleteOnQuit;
	std::shared_ptr<kit::LooperLock> lock = fData->lock;
	BLooper::Private(this).PostQuit();
	// The looper may be gone as soon as the last lock is released.
	while (lock->locker.IsLocked())
		lock->locker.Unlock();
	// Makes Quit return only after the thread that deletes the looper has ended. A looper that
	// outlives its loop is not waited for.
	if (deleteOnQuit && thread >= 0)
		wait_for_thread(thread, NULL);
}

bool BLooper::QuitRequested()
{
	return true;
}

bool BLooper::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
	// The local reference keeps the lock valid if the looper is deleted while this thread waits.
	std::shared_ptr<kit::LooperLock> lock = fData->lock;
	return lock->Acquire(timeout);
}

void BLooper::Unlock()
{
	fData->lock->locker.Unlock();
}

bool BLooper::IsLocked() const
{
	return fData->lock->locker.IsLocked();
}

thread_id BLooper::Thread() const
{
	return fData->thread;
}

team_id BLooper::Team() const
{
	return getpid();
}

BLooper* BLooper::LooperForThread(thread_id thread)
{
	return TokenSpace::Default().LooperForThread(thread);
}

thread_id BLooper::LockingThread() const
{
	return fData->lock->locker.LockingThread();
}

int32 BLooper::CountLocks() const
{
	return fData->lock->locker.CountLocks();
}

int32 BLooper::CountLockRequests() const
{
	return fData->lock->locker.CountLockRequests();
}

sem_id BLooper::Sem() const
{
	return fData->lock->locker.Sem();
}

BHandler* BLooper::ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                                    const char* property)
{
	return BHandler::ResolveSpecifier(message, index, specifier, what, property);
}

status_t BLooper::GetSupportedSuites(BMessage* data)
{
	if (data == NULL)
		return B_BAD_VALUE;
	// The looper's suite is added first and the handler's second, both under the same name, so the
	// field holds two strings.
	status_t status = data->AddString("suites", "suite/vnd.Be-looper");
	return status == B_OK ? BHandler::GetSupportedSuites(data) : status;
}

void BLooper::AddCommonFilter(BMessageFilter* filter)
{
	if (filter == NULL)
		return;
	if (fData->commonFilters == NULL)
		fData->commonFilters = new BList;
	fData->commonFilters->AddItem(filter);
	// SetLooper works on lists, so the filter is wrapped in a temporary one; a BList does not
	// delete its items.
	BList single;
	single.AddItem(filter);
	BMessageFilter::Private::SetLooper(&single, this);
}

bool BLooper::RemoveCommonFilter(BMessageFilter* filter)
{
	if (fData->commonFilters == NULL || !fData->commonFilters->RemoveItem(filter))
		return false;
	BList single;
	single.AddItem(filter);
	BMessageFilter::Private::SetLooper(&single, NULL);
	return true;
}

void BLooper::SetCommonFilterList(BList* filters)
{
	// As with a handler's own filters, setting a list deletes the previous one and its filters,
	// and the looper owns the new one.
	if (fData->commonFilters != NULL) {
		for (int32 i = 0; i < fData->commonFilters->CountItems(); i++)
			delete static_cast<BMessageFilter*>(fData->commonFilters->ItemAtFast(i));
		delete fData->commonFilters;
	}
	fData->commonFilters = filters;
	BMessageFilter::Private::SetLooper(filters, this);
}

BList* BLooper::CommonFilterList() const
{
	return fData->commonFilters;
}

status_t BLooper::Perform(perform_code d, void* arg)
{
	return BHandler::Perform(d, arg);
}

BMessage* BLooper::MessageFromPort(bigtime_t timeout)
{
	return BMessageQueue::Private(&fData->queue).WaitForNext(timeout);
}
