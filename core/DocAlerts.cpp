/*
 * Shows alerts, beeps and save panels and keeps a process-wide log of them. Events are recorded
 * before the system call, so an alert is already in the log while its Go still waits for an
 * answer. Events, CountEvents and ClearEvents read or empty the same log under its one lock.
 */
#include "core/DocAlerts.h"

#include <FilePanel.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Messenger.h>
#include <Path.h>

#include <stdio.h>

#include <mutex>

namespace {

struct EventLog {
	std::mutex lock;
	std::vector<DocAlerts::Event> events;
};

// Never destroyed, so an alert shown while the program exits still finds its log.
EventLog& Log()
{
	static EventLog* log = new EventLog;
	return *log;
}

// Only the recent past is kept: past the limit the older half goes.
const size_t kKeptEvents = 10000;

void Record(const DocAlerts::Event& event)
{
	std::lock_guard<std::mutex> hold(Log().lock);
	std::vector<DocAlerts::Event>& events = Log().events;
	// At 10000 events the oldest 5000 go, so the log holds 5001 after the push and a count taken
	// later can be lower.
	if (events.size() >= kKeptEvents)
		events.erase(events.begin(), events.begin() + kKeptEvents / 2);
	events.push_back(event);
}

} // namespace

// The strings must not be null, since the event turns them into std::string. The BAlert deletes
// itself once answered.
int32 DocAlerts::Go(const char* title, const char* text, const char* button, alert_type type)
{
	Event event = {Event::ALERT, title, text, button, type, NULL, "", 0, ""};
	Record(event);
	BAlert* alert = new BAlert(title, text, button, NULL, NULL, B_WIDTH_AS_USUAL, type);
	return alert->Go();
}

int32 DocAlerts::Ask(const char* title, const char* text, const char* first, const char* second,
                     alert_type type)
{
	Event event = {Event::ALERT, title, text, first, type, NULL, "", 0, second};
	Record(event);
	BAlert* alert = new BAlert(title, text, first, second, NULL, B_WIDTH_AS_USUAL, type);
	alert->SetShortcut(1, B_ESCAPE);
	return alert->Go();
}

void DocAlerts::Beep()
{
	Event event = {Event::BEEP, "", "", "", B_EMPTY_ALERT, NULL, "", 0, ""};
	Record(event);
	beep();
}

BFilePanel* DocAlerts::ShowSavePanel(BLooper* target, const entry_ref* folder, uint32 replyCode)
{
	// Stays empty without a folder or when its path can't be resolved; the panel is shown all the
	// same.
	std::string where;
	if (folder != NULL) {
		BPath path;
		BEntry entry(folder);
		if (entry.GetPath(&path) == B_OK)
			where = path.Path();
	}
	Event event = {Event::SAVE_PANEL, "", "", "", B_EMPTY_ALERT, target, where, replyCode, ""};
	Record(event);
	BMessenger messenger(target);
	BMessage message(replyCode);
	// The last argument hides the panel when the user is done; the object lives on until
	// DeletePanel.
	BFilePanel* panel =
	    new BFilePanel(B_SAVE_PANEL, &messenger, folder, 0, false, &message, NULL, false, true);
	panel->Show();
	return panel;
}

void DocAlerts::DeletePanel(BFilePanel* panel)
{
	if (panel == NULL)
		return;
	Event event = {Event::PANEL_DELETED, "", "", "", B_EMPTY_ALERT, NULL, "", 0, ""};
	Record(event);
	delete panel;
}

std::vector<DocAlerts::Event> DocAlerts::Events()
{
	std::lock_guard<std::mutex> hold(Log().lock);
	return Log().events;
}

int32 DocAlerts::CountEvents(Event::Kind kind)
{
	std::lock_guard<std::mutex> hold(Log().lock);
	int32 count = 0;
	for (const Event& event : Log().events)
		count += event.kind == kind;
	return count;
}

void DocAlerts::ClearEvents()
{
	std::lock_guard<std::mutex> hold(Log().lock);
	Log().events.clear();
}
