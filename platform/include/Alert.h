#ifndef _ALERT_H
#define _ALERT_H
#include <KitHeaderBegin.h>

#include <Window.h>

class BBitmap;
class BButton;
class BInvoker;
class BTextView;

namespace kit {
struct AlertData;
}

enum alert_type { B_EMPTY_ALERT = 0, B_INFO_ALERT, B_IDEA_ALERT, B_WARNING_ALERT, B_STOP_ALERT };

enum button_spacing { B_EVEN_SPACING = 0, B_OFFSET_SPACING };

// A modal window with a message, an icon for its type and up to three
// buttons. The rightmost button is the default (Enter); with more than one
// button, Escape answers the first.
class BAlert : public BWindow {
public:
	BAlert(const char* title, const char* text, const char* button1, const char* button2 = NULL,
	       const char* button3 = NULL, button_width width = B_WIDTH_AS_USUAL,
	       alert_type type = B_INFO_ALERT);
	BAlert(const char* title, const char* text, const char* button1, const char* button2,
	       const char* button3, button_width width, button_spacing spacing,
	       alert_type type = B_INFO_ALERT);
	virtual ~BAlert();

	void SetShortcut(int32 index, char key);
	char Shortcut(int32 index) const;

	// Shows the alert and waits for the answer: the index of the button. A
	// window calling it keeps drawing its updates meanwhile. The alert is
	// deleted before Go returns.
	int32 Go();
	// Shows the alert and returns at once; the answer is sent through the
	// invoker's message with "which" (int32). The alert deletes the invoker.
	status_t Go(BInvoker* invoker);

	virtual void MessageReceived(BMessage* message);
	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual bool QuitRequested();

	BButton* ButtonAt(int32 index) const;
	BTextView* TextView() const;

	static BPoint AlertPosition(float width, float height);

private:
	BAlert(const BAlert&);
	BAlert& operator=(const BAlert&);

	void _Init(const char* text, const char* button1, const char* button2, const char* button3,
	           button_width width, button_spacing spacing, alert_type type);
	void _Layout();
	void _Answer(int32 index);

	kit::AlertData* fAlertData;
};

#include <KitHeaderEnd.h>
#endif
