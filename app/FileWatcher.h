#ifndef FILE_WATCHER_H
#define FILE_WATCHER_H

#include <Handler.h>
#include <Node.h>

#include <map>
#include <set>

class BMessageRunner;
class Buff;
class VornApplication;

// Notices files of open documents that other programs change or remove. A
// document without changes of its own is read again, its carets kept on
// their lines; one with changes asks whether to read the file again or keep
// the document's text; a removed file leaves its document modified, so that
// its text is not lost without a question.
class FileWatcher : public BHandler {
public:
	explicit FileWatcher(VornApplication* application);
	virtual ~FileWatcher();

	// Follows the folders and files of the documents open now.
	void Sync();

	virtual void MessageReceived(BMessage* message);

private:
	void Watch(const node_ref& node, uint32 flags, std::map<node_ref, uint32>& wanted);
	void CheckSoon();
	void Check();
	void Ask(Buff* doc, const char* name);
	void Answered(BMessage* message);

	VornApplication* fApplication;
	std::map<node_ref, uint32> fWatched;
	std::set<Buff*> fAsking;
	std::set<Buff*> fMissing;
	BMessageRunner* fCheck;
};

#endif
