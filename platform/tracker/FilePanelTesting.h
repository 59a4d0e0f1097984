// For tests: what a file panel lists and the user's actions on it, done
// through the panel's own views (selection, invocation, the name field).
#ifndef KIT_FILE_PANEL_TESTING_H
#define KIT_FILE_PANEL_TESTING_H

#include <FilePanel.h>

#include <string>
#include <vector>

namespace kit {

std::vector<std::string> PanelEntries(BFilePanel* panel);
std::string PanelDirectory(BFilePanel* panel);
// Names of the entries shown enabled (those that can be chosen or opened).
std::vector<std::string> PanelEnabledEntries(BFilePanel* panel);
// Selects the entries with these names (false when one is missing).
bool PanelSelect(BFilePanel* panel, const std::vector<std::string>& names);
// Double-clicks the entry with this name.
bool PanelOpenEntry(BFilePanel* panel, const char* name);
// Types a name into a save panel's name field.
void PanelTypeName(BFilePanel* panel, const char* name);
std::string PanelName(BFilePanel* panel);
bool PanelDefaultEnabled(BFilePanel* panel);

} // namespace kit

#endif
