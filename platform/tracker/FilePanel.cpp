/*
 * Gives applications the file panel interface and keeps the panel's state in a FilePanelWindow,
 * which it creates and later quits. Calls that change the panel lock the window first, since its
 * own thread works on the same fields. Traffic also runs the other way: the window delivers its
 * results through SendMessage and reports events through WasHidden and SelectionChanged, which
 * subclasses may override.
 */
#include <FilePanel.h>

#include <Autolock.h>
#include <Directory.h>
#include <Entry.h>
#include <Path.h>

#include "platform/tracker/FilePanelWindow.h"

using kit::FilePanelWindow;

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
                       uint32 nodeFlavors, bool allowMultipleSelection, BMessage* message,
                       BRefFilter* filter, bool modal, bool hideWhenDone)
{
	// The caller keeps its message; the window owns this copy and deletes it.
	BMessage* own = message != NULL ? new BMessage(*message) : NULL;
	fWindow = new FilePanelWindow(this, mode, target, directory, nodeFlavors,
	                              allowMultipleSelection, own, filter, modal, hideWhenDone);
	// A new window is locked by its creator until it runs.
	if (fWindow->IsLocked() && fWindow->LockingThread() == find_thread(NULL) &&
	    fWindow->Thread() < 0) {
		// Without this the creating thread would keep the lock and the window's thread would wait
		// for it once it runs.
		fWindow->Unlock();
	}
}

BFilePanel::~BFilePanel()
{
	// Quit needs the window locked and also deletes it, so fWindow must not be used afterwards.
	if (fWindow->Lock())
		fWindow->Quit();
}

void BFilePanel::Show()
{
	BAutolock lock(fWindow);
	fWindow->ShowPanel();
}

void BFilePanel::Hide()
{
	BAutolock lock(fWindow);
	fWindow->HidePanel();
}

bool BFilePanel::IsShowing() const
{
	BAutolock lock(fWindow);
	return !fWindow->IsHidden();
}

void BFilePanel::WasHidden() {}

void BFilePanel::SelectionChanged() {}

void BFilePanel::SendMessage(const BMessenger* target, BMessage* message)
{
	// The window sends refs, save requests and cancel notices through here, so an override sees
	// them before the target does.
	if (target != NULL)
		target->SendMessage(message);
}

BWindow* BFilePanel::Window() const
{
	return fWindow;
}

BMessenger BFilePanel::Messenger() const
{
	BAutolock lock(fWindow);
	return fWindow->fTarget;
}

BRefFilter* BFilePanel::RefFilter() const
{
	return fWindow->fFilter;
}

file_panel_mode BFilePanel::PanelMode() const
{
	return fWindow->fMode;
}

uint32 BFilePanel::NodeFlavors() const
{
	return fWindow->fFlavors;
}

bool BFilePanel::HidesWhenDone() const
{
	return fWindow->fHideWhenDone;
}

bool BFilePanel::IsModal() const
{
	return fWindow->fModal;
}

bool BFilePanel::AllowsMultipleSelection() const
{
	return fWindow->fMultiple;
}

void BFilePanel::SetTarget(BMessenger target)
{
	BAutolock lock(fWindow);
	fWindow->fTarget = target;
}

void BFilePanel::SetMessage(BMessage* message)
{
	BAutolock lock(fWindow);
	// NULL brings back the default messages, B_REFS_RECEIVED or B_SAVE_REQUESTED.
	fWindow->SetMessage(message != NULL ? new BMessage(*message) : NULL);
}

void BFilePanel::SetRefFilter(BRefFilter* filter)
{
	BAutolock lock(fWindow);
	// The filter is not copied or deleted by the window, so it has to outlive its use here.
	// Entries are filtered while the folder is read, hence the Refresh.
	fWindow->fFilter = filter;
	fWindow->Refresh();
}

void BFilePanel::SetSaveText(const char* text)
{
	BAutolock lock(fWindow);
	fWindow->SetSaveText(text);
}

void BFilePanel::SetButtonLabel(file_panel_button button, const char* label)
{
	BAutolock lock(fWindow);
	fWindow->SetButtonLabel(button, label);
}

void BFilePanel::SetNodeFlavors(uint32 flavors)
{
	BAutolock lock(fWindow);
	fWindow->fFlavors = flavors;
	fWindow->Refresh();
}

void BFilePanel::SetHideWhenDone(bool hideWhenDone)
{
	BAutolock lock(fWindow);
	fWindow->fHideWhenDone = hideWhenDone;
}

void BFilePanel::SetPanelDirectory(const BEntry* entry)
{
	BPath path;
	// The overloads narrow down to a path: a directory becomes an entry, an entry becomes a path,
	// and the path version does the work.
	if (entry != NULL && entry->GetPath(&path) == B_OK)
		SetPanelDirectory(path.Path());
}

void BFilePanel::SetPanelDirectory(const BDirectory* directory)
{
	BEntry entry;
	if (directory != NULL && directory->GetEntry(&entry) == B_OK)
		SetPanelDirectory(&entry);
}

void BFilePanel::SetPanelDirectory(const entry_ref* ref)
{
	if (ref == NULL)
		return;
	BEntry entry(ref, true);
	if (entry.InitCheck() == B_OK && entry.IsDirectory()) {
		SetPanelDirectory(&entry);
		return;
	}
	// The folder of a ref named ".".
	if (ref->path() != NULL)
		SetPanelDirectory(ref->path());
}

void BFilePanel::SetPanelDirectory(const char* path)
{
	BAutolock lock(fWindow);
	fWindow->SetDirectory(path);
}

void BFilePanel::GetPanelDirectory(entry_ref* ref) const
{
	if (ref == NULL)
		return;
	BAutolock lock(fWindow);
	// If the lookup fails its status is dropped, so the caller cannot tell from this call.
	get_ref_for_path(fWindow->Directory().c_str(), ref);
}

void BFilePanel::Refresh()
{
	BAutolock lock(fWindow);
	fWindow->Refresh();
}

void BFilePanel::Rewind()
{
	BAutolock lock(fWindow);
	// Starts GetNextSelectedRef over at the first selected entry; a new selection does not do this
	// by itself.
	fWindow->fIterator = 0;
}

status_t BFilePanel::GetNextSelectedRef(entry_ref* ref)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	BAutolock lock(fWindow);
	return fWindow->NextSelectedRef(ref) ? (status_t)B_OK : (status_t)B_ENTRY_NOT_FOUND;
}
