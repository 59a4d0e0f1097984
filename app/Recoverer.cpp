/*
 * Copies modified documents on the application's thread and hands the disk work to a writer thread
 * through a queue of jobs. Start opens the store and the timer; each tick runs Snapshot, which
 * compares the documents with what it queued before and queues writes and removals. The queue and
 * the ending flag are shared under fLock, while the map of numbers and change counts is not
 * touched by the writer. The store must be in place before the first job, which holds because the
 * timer starts after it.
 */
#include "app/Recoverer.h"

#include "app/AppCodes.h"
#include "app/VornApplication.h"
#include "app/VornWindow.h"
#include "core/Buff.h"
#include "core/BuffCodes.h"
#include "core/DocAlerts.h"

#include <Entry.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <Path.h>

#include <ctime>
#include <set>

namespace {

enum { RECOVERY_TICK_MSG = 'RcTk' };

// In microseconds, so 5000000 is five seconds.
const bigtime_t kInterval = 5000000;

} // namespace

Recoverer::Recoverer(VornApplication* application)
    : BHandler("recoverer"), fApplication(application), fTimer(NULL), fNextId(1), fEnding(false)
{
	fWriter = std::thread([this] { WriteJobs(); });
}

Recoverer::~Recoverer()
{
	delete fTimer;
	{
		// The flag is set under the lock so that the writer can't miss it between testing its
		// condition and going to sleep. Joining here lets it finish the queue while the store
		// still exists.
		std::lock_guard<std::mutex> hold(fLock);
		fEnding = true;
	}
	fWake.notify_all();
	fWriter.join();
}

void Recoverer::Start()
{
	// A second call would replace the store under the writer and lose the running timer.
	if (fStore != NULL)
		return;
	fStore.reset(new RecoveryStore(RecoveryStore::DefaultFolder()));
	if (fStore->InitCheck() != B_OK)
		return;
	BMessage tick(RECOVERY_TICK_MSG);
	fTimer = new BMessageRunner(BMessenger(this), &tick, kInterval);
}

void Recoverer::MessageReceived(BMessage* message)
{
	if (message->what == RECOVERY_TICK_MSG)
		Snapshot();
	else
		BHandler::MessageReceived(message);
}

void Recoverer::Snapshot()
{
	std::set<Buff*> present;
	for (long i = 0; i < fApplication->CountItems(); i++) {
		Buff* doc = fApplication->BuffAt(i);
		if (doc == NULL || doc->shell)
			continue;
		// Noted before the lock is tried, so a document that can't be locked now still counts as
		// open and keeps its copy.
		present.insert(doc);
		auto written = fWritten.find(doc);
		if (!doc->Lock())
			continue;
		bool modified = doc->modified != 0;
		long changes = doc->Now();
		Job job;
		if (modified && (written == fWritten.end() || written->second.second != changes)) {
			// The text starts at position 1 and Size counts two more than is copied: a Size of 12
			// asks for 10 bytes. Fetch's result then sets the final length.
			long size = doc->Size() - 2;
			job.text.resize(size > 0 ? size : 0);
			if (size > 0)
				job.text.resize(doc->Fetch(&job.text[0], size, 1));
			BPath path(&doc->entry);
			job.path = path.InitCheck() == B_OK ? path.Path() : "";
			job.name = doc->entry.name != NULL ? doc->entry.name : doc->name;
		}
		doc->Unlock();
		if (modified && (written == fWritten.end() || written->second.second != changes)) {
			int32 id = written != fWritten.end() ? written->second.first : fNextId++;
			fWritten[doc] = {id, changes};
			job.id = id;
			job.remove = false;
			Queue(std::move(job));
		} else if (!modified && written != fWritten.end()) {
			// Saved (or undone to the file's text): the copy is not needed.
			Queue({written->second.first, true, "", "", ""});
			fWritten.erase(written);
		}
	}
	// Documents no longer open lose their copies. The stored pointers serve as keys and are not
	// followed, since such a document may be gone.
	for (auto doc = fWritten.begin(); doc != fWritten.end();) {
		if (present.count(doc->first) == 0) {
			Queue({doc->second.first, true, "", "", ""});
			doc = fWritten.erase(doc);
		} else {
			++doc;
		}
	}
}

void Recoverer::Queue(Job job)
{
	std::lock_guard<std::mutex> hold(fLock);
	// A newer copy of a document replaces one still waiting.
	for (Job& waiting : fJobs) {
		// A removal also replaces a waiting write with the same number, so that write can't bring
		// the copy back later. No new wake-up is needed, as adding the waiting job gave one.
		if (waiting.id == job.id) {
			waiting = std::move(job);
			return;
		}
	}
	fJobs.push_back(std::move(job));
	fWake.notify_one();
}

void Recoverer::WriteJobs()
{
	std::unique_lock<std::mutex> hold(fLock);
	for (;;) {
		// On ending, the thread returns once the queue is empty, so jobs still waiting are carried
		// out.
		fWake.wait(hold, [this] { return fEnding || !fJobs.empty(); });
		if (fJobs.empty())
			return;
		Job job = std::move(fJobs.front());
		fJobs.pop_front();
		// The disk work runs unlocked, so Queue doesn't wait for it. A job queued meanwhile for
		// the same document is a new entry and runs after this one.
		hold.unlock();
		if (job.remove)
			fStore->Remove(job.id);
		else if (fStore->Write(job.id, job.path, job.name, job.text) != B_OK)
			printf("Vorn: couldn't write the recovery copy of %s\n", job.name.c_str());
		hold.lock();
	}
}

void Recoverer::Finish()
{
	delete fTimer;
	fTimer = NULL;
	std::lock_guard<std::mutex> hold(fLock);
	fJobs.clear();
	// A write already taken by the writer finishes before these removals, because one thread runs
	// the jobs in turn.
	for (const auto& [doc, written] : fWritten)
		fJobs.push_back({written.first, true, "", "", ""});
	fWritten.clear();
	fWake.notify_one();
}

void Recoverer::OfferOrphans()
{
	if (fStore == NULL)
		return;
	for (const RecoveryRecord& record : fStore->Orphans()) {
		char when[64];
		time_t time = (time_t)record.time;
		strftime(when, sizeof(when), "%Y-%m-%d %H:%M:%S", localtime(&time));
		BString text;
		text << "Vorn ended without saving \"" << record.name.c_str() << "\". A copy from " << when
		     << " was kept";
		if (!record.path.empty())
			text << " (" << record.path.c_str() << ")";
		text << ".\n\nRestore it?";
		// Restoring is the default button: Enter loses nothing.
		if (DocAlerts::Ask("Vorn", text.String(), "Discard", "Restore", B_INFO_ALERT) == 1)
			Restore(record);
		// Restored or declined, it is offered only once.
		fStore->Discard(record);
	}
}

void Recoverer::Restore(const RecoveryRecord& record)
{
	// Into the document of its file when that still exists, so that saving
	// writes it there; else into a new untitled one.
	Buff* doc = record.path.empty() ? NULL : fApplication->GetBuff(record.path.c_str());
	if (doc == NULL)
		doc = fApplication->NewBuff();
	if (doc == NULL || !doc->Lock())
		return;
	doc->Remove(1, doc->Size() - 1);
	doc->MoveTo(LOAD_CURSOR, 1);
	doc->AddCharReal(LOAD_CURSOR, record.text.data(), (long)record.text.size());
	doc->MoveTo(DEFAULT_CURSOR, 1);
	doc->Change(1);
	doc->Unlock();
	// The application takes this from its message queue and drops it if there is no window to show
	// the document in.
	BMessage show(SHOW_DOC_MSG);
	show.AddPointer("Buff", doc);
	show.AddPointer("JWin", fApplication->WinAt(0));
	fApplication->PostMessage(&show);
}
