/*
 * Implements the receivers that a looper dispatches messages to. Each handler has a token in the
 * default TokenSpace, by which messages find it, and a pointer to the looper it belongs to, which
 * BLooper sets through Private::SetLooper. A message that a handler doesn't process travels along
 * the fNextHandler chain, and the last handler answers a waiting sender. A handler also owns its
 * filters and a table of observers, made on first use, to which SendNotices reports changes.
 */
#include <Handler.h>

#include <List.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>
#include <Messenger.h>

#include "platform/app/HandlerPrivate.h"
#include "platform/app/LooperPrivate.h"
#include "platform/app/TokenSpace.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <vector>

using kit::TokenSpace;

struct BHandler::Observers {
	// Watchers per code; B_OBSERVER_OBSERVE_ALL watches every code.
	std::map<uint32, std::vector<BMessenger>> watchers;
};

// Keeps the pointer and the token space in step; having no looper is recorded there as kNullToken.
void BHandler::Private::SetLooper(BLooper* looper)
{
	fHandler->fLooper = looper;
	TokenSpace::Default().SetLooperOf(
	    fHandler->fToken, looper != NULL ? BLooper::Private(looper).Token() : kit::kNullToken);
}

BHandler::BHandler(const char* name)
{
	_Init(name);
}

BHandler::BHandler(BMessage* data)
{
	const char* name = NULL;
	if (data != NULL)
		data->FindString("_name", &name);
	_Init(name);
}

void BHandler::_Init(const char* name)
{
	fName = name != NULL ? strdup(name) : NULL;
	fLooper = NULL;
	fNextHandler = NULL;
	fFilters = NULL;
	fObservers = NULL;
	fToken = TokenSpace::Default().NewToken(this);
}

BHandler::~BHandler()
{
	// Leaving the looper first takes this handler out of its list, so the looper keeps no pointer
	// to a deleted object.
	if (fLooper != NULL && fLooper != this)
		fLooper->RemoveHandler(this);
	TokenSpace::Default().RemoveToken(fToken);
	if (fFilters != NULL) {
		for (int32 i = 0; i < fFilters->CountItems(); i++)
			delete static_cast<BMessageFilter*>(fFilters->ItemAtFast(i));
		delete fFilters;
	}
	delete fObservers;
	free(fName);
}

BArchivable* BHandler::Instantiate(BMessage* data)
{
	if (!validate_instantiation(data, "BHandler"))
		return NULL;
	return new BHandler(data);
}

status_t BHandler::Archive(BMessage* data, bool deep) const
{
	status_t status = BArchivable::Archive(data, deep);
	if (status == B_OK && fName != NULL)
		status = data->AddString("_name", fName);
	return status;
}

void BHandler::MessageReceived(BMessage* message)
{
	// Only the end of the chain replies, so a waiting sender hears B_MESSAGE_NOT_UNDERSTOOD after
	// the other handlers had their turn.
	if (fNextHandler != NULL) {
		fNextHandler->MessageReceived(message);
		return;
	}
	if (message->IsSourceWaiting()) {
		BMessage reply(B_MESSAGE_NOT_UNDERSTOOD);
		message->SendReply(&reply);
	}
}

BLooper* BHandler::Looper() const
{
	return fLooper;
}

void BHandler::SetName(const char* name)
{
	free(fName);
	fName = name != NULL ? strdup(name) : NULL;
}

const char* BHandler::Name() const
{
	return fName;
}

void BHandler::SetNextHandler(BHandler* handler)
{
	if (handler == this)
		return;
	fNextHandler = handler;
}

BHandler* BHandler::NextHandler() const
{
	return fNextHandler;
}

void BHandler::AddFilter(BMessageFilter* filter)
{
	if (filter == NULL)
		return;
	if (fFilters == NULL)
		fFilters = new BList;
	// From here on the handler owns the filter and deletes it in its destructor, unless
	// RemoveFilter takes it out first.
	filter->_SetLooper(fLooper);
	fFilters->AddItem(filter);
}

bool BHandler::RemoveFilter(BMessageFilter* filter)
{
	if (fFilters == NULL || !fFilters->RemoveItem(filter))
		return false;
	// The filter is detached but not deleted; it belongs to the caller again.
	filter->_SetLooper(NULL);
	return true;
}

void BHandler::SetFilterList(BList* filters)
{
	// The old list is deleted together with its filters, so a pointer obtained earlier from
	// FilterList no longer holds.
	if (fFilters != NULL) {
		for (int32 i = 0; i < fFilters->CountItems(); i++)
			delete static_cast<BMessageFilter*>(fFilters->ItemAtFast(i));
		delete fFilters;
	}
	fFilters = filters;
	if (fFilters != NULL) {
		for (int32 i = 0; i < fFilters->CountItems(); i++)
			static_cast<BMessageFilter*>(fFilters->ItemAtFast(i))->_SetLooper(fLooper);
	}
}

BList* BHandler::FilterList()
{
	return fFilters;
}

bool BHandler::LockLooper()
{
	return LockLooperWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
	BLooper* looper = fLooper;
	if (looper == NULL)
		return B_BAD_VALUE;
	status_t status = BMessenger(NULL, looper).LockTargetWithTimeout(timeout);
	if (status != B_OK)
		return status;
	// The handler may have moved to another looper while this thread waited. The lock just taken
	// then belongs to the wrong looper, so it is given back and the caller gets
	// B_MISMATCHED_VALUES.
	if (fLooper != looper) {
		looper->Unlock();
		return B_MISMATCHED_VALUES;
	}
	return B_OK;
}

void BHandler::UnlockLooper()
{
	if (fLooper != NULL)
		fLooper->Unlock();
}

BHandler* BHandler::ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
                                     int32 what, const char* property)
{
	// Without scripting suites, a handler answers only for itself.
	return this;
}

status_t BHandler::GetSupportedSuites(BMessage* data)
{
	if (data == NULL)
		return B_BAD_VALUE;
	return data->AddString("suites", "suite/vnd.Be-handler");
}

status_t BHandler::StartWatching(BMessenger target, uint32 what)
{
	if (!target.IsValid())
		return B_BAD_HANDLER;
	if (fObservers == NULL)
		fObservers = new Observers;
	std::vector<BMessenger>& list = fObservers->watchers[what];
	// Registering the same target again for a code succeeds but adds no second entry, so one
	// StopWatching is enough to undo it.
	if (std::find(list.begin(), list.end(), target) == list.end())
		list.push_back(target);
	return B_OK;
}

status_t BHandler::StartWatchingAll(BMessenger target)
{
	return StartWatching(target, B_OBSERVER_OBSERVE_ALL);
}

status_t BHandler::StopWatching(BMessenger target, uint32 what)
{
	if (fObservers == NULL)
		return B_BAD_HANDLER;
	auto found = fObservers->watchers.find(what);
	if (found == fObservers->watchers.end())
		return B_BAD_HANDLER;
	std::vector<BMessenger>& list = found->second;
	auto entry = std::find(list.begin(), list.end(), target);
	if (entry == list.end())
		return B_BAD_HANDLER;
	list.erase(entry);
	return B_OK;
}

status_t BHandler::StopWatchingAll(BMessenger target)
{
	return StopWatching(target, B_OBSERVER_OBSERVE_ALL);
}

status_t BHandler::StartWatching(BHandler* observer, uint32 what)
{
	return StartWatching(BMessenger(observer), what);
}

status_t BHandler::StartWatchingAll(BHandler* observer)
{
	return StartWatchingAll(BMessenger(observer));
}

status_t BHandler::StopWatching(BHandler* observer, uint32 what)
{
	return StopWatching(BMessenger(observer), what);
}

status_t BHandler::StopWatchingAll(BHandler* observer)
{
	return StopWatchingAll(BMessenger(observer));
}

void BHandler::SendNotices(uint32 what, const BMessage* notice)
{
	if (fObservers == NULL)
		return;
	BMessage message(B_OBSERVER_NOTICE_CHANGE);
	if (notice != NULL) {
		// The copy brings the notice's fields along, but its code has to make way for
		// B_OBSERVER_NOTICE_CHANGE, so the original code is kept as a field.
		message = *notice;
		message.what = B_OBSERVER_NOTICE_CHANGE;
		message.AddInt32(B_OBSERVE_ORIGINAL_WHAT, int32(notice->what));
	}
	message.AddInt32(B_OBSERVE_WHAT_CHANGE, int32(what));
	// Watchers of this code come first, then those of all codes. If what is itself
	// B_OBSERVER_OBSERVE_ALL, both rounds would use the same list, and the break at the end of the
	// first prevents a second notice.
	for (uint32 code : {what, B_OBSERVER_OBSERVE_ALL}) {
		auto found = fObservers->watchers.find(code);
		if (found == fObservers->watchers.end())
			continue;
		std::vector<BMessenger>& list = found->second;
		// Watchers that went away are forgotten.
		list.erase(std::remove_if(list.begin(), list.end(),
		                          [&](const BMessenger& target) {
			                          return target.SendMessage(&message) != B_OK;
		                          }),
		           list.end());
		if (code == B_OBSERVER_OBSERVE_ALL)
			break;
	}
}

bool BHandler::IsWatched() const
{
	if (fObservers == NULL)
		return false;
	// StopWatching and SendNotices can leave an empty list behind under its code, so a map with
	// entries does not yet prove that someone is watching.
	for (const auto& [what, list] : fObservers->watchers) {
		if (!list.empty())
			return true;
	}
	return false;
}

status_t BHandler::Perform(perform_code d, void* arg)
{
	return B_ERROR;
}
