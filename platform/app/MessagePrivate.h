#ifndef KIT_MESSAGE_PRIVATE_H
#define KIT_MESSAGE_PRIVATE_H

#include <Message.h>
#include <Messenger.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kit {

// A field: a name, a type and one or more values as bytes.
struct MessageField {
	std::string name;
	type_code type = 0;
	bool fixedSize = true;
	std::vector<std::vector<char>> items;
};

// Where the reply to a synchronously sent message goes.
struct ReplyWaiter {
	std::mutex lock;
	std::condition_variable done;
	bool replied = false;
	BMessage reply;
};

// The fixed size of a type's values, or 0 when it has none.
size_t FixedSizeOf(type_code type);

} // namespace kit

struct BMessage::Data {
	std::vector<kit::MessageField> fields;

	// Delivery.
	int32 targetToken = -1;
	BMessenger replyTo;
	std::shared_ptr<kit::ReplyWaiter> waiter;
	bool wasDelivered = false;
	bool isReply = false;
	bool replied = false;
	bool dropped = false;
	float dropX = 0, dropY = 0, offsetX = 0, offsetY = 0;
	int32 currentSpecifier = -1;
};

class BMessage::Private {
public:
	explicit Private(BMessage* message) : fMessage(message) {}

	BMessage::Data& Data();
	const std::vector<kit::MessageField>* Fields() const;

	void SetTarget(int32 token);
	int32 Target() const;
	void SetReplyTo(const BMessenger& replyTo);
	void SetWaiter(std::shared_ptr<kit::ReplyWaiter> waiter);
	void SetDelivered();
	void SetReply();
	void SetDropped(float x, float y, float offsetX, float offsetY);
	// Drops delivery information (what a fresh copy for posting needs).
	void ClearDelivery();

private:
	BMessage* fMessage;
};

#endif
