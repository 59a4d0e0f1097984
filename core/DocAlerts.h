#ifndef VORN_CORE_DOC_ALERTS_H
#define VORN_CORE_DOC_ALERTS_H

#include <Alert.h>
#include <Entry.h>
#include <SupportDefs.h>

#include <string>
#include <vector>

class BFilePanel;
class BLooper;

// Every alert, beep and file panel a document shows goes through here.
class DocAlerts {
public:
	// A modal alert with one button, shown on the calling thread; returns
	// the index of the button pressed.
	static int32 Go(const char* title, const char* text, const char* button, alert_type type);
	// The same with two buttons; Enter and Escape answer the second (1).
	static int32 Ask(const char* title, const char* text, const char* first, const char* second,
	                 alert_type type);
	static void Beep();

	// A save panel that replies to target with replyCode ("directory" and
	// "name") and sends B_CANCEL when it closes; shown at once.
	static BFilePanel* ShowSavePanel(BLooper* target, const entry_ref* folder, uint32 replyCode);
	static void DeletePanel(BFilePanel* panel);

	// What was shown, in order, for whoever needs to look back (tests).
	struct Event {
		enum Kind { ALERT, BEEP, SAVE_PANEL, PANEL_DELETED } kind;
		std::string title;
		std::string text;
		std::string button;
		alert_type type;
		BLooper* target;
		std::string folder;
		uint32 replyCode;
		std::string second;
	};
	static std::vector<Event> Events();
	static int32 CountEvents(Event::Kind kind);
	static void ClearEvents();
};

#endif
