/*
 * Declares the interface for finding, describing, messaging and starting applications. Most
 * lookups come in two forms, one keyed by a signature or MIME type and one by an entry_ref, and
 * answer with a team id or by filling a caller's app_info. The roster class declares no data
 * members, and its operations are const so that they can be used through the global be_roster.
 */
#ifndef _ROSTER_H
#define _ROSTER_H
#include <KitHeaderBegin.h>

#include <AppDefs.h>
#include <Entry.h>
#include <Messenger.h>
#include <OS.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

class BList;
class BMessage;

// Filled in by the GetAppInfo family through a pointer the caller supplies. It holds an entry_ref
// by value, which is why Entry.h is included and not just forward declared.
struct app_info {
	app_info();
	~app_info();

	thread_id thread;
	team_id team;
	port_id port;
	uint32 flags;
	entry_ref ref;
	char signature[B_MIME_TYPE_LENGTH];
};

// Running applications and launching them. A signature names a registered
// program (the running program's own signature starts this executable
// again); other MIME types and files are opened by the desktop.
class BRoster {
public:
	BRoster();
	~BRoster();

	bool IsRunning(const char* signature) const;
	bool IsRunning(entry_ref* ref) const;
	team_id TeamFor(const char* signature) const;
	team_id TeamFor(entry_ref* ref) const;
	void GetAppList(BList* teamIDList) const;
	void GetAppList(const char* signature, BList* teamIDList) const;
	status_t GetAppInfo(const char* signature, app_info* info) const;
	status_t GetAppInfo(entry_ref* ref, app_info* info) const;
	status_t GetRunningAppInfo(team_id team, app_info* info) const;
	status_t GetActiveAppInfo(app_info* info) const;

	status_t FindApp(const char* mimeType, entry_ref* app) const;
	status_t FindApp(entry_ref* ref, entry_ref* app) const;

	status_t Broadcast(BMessage* message) const;
	status_t Broadcast(BMessage* message, BMessenger replyTo) const;

	// A bare NULL as the second argument is ambiguous between this form and the message list form;
	// leave the argument out or cast it.
	status_t Launch(const char* mimeType, BMessage* initialMessage = NULL,
	                team_id* appTeam = NULL) const;
	status_t Launch(const char* mimeType, BList* messageList, team_id* appTeam = NULL) const;
	status_t Launch(const char* mimeType, int argc, const char* const* args,
	                team_id* appTeam = NULL) const;
	status_t Launch(const entry_ref* ref, const BMessage* initialMessage = NULL,
	                team_id* appTeam = NULL) const;
	status_t Launch(const entry_ref* ref, const BList* messageList, team_id* appTeam = NULL) const;
	status_t Launch(const entry_ref* ref, int argc, const char* const* args,
	                team_id* appTeam = NULL) const;

	void AddToRecentDocuments(const entry_ref* document, const char* signature = NULL) const;
	void AddToRecentFolders(const entry_ref* folder, const char* signature = NULL) const;

	// Declared in the public part, so code outside the class can name BRoster::Private.
	class Private;

private:
	BRoster(const BRoster&);
	BRoster& operator=(const BRoster&);
};

// Points to a const roster, so a method added without const could not be called through it.
extern const BRoster* be_roster;

#include <KitHeaderEnd.h>
#endif
