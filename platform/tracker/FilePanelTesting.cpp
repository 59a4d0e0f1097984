/*
 * Drives a file panel from test code by reading and operating the views of its window. Each public
 * function finds the window behind the panel and holds its lock while it works, because the
 * window's own thread changes the same list. Entries are addressed by name, which is turned into a
 * list row through EntryNames.
 */
#include "platform/tracker/FilePanelTesting.h"

#include <Autolock.h>
#include <Button.h>
#include <ListItem.h>
#include <ListView.h>
#include <TextControl.h>

#include "platform/tracker/FilePanelWindow.h"

namespace kit {

namespace {

FilePanelWindow* WindowOf(BFilePanel* panel)
{
	// The cast holds because BFilePanel creates its window as a FilePanelWindow.
	return static_cast<FilePanelWindow*>(panel->Window());
}

// Call with the window locked and use the row before unlocking, since a refresh can reorder the
// list. A missing name gives -1.
int32 IndexOfName(FilePanelWindow* window, const std::string& name)
{
	std::vector<std::string> names = window->EntryNames();
	for (size_t i = 0; i < names.size(); i++) {
		if (names[i] == name)
			return (int32)i;
	}
	return -1;
}

} // namespace

std::vector<std::string> PanelEntries(BFilePanel* panel)
{
	FilePanelWindow* window = WindowOf(panel);
	BAutolock lock(window);
	return window->EntryNames();
}

std::vector<std::string> PanelEnabledEntries(BFilePanel* panel)
{
	FilePanelWindow* window = WindowOf(panel);
	BAutolock lock(window);
	std::vector<std::string> names = window->EntryNames();
	std::vector<std::string> enabled;
	for (size_t i = 0; i < names.size(); i++) {
		// EntryNames lists the rows in order, so names[i] belongs to row i.
		if (window->List()->ItemAt((int32)i)->IsEnabled())
			enabled.push_back(names[i]);
	}
	return enabled;
}

std::string PanelDirectory(BFilePanel* panel)
{
	FilePanelWindow* window = WindowOf(panel);
	BAutolock lock(window);
	return window->Directory();
}

bool PanelSelect(BFilePanel* panel, const std::vector<std::string>& names)
{
	FilePanelWindow* window = WindowOf(panel);
	BAutolock lock(window);
	window->List()->DeselectAll();
	for (const std::string& name : names) {
		int32 index = IndexOfName(window, name);
		// Names before the missing one stay selected when this returns false.
		if (index < 0)
			return false;
		// The second argument extends the selection; without it each name would replace the one
		// before.
		window->List()->Select(index, true);
	}
	return true;
}

bool PanelOpenEntry(BFilePanel* panel, const char* name)
{
	FilePanelWindow* window = WindowOf(panel);
	BAutolock lock(window);
	int32 index = IndexOfName(window, name);
	if (index < 0)
		return false;
	window->List()->Select(index);
	// Invoking makes the window call OpenEntry. True means that the entry was found, not that it
	// could be opened or chosen.
	window->List()->Invoke();
	return true;
}

void PanelTypeName(BFilePanel* panel, const char* name)
{
	FilePanelWindow* window = WindowOf(panel);
	BAutolock lock(window);
	// An open panel has no name field, so the call does nothing there.
	if (window->NameControl() == nullptr)
		return;
	window->NameControl()->SetText(name);
	// SetText is no typing; send what typing sends.
	if (window->NameControl()->ModificationMessage() != nullptr)
		window->PostMessage(window->NameControl()->ModificationMessage());
}

std::string PanelName(BFilePanel* panel)
{
	FilePanelWindow* window = WindowOf(panel);
	BAutolock lock(window);
	return window->NameControl() != nullptr ? window->NameControl()->Text() : "";
}

bool PanelDefaultEnabled(BFilePanel* panel)
{
	FilePanelWindow* window = WindowOf(panel);
	BAutolock lock(window);
	return window->DefaultButton()->IsEnabled();
}

} // namespace kit
