#ifndef _MESSAGE_RUNNER_H
#define _MESSAGE_RUNNER_H
#include <KitHeaderBegin.h>

#include <Messenger.h>
#include <SupportDefs.h>

class BMessage;

// Sends a copy of a message to a target every interval, count times (for
// ever when count is negative), until the runner is deleted.
class BMessageRunner {
public:
	BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
	               int32 count = -1);
	BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval,
	               int32 count = -1);
	BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval, int32 count,
	               BMessenger replyTo);
	BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval, int32 count,
	               BMessenger replyTo);
	virtual ~BMessageRunner();

	status_t InitCheck() const;

	status_t SetInterval(bigtime_t interval);
	status_t SetCount(int32 count);
	status_t GetInfo(bigtime_t* interval, int32* count) const;

	// A runner that nobody owns; it ends after count messages (count > 0).
	static status_t StartSending(BMessenger target, const BMessage* message, bigtime_t interval,
	                             int32 count);
	static status_t StartSending(BMessenger target, const BMessage* message, bigtime_t interval,
	                             int32 count, BMessenger replyTo);

	struct State;

private:
	BMessageRunner(const BMessageRunner&);
	BMessageRunner& operator=(const BMessageRunner&);

	State* fState;
};

#include <KitHeaderEnd.h>
#endif
