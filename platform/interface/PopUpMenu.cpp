/*
 * Opens a menu at a given screen point and follows the mouse until an item is chosen or the menu
 * closes. Both Go forms end in _Go, which runs a MenuTracker on the calling thread or on a new
 * one. While it runs, ScreenLocation answers with the point passed in.
 */
#include <PopUpMenu.h>

#include <MenuItem.h>
#include <Window.h>

#include "platform/interface/MenuPrivate.h"

#include <thread>

using kit::MenuData;

BPopUpMenu::BPopUpMenu(const char* name, bool radioMode, bool labelFromMarked, menu_layout layout)
    : BMenu(name, layout), fWhere(0, 0), fAutoDestruct(false), fUseWhere(false)
{
	if (radioMode)
		SetRadioMode(true);
	if (labelFromMarked)
		SetLabelFromMarked(true);
}

BPopUpMenu::~BPopUpMenu() {}

BMenuItem* BPopUpMenu::Go(BPoint where, bool deliversMessage, bool openAnyway, bool asynchronous)
{
	return _Go(where, deliversMessage, openAnyway, NULL, asynchronous);
}

BMenuItem* BPopUpMenu::Go(BPoint where, bool deliversMessage, bool openAnyway, BRect clickToOpen,
                          bool asynchronous)
{
	return _Go(where, deliversMessage, openAnyway, &clickToOpen, asynchronous);
}

void BPopUpMenu::SetAsyncAutoDestruct(bool on)
{
	fAutoDestruct = on;
}

bool BPopUpMenu::AsyncAutoDestruct() const
{
	return fAutoDestruct;
}

BPoint BPopUpMenu::ScreenLocation()
{
	if (fUseWhere)
		return fWhere;
	return BMenu::ScreenLocation();
}

BMenuItem* BPopUpMenu::_Go(BPoint where, bool deliversMessage, bool openAnyway, BRect* clickToOpen,
                           bool asynchronous)
{
	MenuData* data = MenuData::Of(this);
	// A menu that is already open or being tracked is refused with NULL.
	if (data->tracking || data->window != nullptr || Window() != NULL)
		return NULL;
	data->tracking = true;
	fWhere = where;
	fUseWhere = true;
	// The rectangle is copied because the pointer leads to Go's parameter, which is gone by the
	// time an asynchronous run uses it.
	BRect rect = clickToOpen != NULL ? *clickToOpen : BRect();
	bool hasRect = clickToOpen != NULL;

	BLooper* caller = BLooper::LooperForThread(find_thread(NULL));
	data->fallbackTarget = caller;

	auto track = [this, data, where, deliversMessage, openAnyway, rect,
	              hasRect](BWindow* owner) -> BMenuItem* {
		BMenuItem* chosen = NULL;
		{
			// The inner block destroys the tracker before the state is reset and the item invoked.
			kit::MenuTracker tracker(this, owner);
			chosen = tracker.Run(where, openAnyway, hasRect ? &rect : NULL, false);
		}
		data->tracking = false;
		fUseWhere = false;
		if (chosen != NULL) {
			if (chosen->Menu() != NULL && chosen->Menu()->IsRadioMode())
				chosen->SetMarked(true);
			if (deliversMessage)
				chosen->Invoke();
		}
		return chosen;
	};

	// A caller that is not a window, or no looper at all, gives a NULL owner.
	if (!asynchronous)
		return track(dynamic_cast<BWindow*>(caller));

	std::thread([this, track] {
		track(NULL);
		// Deleting comes last, since track still uses the menu. A synchronous run ignores
		// fAutoDestruct.
		if (fAutoDestruct)
			delete this;
	}).detach();
	// The choice is not known yet, so an asynchronous caller learns of it through the item's
	// message.
	return NULL;
}
