/*
 * Opens a resizable window on a long text that is compiled into the program, so no file is needed
 * to show it. The constructor does all the work: it sizes the text view to leave room for the
 * scroll bars, sets wrapping, font and colours, and fills in the story. The window comes up
 * hidden, as a new BWindow does, and whoever creates it has to call Show.
 */
#include "docs/storywindow.h"

#include "docs/CenteredFrame.h"

#include <Font.h>
#include <ScrollView.h>
#include <TextView.h>

namespace {

// The compiler joins these pieces into one string. Only "\n" ends a paragraph; where a source line
// breaks inside one, the space before the closing quote keeps two words apart. Word wrapping later
// folds each paragraph to the view.
const char* kStory =
    "The amazing story of the hike to the sea\n"
    "\n"
    "It began, as these things do, with a map that was wrong. The old path from the village "
    "to the coast was drawn as a straight dotted line, two days of walking at the most, and "
    "the three of us believed it the way one believes a compiler that has not yet said "
    "anything.\n"
    "\n"
    "On the first morning we packed bread, cheese, a small stove, and a laptop that had no "
    "business being in a rucksack. The laptop ran an editor that one of us had written over "
    "a winter, for a system most people had long forgotten. It had no name yet. It had a "
    "cursor that blinked, colours for keywords, and a habit of losing the undo history when "
    "it was tired.\n"
    "\n"
    "By noon the dotted line had become a sheep track, and by evening the sheep track had "
    "become a rumour. We camped by a stream and, because there was nothing else to do, fixed "
    "the undo history by the light of the screen. The stream was loud, the bread was hard, "
    "and the fix was right the first time, which nobody has believed since.\n"
    "\n"
    "The second day was rain. Rain on the hills, rain in the boots, rain in the one pocket "
    "that was supposed to stay dry. We sheltered in a stone hut with a roof that leaked in "
    "exactly one place, above the stove, and argued about whether an editor should search in "
    "files or leave that to grep. The editor lost; grep won; the window that runs it was "
    "sketched on the back of the wrong map.\n"
    "\n"
    "On the third day the clouds lifted and the hills folded away one after the other, "
    "each one promising to be the last. The fourth one kept its word. Below us lay a grey "
    "line that turned silver as we watched, then blue: the sea, much further away than the "
    "map had said and much finer than anyone had told us.\n"
    "\n"
    "We walked down to the shore in the late afternoon. The water was cold enough to stop "
    "every conversation, including the one about tabs and spaces. Somebody asked what the "
    "editor should be called. The old word the shepherds had used for the ridge we crossed "
    "came up, short and stubborn, and it stuck.\n"
    "\n"
    "The laptop survived. So did the fix for the undo history, the sketch of the search "
    "window, and a list of snippets written in pencil on a paper bag. Everything else in "
    "this program grew from that bag, one evening at a time.\n"
    "\n"
    "If you ever walk that path, take a better map. Or take this one, and enjoy the "
    "detour.\n";

} // namespace

// The look and the feel are chosen separately: the window has the thin floating-style border, but
// stacks like a normal window and does not stay above the others.
storywindow::storywindow()
    : BWindow(CenteredFrame(BRect(0, 0, 400, 600)),
              "Vorn - The amazing story of the hike to the sea", B_FLOATING_WINDOW_LOOK,
              B_NORMAL_WINDOW_FEEL, 0)
{
	// 386 by 586 is the window's 400 by 600 less 14 for each scroll bar. The text rectangle's
	// width, 2 to 380, is what the lines wrap to.
	fText = new BTextView(BRect(0, 0, 386, 586), "txtView", BRect(2, 2, 380, 30000), B_FOLLOW_ALL,
	                      B_WILL_DRAW | B_FRAME_EVENTS | B_FULL_UPDATE_ON_RESIZE);
	fText->MakeEditable(false);
	fText->SetWordWrap(true);
	fText->SetViewColor(235, 235, 235);
	rgb_color black = {0, 0, 0, 255};
	// Font and colour are in place before the text arrives, so the story is laid out with them
	// from the start.
	fText->SetFontAndColor(be_plain_font, B_FONT_ALL, &black);
	fText->SetText(kStory);
	// The scroll view adopts the text view, and the window deletes both with itself; fText is a
	// borrowed pointer and needs no delete.
	AddChild(new BScrollView("scrView", fText, B_FOLLOW_ALL, 0, true, true, B_NO_BORDER));
}
