/*
 * Describes a rule for picking messages by delivery, source and command code, plus a decision
 * about the ones it looks at. The decision comes from a hook function given at construction or
 * from an override of the virtual Filter. The criteria have public getters but no setters, so they
 * change only through assignment or friends.
 */
#ifndef _MESSAGE_FILTER_H
#define _MESSAGE_FILTER_H
#include <KitHeaderBegin.h>

#include <Handler.h>
#include <SupportDefs.h>

class BMessage;

enum filter_result { B_SKIP_MESSAGE, B_DISPATCH_MESSAGE };

// The target is passed as a pointer to a pointer, so a hook can redirect the message by writing
// another handler there.
typedef filter_result (*filter_hook)(BMessage* message, BHandler** target, BMessageFilter* filter);

enum message_delivery { B_ANY_DELIVERY, B_DROPPED_DELIVERY, B_PROGRAMMED_DELIVERY };

enum message_source { B_ANY_SOURCE, B_REMOTE_SOURCE, B_LOCAL_SOURCE };

// Looks at messages before their handler does; may skip them or change the
// target.
class BMessageFilter {
public:
	BMessageFilter(uint32 what, filter_hook func = NULL);
	BMessageFilter(message_delivery delivery, message_source source, filter_hook func = NULL);
	BMessageFilter(message_delivery delivery, message_source source, uint32 what,
	               filter_hook func = NULL);
	BMessageFilter(const BMessageFilter& filter);
	BMessageFilter(const BMessageFilter* filter);
	virtual ~BMessageFilter();

	BMessageFilter& operator=(const BMessageFilter& from);

	virtual filter_result Filter(BMessage* message, BHandler** target);

	message_delivery MessageDelivery() const { return fDelivery; }
	message_source MessageSource() const { return fSource; }
	uint32 Command() const { return fWhat; }
	bool FiltersAnyCommand() const { return fFiltersAny; }
	BLooper* Looper() const { return fLooper; }

	class Private;

private:
	friend class BHandler;
	friend class BLooper;
	friend class BMessageFilter::Private;

	void _SetLooper(BLooper* owner) { fLooper = owner; }
	filter_hook FilterFunction() const { return fFilterFunction; }

	// Kept apart from fWhat because a command code may be any 32-bit value, which leaves none free
	// to mean "any command".
	bool fFiltersAny;
	uint32 fWhat;
	message_delivery fDelivery;
	message_source fSource;
	BLooper* fLooper;
	filter_hook fFilterFunction;
};

#include <KitHeaderEnd.h>
#endif
