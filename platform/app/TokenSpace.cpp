/*
 * Keeps the table that turns tokens into handlers and loopers for the whole process, with one
 * mutex around each access. A handler gets its token from NewToken and is tied to a looper by
 * SetLooperOf; a looper is listed by AddLooper and gets its thread through SetLooperThread.
 * Lookups copy their result out before unlocking and answer null or false for an unknown token.
 */
#include "platform/app/TokenSpace.h"

#include <algorithm>

namespace kit {

TokenSpace& TokenSpace::Default()
{
	// Never deleted, so handlers destroyed late at exit still find the table.
	static TokenSpace* space = new TokenSpace;
	return *space;
}

int32 TokenSpace::NewToken(BHandler* handler)
{
	std::lock_guard<std::mutex> guard(fLock);
	int32 token = fNextToken++;
	if (fNextToken < 0)
		fNextToken = 1;
	// Tied to no looper yet, so WithLooper refuses this handler until SetLooperOf is called.
	fHandlers[token] = HandlerEntry{handler, kNullToken};
	return token;
}

void TokenSpace::RemoveToken(int32 token)
{
	std::lock_guard<std::mutex> guard(fLock);
	fHandlers.erase(token);
}

void TokenSpace::SetLooperOf(int32 handlerToken, int32 looperToken)
{
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fHandlers.find(handlerToken);
	if (found != fHandlers.end())
		found->second.looperToken = looperToken;
}

void TokenSpace::AddLooper(int32 token, BLooper* looper, std::shared_ptr<LooperLock> lock)
{
	std::lock_guard<std::mutex> guard(fLock);
	// The thread is -1 until SetLooperThread sets it; the growing order number records when the
	// looper was added.
	fLoopers[token] = LooperEntry{looper, std::move(lock), -1, fNextOrder++};
}

void TokenSpace::RemoveLooper(int32 token)
{
	std::lock_guard<std::mutex> guard(fLock);
	fLoopers.erase(token);
}

std::shared_ptr<LooperLock> TokenSpace::LockOf(int32 looperToken)
{
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fLoopers.find(looperToken);
	// The caller becomes a co-owner, so the lock outlives the removal of its entry.
	return found == fLoopers.end() ? nullptr : found->second.lock;
}

BHandler* TokenSpace::HandlerFor(int32 token)
{
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fHandlers.find(token);
	return found == fHandlers.end() ? nullptr : found->second.handler;
}

BLooper* TokenSpace::LooperFor(int32 token)
{
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fLoopers.find(token);
	return found == fLoopers.end() ? nullptr : found->second.looper;
}

BLooper* TokenSpace::LooperForThread(thread_id thread)
{
	std::lock_guard<std::mutex> guard(fLock);
	// The map is keyed by token, so finding a thread means looking through the entries.
	for (const auto& [token, entry] : fLoopers) {
		if (entry.thread == thread)
			return entry.looper;
	}
	return nullptr;
}

bool TokenSpace::ThreadOf(int32 looperToken, thread_id* thread)
{
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fLoopers.find(looperToken);
	if (found == fLoopers.end())
		return false;
	*thread = found->second.thread;
	return true;
}

void TokenSpace::SetLooperThread(int32 token, thread_id thread)
{
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fLoopers.find(token);
	if (found != fLoopers.end())
		found->second.thread = thread;
}

std::vector<BLooper*> TokenSpace::Loopers()
{
	std::lock_guard<std::mutex> guard(fLock);
	std::vector<const LooperEntry*> entries;
	for (const auto& [token, entry] : fLoopers)
		entries.push_back(&entry);
	// The map runs in token order; sorting restores the order of adding. The pointers to entries
	// stay valid because the table is locked throughout.
	std::sort(entries.begin(), entries.end(),
	          [](const LooperEntry* a, const LooperEntry* b) { return a->order < b->order; });
	std::vector<BLooper*> loopers;
	for (const LooperEntry* entry : entries)
		loopers.push_back(entry->looper);
	return loopers;
}

} // namespace kit
