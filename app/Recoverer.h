#ifndef RECOVERER_H
#define RECOVERER_H

#include "app/RecoveryStore.h"

#include <Handler.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class BMessageRunner;
class Buff;
class VornApplication;

// Keeps a recovery copy of every document with unsaved changes: every five
// seconds the changed ones are copied on the application's thread and written
// by a thread of their own, so that neither typing nor the application waits
// on the disk. A saved document's copy goes; a clean quit removes them all. At
// start, the copies a crashed Vorn left are offered back one by one.
class Recoverer : public BHandler {
public:
	explicit Recoverer(VornApplication* application);
	virtual ~Recoverer();

	// Opens the store and starts the timer; the handler must belong to the
	// application by now.
	void Start();
	// Asks about each copy left by a Vorn that did not end cleanly.
	void OfferOrphans();
	// Writes what is pending and removes every copy: the program ends cleanly.
	void Finish();

	virtual void MessageReceived(BMessage* message);

private:
	struct Job {
		int32 id;
		bool remove;
		std::string path, name, text;
	};

	void Snapshot();
	void Restore(const RecoveryRecord& record);
	void Queue(Job job);
	void WriteJobs();

	VornApplication* fApplication;
	std::unique_ptr<RecoveryStore> fStore;
	BMessageRunner* fTimer;
	// Per document: its number in the store and the change count last written.
	std::map<Buff*, std::pair<int32, long>> fWritten;
	int32 fNextId;

	std::mutex fLock;
	std::condition_variable fWake;
	std::deque<Job> fJobs;
	bool fEnding;
	std::thread fWriter;
};

#endif
