// For tests: alerts record what they show and take their answer from a
// responder instead of the user. Off screen, an alert without a responder is
// answered as if Enter were pressed.
#ifndef KIT_ALERT_TESTING_H
#define KIT_ALERT_TESTING_H

#include <Alert.h>

#include <functional>
#include <string>
#include <vector>

namespace kit {

struct AlertRecord {
	std::string title;
	std::string text;
	std::vector<std::string> buttons;
	alert_type type = B_INFO_ALERT;
	BAlert* alert = nullptr; // for answering later: it lives until answered
};

// What the responder does: press a button, or a key (Enter, Escape or a
// shortcut) that the alert handles as it would the user's.
struct AlertAnswer {
	enum Kind { kButton, kKey };
	Kind kind = kKey;
	int32 index = 0;
	char key = B_ENTER;

	static AlertAnswer Button(int32 index) { return AlertAnswer{kButton, index, 0}; }
	static AlertAnswer Key(char key) { return AlertAnswer{kKey, 0, key}; }
};

using AlertResponder = std::function<AlertAnswer(const AlertRecord& alert)>;

void SetAlertResponder(AlertResponder responder);
std::vector<AlertRecord> RecordedAlerts();
void ClearRecordedAlerts();

} // namespace kit

#endif
