/*
 * Addresses a looper or one of its handlers by three numbers, a team and two tokens, and sends
 * messages there. The SetTo methods turn a signature or pointers into tokens. Sends, locks and
 * validity tests look these up again in the TokenSpace table, so a messenger may outlast its
 * target and then reports an error. Asynchronous and synchronous sends meet in Deliver, which
 * queues a copy of the message; the synchronous one also attaches a shared waiter and sleeps until
 * it is answered or time runs out. Targets in another process are refused.
 */
#include <Messenger.h>

#include <Application.h>
#include <Handler.h>
#include <Looper.h>

#include "platform/app/HandlerPrivate.h"
#include "platform/app/LooperPrivate.h"
#include "platform/app/MessagePrivate.h"
#include "platform/app/MessengerPrivate.h"
#include "platform/app/TokenSpace.h"
#include "platform/kernel/Deadline.h"

#include <string.h>
#include <strings.h>
#include <unistd.h>

using kit::TokenSpace;

namespace {

// Queues a copy of the message for the target; B_BAD_PORT_ID when the target
// is gone.
status_t Deliver(int32 looperToken, int32 handlerToken, const BMessage& message,
                 const BMessenger& replyTo, std::shared_ptr<kit::ReplyWaiter> waiter)
{
	// The queue gets a heap copy of its own, so the caller keeps its message and may change or
	// delete it after the send.
	BMessage* copy = new BMessage(message);
	BMessage::Private delivery(copy);
	delivery.ClearDelivery();
	delivery.SetTarget(handlerToken);
	delivery.SetReplyTo(replyTo);
	// Asked of the original, since the delivery data of the copy was cleared above.
	if (message.IsReply())
		delivery.SetReply();
	if (waiter != nullptr)
		delivery.SetWaiter(std::move(waiter));
	// The callback queues the copy while the table is locked, so the looper cannot leave the table
	// between lookup and queueing.
	bool delivered =
	    TokenSpace::Default().WithLooper(looperToken, handlerToken, [&](BLooper* looper) {
		    BLooper::Private(looper).Queue()->AddMessage(copy);
	    });
	if (!delivered) {
		// Nobody will answer; the waiter must not get B_NO_REPLY from here.
		BMessage::Private(copy).SetWaiter(nullptr);
		// The callback did not run, so no queue owns the copy and it has to be freed here.
		delete copy;
		return B_BAD_PORT_ID;
	}
	return B_OK;
}

} // namespace

void BMessenger::Private::SetTo(team_id team, int32 looperToken, int32 handlerToken)
{
	fMessenger->fTeam = team;
	fMessenger->fLooperToken = looperToken;
	fMessenger->fHandlerToken = handlerToken;
}

std::vector<char> BMessenger::Private::Bytes() const
{
	// SetBytes reads the values back in this order, so both must change together.
	int32 values[3] = {fMessenger->fTeam, fMessenger->fLooperToken, fMessenger->fHandlerToken};
	const char* start = reinterpret_cast<const char*>(values);
	return std::vector<char>(start, start + sizeof(values));
}

status_t BMessenger::Private::SetBytes(const void* data, ssize_t size)
{
	int32 values[3];
	// Any size other than 12 bytes is refused before the messenger is touched.
	if (data == NULL || size != ssize_t(sizeof(values)))
		return B_BAD_DATA;
	memcpy(values, data, sizeof(values));
	SetTo(values[0], values[1], values[2]);
	return B_OK;
}

// No process has the id -1, so a default messenger is never local and every send through it fails.
BMessenger::BMessenger() : fTeam(-1), fLooperToken(kit::kNullToken), fHandlerToken(kit::kNullToken)
{
}

BMessenger::BMessenger(const char* signature, team_id team, status_t* result) : BMessenger()
{
	status_t status = SetTo(signature, team);
	if (result != NULL)
		*result = status;
}

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
    : BMessenger()
{
	status_t status = SetTo(handler, looper);
	if (result != NULL)
		*result = status;
}

BMessenger::BMessenger(const BMessenger& other)
    : fTeam(other.fTeam), fLooperToken(other.fLooperToken), fHandlerToken(other.fHandlerToken)
{
}

BMessenger::~BMessenger() {}

BMessenger& BMessenger::operator=(const BMessenger& other)
{
	fTeam = other.fTeam;
	fLooperToken = other.fLooperToken;
	fHandlerToken = other.fHandlerToken;
	return *this;
}

bool BMessenger::operator==(const BMessenger& other) const
{
	// Compares the numbers alone, so two messengers to the same deleted target are still equal.
	return fTeam == other.fTeam && fLooperToken == other.fLooperToken &&
	       fHandlerToken == other.fHandlerToken;
}

// Orders by team, then looper token, then handler token: (10, 3, 9) comes before (10, 4, 1).
bool BMessenger::operator<(const BMessenger& other) const
{
	if (fTeam != other.fTeam)
		return fTeam < other.fTeam;
	if (fLooperToken != other.fLooperToken)
		return fLooperToken < other.fLooperToken;
	return fHandlerToken < other.fHandlerToken;
}

bool BMessenger::IsTargetLocal() const
{
	return fTeam == getpid();
}

// A NULL result with a looper set means that the messenger names no particular handler
// (kPreferredToken is negative and skips the lookup) or that the handler is gone.
BHandler* BMessenger::Target(BLooper** looper) const
{
	BLooper* targetLooper = NULL;
	BHandler* handler = NULL;
	if (IsTargetLocal()) {
		targetLooper = TokenSpace::Default().LooperFor(fLooperToken);
		if (targetLooper != NULL && fHandlerToken >= 0)
			handler = TokenSpace::Default().HandlerFor(fHandlerToken);
	}
	if (looper != NULL)
		*looper = targetLooper;
	return handler;
}

bool BMessenger::LockTarget() const
{
	return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
	if (!IsTargetLocal())
		return B_BAD_VALUE;
	// The shared pointer keeps the lock object alive during the wait even if the looper is
	// deleted. The table is already unlocked by then, which keeps the lock order.
	std::shared_ptr<kit::LooperLock> lock = TokenSpace::Default().LockOf(fLooperToken);
	if (lock == nullptr)
		return B_BAD_VALUE;
	return lock->Acquire(timeout);
}

// The reset comes first, so every failing return leaves an invalid messenger and not the old
// target.
status_t BMessenger::SetTo(const char* signature, team_id team)
{
	*this = BMessenger();
	if (signature == NULL)
		return B_BAD_TYPE;
	// Only this process can be reached.
	if (team >= 0 && team != getpid())
		return B_BAD_TEAM_ID;
	if (be_app == NULL || be_app->Signature() == NULL ||
	    strcasecmp(be_app->Signature(), signature) != 0)
		return B_BAD_VALUE;
	*this = be_app_messenger;
	return B_OK;
}

// The handler's own looper decides, and a looper given as well must be the same one. A looper
// alone is addressed with kPreferredToken.
status_t BMessenger::SetTo(const BHandler* handler, const BLooper* looper)
{
	*this = BMessenger();
	if (handler == NULL && looper == NULL)
		return B_BAD_VALUE;
	if (handler != NULL) {
		BLooper* owner = handler->Looper();
		if (owner == NULL || (looper != NULL && owner != looper))
			return B_MISMATCHED_VALUES;
		looper = owner;
	}
	BLooper* target = const_cast<BLooper*>(looper);
	fTeam = getpid();
	fLooperToken = BLooper::Private(target).Token();
	fHandlerToken = handler != NULL ? BHandler::Private(const_cast<BHandler*>(handler)).Token()
	                                : kit::kPreferredToken;
	return B_OK;
}

status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
	BMessage message(command);
	return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler* replyTo, bigtime_t timeout) const
{
	// Stays invalid without a handler or when SetTo fails; the next overload then puts the
	// application in its place.
	BMessenger replyMessenger;
	if (replyTo != NULL)
		replyMessenger.SetTo(replyTo);
	return SendMessage(message, replyMessenger, timeout);
}

status_t BMessenger::SendMessage(BMessage* message, BMessenger replyTo, bigtime_t timeout) const
{
	if (message == NULL)
		return B_BAD_VALUE;
	if (!IsTargetLocal())
		return B_BAD_PORT_ID;
	if (!replyTo.IsValid())
		replyTo = be_app_messenger;
	return Deliver(fLooperToken, fHandlerToken, *message, replyTo, nullptr);
}

status_t BMessenger::SendMessage(uint32 command, BMessage* reply) const
{
	BMessage message(command);
	return SendMessage(&message, reply);
}

status_t BMessenger::SendMessage(BMessage* message, BMessage* reply, bigtime_t deliveryTimeout,
                                 bigtime_t replyTimeout) const
{
	if (message == NULL || reply == NULL)
		return B_BAD_VALUE;
	if (!IsTargetLocal())
		return B_BAD_PORT_ID;
	// The looper may go away meanwhile: ask the table, not the looper.
	thread_id thread;
	if (!TokenSpace::Default().ThreadOf(fLooperToken, &thread))
		return B_BAD_PORT_ID;
	// Waiting for our own thread would never end.
	if (thread == find_thread(NULL))
		return B_MESSAGE_TO_SELF;
	// Shared with the queued copy, so the waiter still exists for a late reply after this call has
	// timed out.
	auto waiter = std::make_shared<kit::ReplyWaiter>();
	status_t status = Deliver(fLooperToken, fHandlerToken, *message, BMessenger(), waiter);
	if (status != B_OK)
		return status;
	// A reply may come before this lock is taken; it is not missed, because the wait tests the
	// replied flag.
	std::unique_lock<std::mutex> lock(waiter->lock);
	kit::Deadline deadline(replyTimeout == B_INFINITE_TIMEOUT ? 0 : B_RELATIVE_TIMEOUT,
	                       replyTimeout);
	if (!deadline.Wait(waiter->done, lock, [&] { return waiter->replied; }))
		return B_TIMED_OUT;
	*reply = waiter->reply;
	return B_OK;
}

// The callback is empty because the lookup itself is the test. The answer holds for that moment
// only.
bool BMessenger::IsValid() const
{
	if (!IsTargetLocal())
		return false;
	return TokenSpace::Default().WithLooper(fLooperToken, fHandlerToken, [](BLooper*) {});
}
