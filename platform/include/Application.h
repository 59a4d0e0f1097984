#ifndef _APPLICATION_H
#define _APPLICATION_H
#include <KitHeaderBegin.h>

#include <AppDefs.h>
#include <Looper.h>
#include <Messenger.h>
#include <SupportDefs.h>

class BCursor;
class BResources;
class BWindow;
struct app_info;

// The application object: a looper whose loop runs on the thread that calls
// Run. It receives B_ARGV_RECEIVED (when there are arguments), then any
// B_REFS_RECEIVED, then B_READY_TO_RUN.
class BApplication : public BLooper {
public:
	BApplication(const char* signature);
	BApplication(const char* signature, status_t* error);
	BApplication(BMessage* data);
	virtual ~BApplication();

	static BArchivable* Instantiate(BMessage* data);
	virtual status_t Archive(BMessage* data, bool deep = true) const;

	status_t InitCheck() const;

	// Runs the loop on the calling thread; returns once the application quit.
	virtual thread_id Run();
	virtual void Quit();
	// Asks every window to quit; true when all of them did.
	virtual bool QuitRequested();
	virtual void Pulse();
	virtual void ReadyToRun();
	virtual void MessageReceived(BMessage* message);
	virtual void ArgvReceived(int32 argc, char** argv);
	virtual void AppActivated(bool active);
	virtual void RefsReceived(BMessage* message);
	virtual void AboutRequested();

	virtual BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
	                                   int32 form, const char* property);

	void ShowCursor();
	void HideCursor();
	void ObscureCursor();
	bool IsCursorHidden() const;
	void SetCursor(const void* cursor);
	void SetCursor(const BCursor* cursor, bool sync = true);

	int32 CountWindows() const;
	BWindow* WindowAt(int32 index) const;
	int32 CountLoopers() const;
	BLooper* LooperAt(int32 index) const;

	bool IsLaunching() const;
	const char* Signature() const;
	status_t GetAppInfo(app_info* info) const;
	static BResources* AppResources();

	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	void SetPulseRate(bigtime_t rate);

	virtual status_t GetSupportedSuites(BMessage* data);
	virtual status_t Perform(perform_code d, void* arg);

	class Private;

private:
	friend class BApplication::Private;

	BApplication(const BApplication&);
	BApplication& operator=(const BApplication&);

	void _Init(const char* signature, status_t* error);

	struct AppData;
	AppData* fAppData;
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;

#include <KitHeaderEnd.h>
#endif

// Programs of the platform's era use the whole kit after this header alone.
#ifndef _KIT_OUTER_LEVEL
#include <Be.h>
#endif
