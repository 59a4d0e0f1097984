#ifndef _MENU_ITEM_H
#define _MENU_ITEM_H
#include <KitHeaderBegin.h>

#include <Archivable.h>
#include <Invoker.h>
#include <Menu.h>
#include <Rect.h>

class BMessage;

namespace kit {
class MenuData;
class MenuTracker;
} // namespace kit

// One entry of a menu: a label with an optional message, shortcut (always
// with the Command key), mark and submenu.
class BMenuItem : public BArchivable, public BInvoker {
public:
	BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
	BMenuItem(BMenu* menu, BMessage* message = NULL);
	virtual ~BMenuItem();

	virtual void SetLabel(const char* label);
	virtual void SetEnabled(bool enabled);
	virtual void SetMarked(bool marked);
	virtual void SetTrigger(char trigger);
	virtual void SetShortcut(char shortcut, uint32 modifiers);

	const char* Label() const;
	bool IsEnabled() const;
	bool IsMarked() const;
	char Trigger() const;
	char Shortcut(uint32* modifiers = NULL) const;

	BMenu* Submenu() const;
	BMenu* Menu() const;
	BRect Frame() const;

	// Adds "when", "source" and "index" to a copy of the message and sends it
	// to the target; without a target, to the window of the menu bar.
	virtual status_t Invoke(BMessage* message = NULL);

protected:
	virtual void GetContentSize(float* width, float* height);
	virtual void TruncateLabel(float maxWidth, char* newLabel);
	virtual void DrawContent();
	virtual void Draw();
	virtual void Highlight(bool on);
	bool IsSelected() const;
	BPoint ContentLocation() const;

private:
	friend class BMenu;
	friend class kit::MenuData;
	friend class kit::MenuTracker;

	BMenuItem(const BMenuItem&);
	BMenuItem& operator=(const BMenuItem&);

	void _SetMenu(BMenu* menu);

	char* fLabel;
	BMenu* fSubmenu;
	BMenu* fMenu;
	BRect fFrame;
	uint32 fModifiers;
	char fShortcut;
	char fTrigger;
	bool fEnabled;
	bool fMarked;
	bool fSelected;
};

#include <SeparatorItem.h>

#include <KitHeaderEnd.h>
#endif
