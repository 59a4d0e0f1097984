/*
 * Implements the application object: one per process, owning the global be_app, its messenger and
 * the system clipboard. Construction checks the signature, publishes the globals and queues the
 * command line; Run then queues B_READY_TO_RUN and loops in the calling thread, where
 * DispatchMessage turns system messages into the virtual hooks. Windows and the cursor are reached
 * only through the installed WindowHooks, with plain fallbacks when a hook is absent. A separate
 * pulse thread shares AppData with the object, and the destructor has to join it before freeing
 * that data.
 */
#include <Application.h>

#include <Clipboard.h>
#include <Entry.h>
#include <File.h>
#include <Resources.h>
#include <Roster.h>

#include "platform/app/AppHooks.h"
#include "platform/app/LooperPrivate.h"
#include "platform/app/RosterPrivate.h"
#include "platform/app/TokenSpace.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

BApplication* be_app = NULL;
BMessenger be_app_messenger;

namespace {

// Atomic because hooks are read without a lock. It stays null until SetWindowHooks is called, so
// callers test both the table and the entry they use.
std::atomic<const kit::WindowHooks*> sWindowHooks{nullptr};

// The program's arguments, as the kernel gave them.
std::vector<std::string> CommandLine()
{
	std::ifstream in("/proc/self/cmdline", std::ios::binary);
	std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	std::vector<std::string> arguments;
	size_t start = 0;
	// The kernel ends each argument with a zero byte, so "edit\0a.txt\0" splits into two strings.
	// Empty arguments are kept, and a last one without its zero runs to the end of the data.
	while (start < all.size()) {
		size_t end = all.find('\0', start);
		if (end == std::string::npos)
			end = all.size();
		arguments.push_back(all.substr(start, end - start));
		start = end + 1;
	}
	return arguments;
}

bool ValidSignature(const char* signature)
{
	// The array's size counts its terminating zero, hence the - 1. The prefix matches in any case,
	// something must follow it, and the whole has to fit B_MIME_TYPE_LENGTH with its terminator.
	static const char kPrefix[] = "application/";
	return signature != NULL && strncasecmp(signature, kPrefix, sizeof(kPrefix) - 1) == 0 &&
	       strlen(signature) > sizeof(kPrefix) - 1 && strlen(signature) < B_MIME_TYPE_LENGTH;
}

} // namespace

namespace kit {

void SetWindowHooks(const WindowHooks* hooks)
{
	sWindowHooks = hooks;
}

const WindowHooks* GetWindowHooks()
{
	return sWindowHooks;
}

} // namespace kit

struct BApplication::AppData {
	std::string signature;
	status_t initStatus = B_NO_INIT;
	// Stays true until ReadyToRun has returned.
	bool launching = true;
	// Answers IsCursorHidden only while no hook does.
	bool cursorHidden = false;

	// Guards the pulse fields below, which the pulse thread reads while other threads change them.
	std::mutex pulseLock;
	std::condition_variable pulseChanged;
	bigtime_t pulseRate = 0;
	// Negative until a thread has been spawned; after that the same thread serves every later
	// rate.
	thread_id pulseThread = -1;
	bool stopPulse = false;
};

BApplication::BApplication(const char* signature) : BLooper("application")
{
	_Init(signature, NULL);
}

BApplication::BApplication(const char* signature, status_t* error) : BLooper("application")
{
	_Init(signature, error);
}

BApplication::BApplication(BMessage* data) : BLooper("application")
{
	const char* signature = NULL;
	if (data != NULL)
		data->FindString("mime_sig", &signature);
	_Init(signature, NULL);
}

// Shared by the three constructors. With an error pointer a failure is reported there and the
// object stays behind, unusable but destructible; without one the process prints the reason and
// exits with status 1.
void BApplication::_Init(const char* signature, status_t* error)
{
	fAppData = new AppData;
	// The object belongs to whoever constructed it, and Run's caller still holds it after the loop
	// ends, so quitting must not delete it.
	BLooper::Private(this).SetDeleteOnQuit(false);

	status_t status = B_OK;
	if (be_app != NULL)
		status = B_ALREADY_RUNNING;
	else if (!ValidSignature(signature))
		status = B_BAD_VALUE;
	// Stored before any return, because Run, GetAppInfo and the destructor all decide by it.
	fAppData->initStatus = status;
	if (error != NULL)
		*error = status;
	if (status != B_OK) {
		if (error == NULL) {
			fprintf(stderr, "BApplication: %s signature \"%s\"\n",
			        status == B_ALREADY_RUNNING ? "there is already an application object for"
			                                    : "invalid",
			        signature != NULL ? signature : "");
			exit(1);
		}
		return;
	}

	fAppData->signature = signature;
	be_app = this;
	be_app_messenger = BMessenger(this);
	kit::MarkRunning(signature);
	if (be_clipboard == NULL)
		be_clipboard = new BClipboard("system");

	std::vector<std::string> arguments = CommandLine();
	// The first string is the program itself, so a start without further arguments posts nothing.
	// Posting here, before Run is called, puts the arguments ahead of B_READY_TO_RUN in the queue.
	if (arguments.size() > 1) {
		BMessage argv(B_ARGV_RECEIVED);
		argv.AddInt32("argc", int32(arguments.size()));
		for (const std::string& argument : arguments)
			argv.AddString("argv", argument.c_str());
		char cwd[B_PATH_NAME_LENGTH];
		if (getcwd(cwd, sizeof(cwd)) != NULL)
			argv.AddString("cwd", cwd);
		PostMessage(&argv);
	}
}

BApplication::~BApplication()
{
	// Windows are forced to quit first, while be_app and the clipboard still exist. An object that
	// failed to initialise skips this, as the windows belong to the real application.
	if (fAppData->initStatus == B_OK) {
		const kit::WindowHooks* hooks = kit::GetWindowHooks();
		if (hooks != nullptr && hooks->quitAllWindows != nullptr)
			hooks->quitAllWindows(true);
	}
	{
		// The lock is held only to set the flag. Keeping it while waiting for the thread would
		// deadlock, since the thread must take it again to leave its wait.
		std::lock_guard<std::mutex> guard(fAppData->pulseLock);
		fAppData->stopPulse = true;
	}
	fAppData->pulseChanged.notify_all();
	if (fAppData->pulseThread >= 0)
		wait_for_thread(fAppData->pulseThread, NULL);
	// A second, rejected application object must not tear down the globals of the first. The pulse
	// thread, which sends through be_app_messenger, has ended by now.
	if (be_app == this) {
		delete be_clipboard;
		be_clipboard = NULL;
		kit::UnmarkRunning();
		be_app = NULL;
		be_app_messenger = BMessenger();
	}
	delete fAppData;
}

BArchivable* BApplication::Instantiate(BMessage* data)
{
	if (!validate_instantiation(data, "BApplication"))
		return NULL;
	return new BApplication(data);
}

status_t BApplication::Archive(BMessage* data, bool deep) const
{
	status_t status = BLooper::Archive(data, deep);
	// The same field that the BMessage constructor reads back.
	if (status == B_OK)
		status = data->AddString("mime_sig", fAppData->signature.c_str());
	return status;
}

status_t BApplication::InitCheck() const
{
	return fAppData->initStatus;
}

// Returns the init error at once for an unusable object. Otherwise it blocks until the loop ends
// and gives the id of the calling thread, which served as the looper's thread.
thread_id BApplication::Run()
{
	if (fAppData->initStatus != B_OK)
		return fAppData->initStatus;
	// After the argument and ref messages already waiting.
	PostMessage(B_READY_TO_RUN);
	thread_id self = find_thread(NULL);
	Loop();
	return self;
}

void BApplication::Quit()
{
	if (!BLooper::Private(this).IsRunning() && Thread() < 0) {
		// Not running yet: Run returns as soon as it is called.
		BLooper::Private(this).PostQuit();
		return;
	}
	BLooper::Quit();
}

bool BApplication::QuitRequested()
{
	const kit::WindowHooks* hooks = kit::GetWindowHooks();
	if (hooks == nullptr || hooks->quitAllWindows == nullptr)
		return true;
	// Unforced, so one window that refuses makes this false. Without window hooks nothing can
	// object and the answer is true.
	return hooks->quitAllWindows(false);
}

void BApplication::Pulse() {}

void BApplication::ReadyToRun() {}

void BApplication::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

void BApplication::ArgvReceived(int32 argc, char** argv) {}

void BApplication::AppActivated(bool active) {}

void BApplication::RefsReceived(BMessage* message) {}

void BApplication::AboutRequested() {}

BHandler* BApplication::ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
                                         int32 form, const char* property)
{
	return BLooper::ResolveSpecifier(message, index, specifier, form, property);
}

void BApplication::ShowCursor()
{
	const kit::WindowHooks* hooks = kit::GetWindowHooks();
	fAppData->cursorHidden = false;
	if (hooks != nullptr && hooks->showCursor != nullptr)
		hooks->showCursor();
}

void BApplication::HideCursor()
{
	const kit::WindowHooks* hooks = kit::GetWindowHooks();
	fAppData->cursorHidden = true;
	if (hooks != nullptr && hooks->hideCursor != nullptr)
		hooks->hideCursor();
}

void BApplication::ObscureCursor()
{
	const kit::WindowHooks* hooks = kit::GetWindowHooks();
	if (hooks != nullptr && hooks->obscureCursor != nullptr)
		hooks->obscureCursor();
}

bool BApplication::IsCursorHidden() const
{
	const kit::WindowHooks* hooks = kit::GetWindowHooks();
	if (hooks != nullptr && hooks->isCursorHidden != nullptr)
		return hooks->isCursorHidden();
	return fAppData->cursorHidden;
}

void BApplication::SetCursor(const void* cursor)
{
	const kit::WindowHooks* hooks = kit::GetWindowHooks();
	if (hooks != nullptr && hooks->setCursorData != nullptr)
		hooks->setCursorData(cursor);
}

void BApplication::SetCursor(const BCursor* cursor, bool sync)
{
	const kit::WindowHooks* hooks = kit::GetWindowHooks();
	if (hooks != nullptr && hooks->setCursor != nullptr)
		hooks->setCursor(cursor, sync);
}

int32 BApplication::CountWindows() const
{
	const kit::WindowHooks* hooks = kit::GetWindowHooks();
	return hooks != nullptr && hooks->countWindows != nullptr ? hooks->countWindows() : 0;
}

BWindow* BApplication::WindowAt(int32 index) const
{
	const kit::WindowHooks* hooks = kit::GetWindowHooks();
	return hooks != nullptr && hooks->windowAt != nullptr ? hooks->windowAt(index) : NULL;
}

int32 BApplication::CountLoopers() const
{
	return int32(kit::TokenSpace::Default().Loopers().size());
}

BLooper* BApplication::LooperAt(int32 index) const
{
	// Works on its own snapshot of the list. Loopers may come and go after a CountLoopers call, so
	// an index that was in range then can give NULL here.
	std::vector<BLooper*> loopers = kit::TokenSpace::Default().Loopers();
	if (index < 0 || size_t(index) >= loopers.size())
		return NULL;
	return loopers[size_t(index)];
}

bool BApplication::IsLaunching() const
{
	return fAppData->launching;
}

const char* BApplication::Signature() const
{
	return fAppData->signature.c_str();
}

status_t BApplication::GetAppInfo(app_info* info) const
{
	if (info == NULL)
		return B_BAD_VALUE;
	if (fAppData->initStatus != B_OK)
		return B_NO_INIT;
	status_t status = be_roster->GetRunningAppInfo(getpid(), info);
	if (status != B_OK)
		return status;
	// The roster's record is looked up by process id; the thread is replaced with the one this
	// looper knows.
	info->thread = Thread();
	return B_OK;
}

BResources* BApplication::AppResources()
{
	static std::once_flag once;
	static BResources* resources = NULL;
	// The executable is opened at most once, even with several threads asking. A failure is
	// remembered too: later calls return NULL without trying again. The object is kept for the
	// life of the process.
	std::call_once(once, [] {
		BFile file(kit::SelfExecutable().c_str(), B_READ_ONLY);
		if (file.InitCheck() != B_OK)
			return;
		BResources* candidate = new BResources(&file);
		if (candidate->InitCheck() == B_OK)
			resources = candidate;
		else
			delete candidate;
	});
	return resources;
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	// Only messages aimed at the application itself become hook calls; those for other handlers
	// take the looper's usual path.
	if (handler != this) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	switch (message->what) {
		case B_ARGV_RECEIVED: {
			// The pointers refer to strings inside the message, so an ArgvReceived override has to
			// copy what it wants to keep. The count comes from the strings found, not from the
			// "argc" field.
			std::vector<char*> argv;
			const char* argument;
			for (int32 i = 0; message->FindString("argv", i, &argument) == B_OK; i++)
				argv.push_back(const_cast<char*>(argument));
			int32 argc = int32(argv.size());
			// Ends the array as main's argv ends, without being counted in argc.
			argv.push_back(NULL);
			if (argc > 0)
				ArgvReceived(argc, argv.data());
			break;
		}
		case B_REFS_RECEIVED:
			RefsReceived(message);
			break;
		case B_READY_TO_RUN:
			// The flag lets ReadyToRun happen once even if the message arrives again. It is
			// cleared afterwards, so IsLaunching is still true inside ReadyToRun.
			if (fAppData->launching) {
				ReadyToRun();
				fAppData->launching = false;
			}
			break;
		case B_ABOUT_REQUESTED:
			AboutRequested();
			break;
		case B_PULSE:
			Pulse();
			break;
		case B_APP_ACTIVATED: {
			// A message without the field counts as an activation.
			bool active = true;
			message->FindBool("active", &active);
			AppActivated(active);
			break;
		}
		default:
			BLooper::DispatchMessage(message, handler);
			break;
	}
}

// The first positive rate starts the thread; later calls only change the rate and wake it. A rate
// of 0 or less pauses the pulses without ending the thread. If spawning fails the id stays
// negative, so the next positive rate tries again.
void BApplication::SetPulseRate(bigtime_t rate)
{
	std::lock_guard<std::mutex> guard(fAppData->pulseLock);
	fAppData->pulseRate = rate;
	if (rate > 0 && fAppData->pulseThread < 0) {
		thread_func pulse = [](void* data) -> int32 {
			AppData* appData = static_cast<AppData*>(data);
			std::unique_lock<std::mutex> lock(appData->pulseLock);
			while (!appData->stopPulse) {
				if (appData->pulseRate <= 0) {
					appData->pulseChanged.wait(lock);
					continue;
				}
				auto rate = std::chrono::microseconds(appData->pulseRate);
				// Only a full, undisturbed interval sends a pulse. A wake-up from a rate change
				// goes round the loop and starts a new interval: after a change from 10000000 to
				// 500000, the next pulse comes half a second later.
				if (appData->pulseChanged.wait_for(lock, rate) == std::cv_status::timeout &&
				    !appData->stopPulse)
					be_app_messenger.SendMessage(B_PULSE);
			}
			return B_OK;
		};
		fAppData->pulseThread = spawn_thread(pulse, "pulse", B_NORMAL_PRIORITY, fAppData);
		// spawn_thread leaves the new thread suspended. Once resumed, it waits for pulseLock until
		// this method returns.
		if (fAppData->pulseThread >= 0)
			resume_thread(fAppData->pulseThread);
	}
	fAppData->pulseChanged.notify_all();
}

status_t BApplication::GetSupportedSuites(BMessage* data)
{
	if (data == NULL)
		return B_BAD_VALUE;
	status_t status = data->AddString("suites", "suite/vnd.Be-application");
	return status == B_OK ? BLooper::GetSupportedSuites(data) : status;
}

status_t BApplication::Perform(perform_code d, void* arg)
{
	return BLooper::Perform(d, arg);
}
