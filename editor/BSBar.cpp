/*
 * Reports scrolling to the render port and keeps two lists matched by index, documents and their
 * positions. Positions are stored divided by fh and multiplied on return: 240 at fh 12 is kept as
 * 20 and restored as 300 at fh 15. Capture must run before ChangeIndex, which replaces the current
 * document.
 */
#include "editor/BSBar.h"

#include "core/CList.h"
#include "editor/EditorCodes.h"

#include <stdio.h>

BSBar::BSBar(BRect frame, const char* name, port_id renderPort, float minimum, float maximum,
             orientation direction)
    : BScrollBar(frame, name, NULL, minimum, maximum, direction), port(renderPort),
      documents(new CList), positions(new CList), current(NULL), fSeen(0), fFollowing(false)
{
}

BSBar::~BSBar()
{
	delete documents;
	delete positions;
}

void BSBar::ValueChanged(float value)
{
	if (value == fSeen)
		return;
	fSeen = value;
	if (!fFollowing)
		write_port(port, SCROLLBAR_MOVED_MSG, NULL, 0);
}

void BSBar::Follow(float value)
{
	// SetValue calls ValueChanged before returning, so the flag silences just this change.
	fFollowing = true;
	SetValue(value);
	fFollowing = false;
}

void BSBar::Capture(float fh)
{
	if (current == NULL)
		return;
	int index = documents->IndexOf(current);
	if (index < 0) {
		printf("error in BSBar->ChangeBuff()\n");
		return;
	}
	positions->SwapWithF(Value() / fh, index);
}

void BSBar::ChangeIndex(float fh, Buff* document, float position)
{
	current = document;
	int index = documents->IndexOf(document);
	if (index < 0) {
		documents->Add(document, documents->CountItems());
		positions->AddF(position / fh, positions->CountItems());
		SetValue(position);
		return;
	}
	SetValue(positions->ItemF(index) * fh);
}
