#include "core/DocAlerts.h"

#include <InterfaceDefs.h>
#include <Path.h>

#include <stdio.h>

#include <mutex>

// The tracker's BFilePanel is not part of the kits yet: save panels are
// recorded and printed instead of shown.

namespace {

struct EventLog {
	std::mutex lock;
	std::vector<DocAlerts::Event> events;
	int32 nextPanel = 1;
};

EventLog& Log()
{
	static EventLog* log = new EventLog;
	return *log;
}

void Record(const DocAlerts::Event& event)
{
	std::lock_guard<std::mutex> hold(Log().lock);
	Log().events.push_back(event);
}

} // namespace

int32 DocAlerts::Go(const char* title, const char* text, const char* button, alert_type type)
{
	Event event = {Event::ALERT, title, text, button, type, NULL, "", 0};
	Record(event);
	BAlert* alert = new BAlert(title, text, button, NULL, NULL, B_WIDTH_AS_USUAL, type);
	return alert->Go();
}

void DocAlerts::Beep()
{
	Event event = {Event::BEEP, "", "", "", B_EMPTY_ALERT, NULL, "", 0};
	Record(event);
	beep();
}

void* DocAlerts::ShowSavePanel(BLooper* target, const entry_ref* folder, uint32 replyCode)
{
	std::string where;
	if (folder != NULL) {
		BPath path;
		BEntry entry(folder);
		if (entry.GetPath(&path) == B_OK)
			where = path.Path();
	}
	Event event = {Event::SAVE_PANEL, "", "", "", B_EMPTY_ALERT, target, where, replyCode};
	Record(event);
	printf("[save panel] in %s\n", where.c_str());
	std::lock_guard<std::mutex> hold(Log().lock);
	return reinterpret_cast<void*>(intptr_t(Log().nextPanel++));
}

void DocAlerts::DeletePanel(void* panel)
{
	if (panel == NULL)
		return;
	Event event = {Event::PANEL_DELETED, "", "", "", B_EMPTY_ALERT, NULL, "", 0};
	Record(event);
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
