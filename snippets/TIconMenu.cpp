/*
 * Fetches the running application's mini icon once, at construction, and uses it as the menu's
 * title. Both the size and the drawing fall back to the base class when there is no icon.
 */
#include "snippets/TIconMenu.h"

#include <AppFileInfo.h>
#include <Application.h>
#include <Bitmap.h>
#include <File.h>
#include <Menu.h>
#include <Roster.h>

TIconMenu::TIconMenu(BMenu* menu) : BMenuItem(menu), iconBounds(0, 0, 15, 15), icon(NULL)
{
	app_info info;
	if (be_app != NULL && be_app->GetAppInfo(&info) == B_OK)
		icon = SmallIcon(&info.ref);
}

// The caller owns the returned bitmap; the constructor hands it to the item, whose destructor
// deletes it.
BBitmap* TIconMenu::SmallIcon(const entry_ref* ref)
{
	BFile file(ref, B_READ_ONLY);
	BAppFileInfo appInfo(&file);
	if (file.InitCheck() != B_OK || appInfo.InitCheck() != B_OK)
		return NULL;
	BBitmap* small = new BBitmap(BRect(0, 0, 15, 15), B_CMAP8);
	if (appInfo.GetIcon(small, B_MINI_ICON) != B_OK) {
		delete small;
		return NULL;
	}
	return small;
}

TIconMenu::~TIconMenu()
{
	delete icon;
}

void TIconMenu::GetContentSize(float* width, float* height)
{
	if (icon == NULL) {
		BMenuItem::GetContentSize(width, height);
		return;
	}
	*width = iconBounds.Width();
	*height = iconBounds.Height();
}

void TIconMenu::DrawContent()
{
	if (icon == NULL) {
		BMenuItem::DrawContent();
		return;
	}
	BMenu* menu = Menu();
	// Leaves the icon's transparent pixels undrawn.
	menu->SetDrawingMode(B_OP_OVER);
	float width, height;
	menu->GetPreferredSize(&width, &height);
	// Centred and raised by one pixel: a menu height of 19 puts the top at 1.
	BRect where = iconBounds;
	where.OffsetBy(8, (height - 15) * 0.5 - 1);
	menu->DrawBitmap(icon, where);
}
