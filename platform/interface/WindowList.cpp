/*
 * Keeps the application's windows in one locked list and hands the application kit a table of
 * functions for that list and the cursor, installed when the first window registers. Work that
 * visits the windows copies their pointers and looper locks under the list lock, lets it go, then
 * takes one window's lock at a time and checks that the window is still listed before touching it.
 * Cursor requests reach the display once it is open.
 */
#include "platform/interface/WindowList.h"
#include "platform/interface/WindowData.h"

#include <Window.h>

#include "platform/app/AppHooks.h"
#include "platform/app/LooperPrivate.h"
#include "platform/display/Backend.h"
#include "platform/interface/CursorAccess.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace kit {

namespace {

std::mutex sWindowsLock;
std::vector<BWindow*> sWindows;
bool sCursorHidden = false;

int32 CountWindows()
{
	std::lock_guard<std::mutex> guard(sWindowsLock);
	return (int32)sWindows.size();
}

BWindow* WindowAt(int32 index)
{
	std::lock_guard<std::mutex> guard(sWindowsLock);
	if (index < 0 || index >= (int32)sWindows.size())
		return NULL;
	return sWindows[index];
}

// Compares the pointer without following it, so it may be asked about a window that is gone. The
// answer stays true just while the caller holds that window's lock.
bool StillThere(BWindow* window)
{
	std::lock_guard<std::mutex> guard(sWindowsLock);
	return std::find(sWindows.begin(), sWindows.end(), window) != sWindows.end();
}

bool QuitAllWindows(bool force)
{
	// Each window's lock is held on to while the windows are listed, so that a
	// window that quits meanwhile is never touched: its lock then fails.
	// Lock order: a window's lock, then the list.
	std::vector<std::pair<BWindow*, std::shared_ptr<LooperLock>>> windows;
	{
		std::lock_guard<std::mutex> guard(sWindowsLock);
		for (BWindow* window : sWindows)
			windows.emplace_back(window, BLooper::Private(window).Lock());
	}
	for (auto& [window, lock] : windows) {
		if (lock->Acquire(B_INFINITE_TIMEOUT) != B_OK)
			continue;
		if (!StillThere(window)) {
			// The window may be destroyed here, so the unlock goes through the shared lock and not
			// through the window.
			lock->locker.Unlock();
			continue;
		}
		if (!force && WindowData::Of(window)->quitByOwner) {
			window->Unlock();
			continue;
		}
		// One refusal ends the whole request, but windows that quit earlier in the loop stay gone.
		if (!force && !window->QuitRequested()) {
			window->Unlock();
			return false;
		}
		window->Quit();
	}
	return true;
}

void ShowCursor()
{
	// Remembered even with no display open. ObscureCursor leaves this flag alone, so an obscured
	// cursor does not count as hidden.
	sCursorHidden = false;
	if (DisplayOpen())
		Display().SetCursorHidden(false);
}

void HideCursor()
{
	sCursorHidden = true;
	if (DisplayOpen())
		Display().SetCursorHidden(true);
}

void ObscureCursor()
{
	// Hidden until the pointer moves; the display shows it again itself.
	if (DisplayOpen())
		Display().SetCursorHidden(true);
}

bool IsCursorHidden()
{
	return sCursorHidden;
}

void SetCursorData(const void* data)
{
	if (DisplayOpen())
		Display().SetCursor(ShapeForCursorData(data));
}

void SetCursor(const BCursor* cursor, bool sync)
{
	if (cursor != NULL && DisplayOpen())
		Display().SetCursor(CursorAccess::ShapeOf(*cursor));
}

const WindowHooks kHooks = {CountWindows,  WindowAt,       QuitAllWindows, ShowCursor, HideCursor,
                            ObscureCursor, IsCursorHidden, SetCursorData,  SetCursor};

void InstallHooks()
{
	static std::once_flag once;
	std::call_once(once, [] { SetWindowHooks(&kHooks); });
}

} // namespace

void RegisterWindow(BWindow* window)
{
	InstallHooks();
	std::lock_guard<std::mutex> guard(sWindowsLock);
	sWindows.push_back(window);
}

void UnregisterWindow(BWindow* window)
{
	std::lock_guard<std::mutex> guard(sWindowsLock);
	sWindows.erase(std::remove(sWindows.begin(), sWindows.end(), window), sWindows.end());
}

BMessenger WindowAtScreenPoint(BPoint where, bigtime_t timeout)
{
	// As QuitAllWindows: a window's lock keeps it from going away meanwhile.
	std::vector<std::pair<BWindow*, std::shared_ptr<LooperLock>>> windows;
	{
		std::lock_guard<std::mutex> guard(sWindowsLock);
		for (BWindow* window : sWindows)
			windows.emplace_back(window, BLooper::Private(window).Lock());
	}
	BMessenger found;
	// The timeout applies to each window in turn: three busy windows can take three times as long.
	for (auto& [window, lock] : windows) {
		if (lock->Acquire(timeout) != B_OK)
			continue;
		// The first match is kept unless a later one is active.
		if (StillThere(window) && !window->IsHidden() && !window->IsMinimized() &&
		    window->Frame().Contains(where) && (!found.IsValid() || window->IsActive())) {
			found = BMessenger(window);
		}
		lock->locker.Unlock();
	}
	return found;
}

} // namespace kit
