#ifndef KIT_MESSENGER_PRIVATE_H
#define KIT_MESSENGER_PRIVATE_H

#include <Messenger.h>

#include <vector>

class BMessenger::Private {
public:
	explicit Private(BMessenger* messenger) : fMessenger(messenger) {}

	int32 LooperToken() const { return fMessenger->fLooperToken; }
	int32 HandlerToken() const { return fMessenger->fHandlerToken; }
	void SetTo(team_id team, int32 looperToken, int32 handlerToken);

	// As a message value: team, looper token and handler token (12 bytes).
	std::vector<char> Bytes() const;
	status_t SetBytes(const void* data, ssize_t size);

private:
	BMessenger* fMessenger;
};

#endif
