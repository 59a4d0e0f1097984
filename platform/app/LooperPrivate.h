#ifndef KIT_LOOPER_PRIVATE_H
#define KIT_LOOPER_PRIVATE_H

#include <Looper.h>
#include <MessageQueue.h>

#include "platform/app/TokenSpace.h"

#include <memory>

class BLooper::Private {
public:
	explicit Private(BLooper* looper) : fLooper(looper) {}

	BMessageQueue* Queue();
	int32 Token() const;
	const std::shared_ptr<kit::LooperLock>& Lock() const;
	// Runs the loop on the calling thread until the looper quits; the looper
	// is locked by the caller on return.
	void RunLoop();
	bool IsRunning() const;
	// Quitting without deleting (the application object).
	void SetDeleteOnQuit(bool deleteOnQuit);
	// Asks the looper's loop to end after the current message.
	void PostQuit();

private:
	BLooper* fLooper;
};

namespace kit {

// Code of the message that ends a looper's loop.
const uint32 kQuitLooperCode = '_QIT';

} // namespace kit

#endif
