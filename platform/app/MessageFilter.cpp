/*
 * Keeps the criteria of a message filter and its hook as plain values; each constructor decides
 * which criteria are given and which stay at "any".
 */
#include <MessageFilter.h>

BMessageFilter::BMessageFilter(uint32 what, filter_hook func)
    : fFiltersAny(false), fWhat(what), fDelivery(B_ANY_DELIVERY), fSource(B_ANY_SOURCE),
      fLooper(NULL), fFilterFunction(func)
{
}

// Here fFiltersAny is true, so the 0 in fWhat is only a filler.
BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, filter_hook func)
    : fFiltersAny(true), fWhat(0), fDelivery(delivery), fSource(source), fLooper(NULL),
      fFilterFunction(func)
{
}

BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, uint32 what,
                               filter_hook func)
    : fFiltersAny(false), fWhat(what), fDelivery(delivery), fSource(source), fLooper(NULL),
      fFilterFunction(func)
{
}

// The copy takes the criteria and hook but starts without a looper.
BMessageFilter::BMessageFilter(const BMessageFilter& filter)
    : fFiltersAny(filter.fFiltersAny), fWhat(filter.fWhat), fDelivery(filter.fDelivery),
      fSource(filter.fSource), fLooper(NULL), fFilterFunction(filter.fFilterFunction)
{
}

BMessageFilter::BMessageFilter(const BMessageFilter* filter) : BMessageFilter(*filter) {}

BMessageFilter::~BMessageFilter() {}

// Leaves fLooper as it is, so assignment does not change which looper this filter has.
BMessageFilter& BMessageFilter::operator=(const BMessageFilter& from)
{
	fFiltersAny = from.fFiltersAny;
	fWhat = from.fWhat;
	fDelivery = from.fDelivery;
	fSource = from.fSource;
	fFilterFunction = from.fFilterFunction;
	return *this;
}

// Gives the same answer for every message, without calling fFilterFunction.
filter_result BMessageFilter::Filter(BMessage* message, BHandler** target)
{
	return B_DISPATCH_MESSAGE;
}
