// Connects the application kit's clipboards to the display's system clipboard.
#ifndef KIT_CLIPBOARD_BRIDGE_H
#define KIT_CLIPBOARD_BRIDGE_H

namespace kit {

// The "system" clipboard then publishes its B_MIME_TYPE fields to the display
// on every commit and reads "text/plain" from it when another program owns it.
// Only acts while a display is open. Safe to call more than once.
void InstallClipboardBridge();

} // namespace kit

#endif
