/*
 * Follows the files of open documents through the node monitor and reacts when they differ from
 * the disk. Sync works out which nodes to watch. A notice starts a short timer through CheckSoon,
 * and its message runs Check and then Sync again. Check reloads a document, marks it modified or
 * calls Ask, whose reply comes back to Answered. The sets fAsking and fMissing hold plain document
 * pointers, so Sync first drops those the application no longer has.
 */
#include "app/FileWatcher.h"

#include "app/VornApplication.h"
#include "core/Buff.h"
#include "core/BuffCodes.h"

#include <Alert.h>
#include <Entry.h>
#include <Invoker.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <NodeMonitor.h>

#include <stdio.h>

namespace {

enum { CHECK_DISK_MSG = 'DkCk', DISK_ANSWER_MSG = 'DkAn' };

// Another program often writes a file in several steps: look a little later.
const bigtime_t kSettleTime = 250000;

} // namespace

FileWatcher::FileWatcher(VornApplication* application)
    : BHandler("file watcher"), fApplication(application), fCheck(NULL)
{
}

FileWatcher::~FileWatcher()
{
	delete fCheck;
	stop_watching(this, Looper());
}

void FileWatcher::Watch(const node_ref& node, uint32 flags, std::map<node_ref, uint32>& wanted)
{
	// Flags are combined, so two documents in one folder share a single watch on it.
	wanted[node] |= flags;
}

void FileWatcher::Sync()
{
	// The pointers are only compared, not followed. One left behind could match a later document
	// created at the same address.
	for (std::set<Buff*>* docs : {&fAsking, &fMissing}) {
		for (auto doc = docs->begin(); doc != docs->end();)
			doc = fApplication->HasBuff(*doc) ? std::next(doc) : docs->erase(doc);
	}
	std::map<node_ref, uint32> wanted;
	for (long i = 0; i < fApplication->CountItems(); i++) {
		Buff* doc = fApplication->BuffAt(i);
		if (doc == NULL || !doc->Lock())
			continue;
		// The entry is copied under the lock, so the file system calls below run without holding
		// the document.
		entry_ref file = doc->entry;
		bool shell = doc->shell != 0;
		doc->Unlock();
		if (shell || file.name == NULL || file.name[0] == '\0')
			continue;
		// The folder sees the file replaced or removed; the file itself
		// sees writes into it.
		BEntry entry(&file);
		BEntry folder;
		node_ref node;
		// The two lookups are independent: a removed file has no node, but its folder is still
		// watched and reports when the file comes back.
		if (entry.GetParent(&folder) == B_OK && folder.GetNodeRef(&node) == B_OK)
			Watch(node, B_WATCH_DIRECTORY, wanted);
		if (entry.GetNodeRef(&node) == B_OK)
			Watch(node, B_WATCH_STAT, wanted);
	}
	// A node whose flags changed is stopped here and started with the new flags in the next loop.
	for (const auto& [node, flags] : fWatched) {
		auto kept = wanted.find(node);
		if (kept == wanted.end() || kept->second != flags)
			watch_node(&node, B_STOP_WATCHING, this);
	}
	std::map<node_ref, uint32> watched;
	// A watch that could not be started is not recorded, so the next Sync tries it again.
	for (const auto& [node, flags] : wanted) {
		auto had = fWatched.find(node);
		if ((had != fWatched.end() && had->second == flags) ||
		    watch_node(&node, flags, this) == B_OK)
			watched[node] = flags;
	}
	fWatched.swap(watched);
}

void FileWatcher::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case B_NODE_MONITOR:
			CheckSoon();
			break;
		case CHECK_DISK_MSG:
			// Cleared once the timer has fired, since CheckSoon starts no new one while fCheck is
			// set.
			delete fCheck;
			fCheck = NULL;
			Check();
			// A file replaced by another is another node: follow the new one.
			Sync();
			break;
		case DISK_ANSWER_MSG:
			Answered(message);
			break;
		default:
			BHandler::MessageReceived(message);
			break;
	}
}

void FileWatcher::CheckSoon()
{
	// A pending check covers later notices too: five writes in quick succession lead to one check.
	if (fCheck != NULL)
		return;
	BMessage check(CHECK_DISK_MSG);
	fCheck = new BMessageRunner(BMessenger(this), &check, kSettleTime, 1);
}

void FileWatcher::Check()
{
	for (long i = 0; i < fApplication->CountItems(); i++) {
		Buff* doc = fApplication->BuffAt(i);
		// A document whose question is still open is skipped, so repeated changes don't pile up
		// alerts.
		if (doc == NULL || doc->shell || fAsking.count(doc) != 0 || !doc->Lock())
			continue;
		Buff::DiskChange change = doc->CompareWithDisk();
		bool modified = doc->modified != 0;
		char name[B_FILE_NAME_LENGTH];
		// Copied under the lock, because Ask uses the name after the unlock.
		snprintf(name, sizeof(name), "%s", doc->entry.name != NULL ? doc->entry.name : doc->name);
		if (change == Buff::DISK_MISSING && fMissing.count(doc) == 0) {
			// Removed elsewhere: only this document holds the text now.
			fMissing.insert(doc);
			doc->Change(1);
		} else if (change != Buff::DISK_MISSING) {
			// Once the file is back, a later removal counts as new and marks the document again.
			fMissing.erase(doc);
		}
		doc->Unlock();
		if (change != Buff::DISK_CHANGED)
			continue;
		if (modified) {
			Ask(doc, name);
		} else {
			BMessage reload(REVERT_MSG);
			reload.AddBool("KeepLine", true);
			doc->PostMessage(&reload);
		}
	}
}

void FileWatcher::Ask(Buff* doc, const char* name)
{
	fAsking.insert(doc);
	BString text;
	text << "\"" << name << "\" was changed by another program.\n\n"
	     << "Reload it and lose your changes, or keep yours?";
	BAlert* alert = new BAlert("Vorn", text.String(), "Reload and lose my changes", "Keep mine",
	                           NULL, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->SetShortcut(1, B_ESCAPE);
	BMessage* answer = new BMessage(DISK_ANSWER_MSG);
	// The document may close while the alert is open, so Answered checks the pointer with HasBuff
	// before using it.
	answer->AddPointer("Buff", doc);
	// Asked without waiting: neither the application nor the document waits
	// for the answer.
	alert->Go(new BInvoker(answer, BMessenger(this)));
}

void FileWatcher::Answered(BMessage* message)
{
	Buff* doc = NULL;
	message->FindPointer("Buff", (void**)&doc);
	// Erased before the check below, so the mark goes even if the document has closed.
	fAsking.erase(doc);
	if (!fApplication->HasBuff(doc))
		return;
	// Button 0 reloads. An answer without "which" counts as 1 and keeps the user's text.
	if (message->GetInt32("which", 1) == 0) {
		BMessage reload(REVERT_MSG);
		reload.AddBool("KeepLine", true);
		doc->PostMessage(&reload);
	} else if (doc->Lock()) {
		doc->AcceptDisk();
		doc->Unlock();
	}
}
