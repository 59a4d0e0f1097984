/*
 * Builds a menu item that keeps its snippet text and action.
 */
#include "snippets/NSnipMenuItem.h"

NSnipMenuItem::NSnipMenuItem(const char* label, BMessage* message, const char* code,
                             snip_action action)
    : BMenuItem(label, message), code(code), action(action)
{
}
