#ifndef _POP_UP_MENU_H
#define _POP_UP_MENU_H
#include <KitHeaderBegin.h>

#include <Menu.h>

// A menu that opens at a point on the screen when asked (Go).
class BPopUpMenu : public BMenu {
public:
	BPopUpMenu(const char* name, bool radioMode = true, bool labelFromMarked = true,
	           menu_layout layout = B_ITEMS_IN_COLUMN);
	virtual ~BPopUpMenu();

	// Opens the menu with its top left at where (screen coordinates). The
	// synchronous forms answer the chosen item, or NULL; the asynchronous
	// forms return NULL at once and track in a thread of their own. With
	// deliversMessage the chosen item is invoked as well. With openAnyway the
	// menu stays open when the button is released at once; a release inside
	// clickToOpen keeps it open too.
	BMenuItem* Go(BPoint where, bool deliversMessage = false, bool openAnyway = false,
	              bool asynchronous = false);
	BMenuItem* Go(BPoint where, bool deliversMessage, bool openAnyway, BRect clickToOpen,
	              bool asynchronous = false);

	// Whether an asynchronous Go deletes the menu when it closes.
	void SetAsyncAutoDestruct(bool on);
	bool AsyncAutoDestruct() const;

protected:
	virtual BPoint ScreenLocation();

private:
	BPopUpMenu(const BPopUpMenu&);
	BPopUpMenu& operator=(const BPopUpMenu&);

	BMenuItem* _Go(BPoint where, bool deliversMessage, bool openAnyway, BRect* clickToOpen,
	               bool asynchronous);

	BPoint fWhere;
	bool fAutoDestruct;
	bool fUseWhere;
};

#include <KitHeaderEnd.h>
#endif
