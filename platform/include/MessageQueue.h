#ifndef _MESSAGE_QUEUE_H
#define _MESSAGE_QUEUE_H
#include <KitHeaderBegin.h>

#include <Message.h>
#include <SupportDefs.h>

// The waiting messages of a looper, in arrival order. Every call is safe from
// any thread; Lock keeps other threads from taking messages out or finding
// them across calls (new messages may still arrive at the end).
class BMessageQueue {
public:
	BMessageQueue();
	virtual ~BMessageQueue();

	// The queue takes ownership of the message.
	void AddMessage(BMessage* message);
	// Takes the message out; the caller owns it again.
	void RemoveMessage(BMessage* message);

	int32 CountMessages() const;
	bool IsEmpty() const;

	BMessage* FindMessage(int32 index) const;
	// The index-th waiting message with that code.
	BMessage* FindMessage(uint32 what, int32 index = 0) const;

	bool Lock();
	void Unlock();
	bool IsLocked() const;

	// Takes out the first message (NULL when empty).
	BMessage* NextMessage();
	bool IsNextMessage(const BMessage* message) const;

	class Private;
	struct Data;

private:
	friend class BMessageQueue::Private;

	BMessageQueue(const BMessageQueue&);
	BMessageQueue& operator=(const BMessageQueue&);

	Data* fData;
};

#include <KitHeaderEnd.h>
#endif
