/*
 * Lets other classes read a handler's token and set the looper it belongs to.
 */
#ifndef KIT_HANDLER_PRIVATE_H
#define KIT_HANDLER_PRIVATE_H

#include <Handler.h>

class BHandler::Private {
public:
	explicit Private(BHandler* handler) : fHandler(handler) {}

	int32 Token() const { return fHandler->fToken; }
	void SetLooper(BLooper* looper);

private:
	BHandler* fHandler;
};

#endif
