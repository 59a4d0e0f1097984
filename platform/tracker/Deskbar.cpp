/*
 * Answers as a desktop bar that is not running: queries return fixed values, and calls that would
 * change the bar or its items return B_ERROR. No state is kept between calls.
 */
#include <Deskbar.h>

BDeskbar::BDeskbar() {}

BDeskbar::~BDeskbar() {}

bool BDeskbar::IsRunning() const
{
	return false;
}

BRect BDeskbar::Frame() const
{
	return BRect();
}

deskbar_location BDeskbar::Location(bool* _isExpanded) const
{
	// The optional result is filled in even though the place reported is fixed.
	if (_isExpanded != NULL)
		*_isExpanded = false;
	return B_DESKBAR_RIGHT_TOP;
}

status_t BDeskbar::SetLocation(deskbar_location location, bool expanded)
{
	return B_ERROR;
}

bool BDeskbar::IsExpanded() const
{
	return false;
}

status_t BDeskbar::Expand(bool expand)
{
	return B_ERROR;
}

bool BDeskbar::IsAlwaysOnTop() const
{
	return false;
}

status_t BDeskbar::SetAlwaysOnTop(bool alwaysOnTop)
{
	return B_ERROR;
}

bool BDeskbar::IsAutoRaise() const
{
	return false;
}

status_t BDeskbar::SetAutoRaise(bool autoRaise)
{
	return B_ERROR;
}

bool BDeskbar::IsAutoHide() const
{
	return false;
}

status_t BDeskbar::SetAutoHide(bool autoHide)
{
	return B_ERROR;
}

status_t BDeskbar::GetItemInfo(int32 id, const char** _name) const
{
	// The name is cleared before failing, so a caller that ignores the status does not read an
	// unset pointer.
	if (_name != NULL)
		*_name = NULL;
	return B_ERROR;
}

status_t BDeskbar::GetItemInfo(const char* name, int32* _id) const
{
	// An id of -1 goes with the failure here and in both AddItem calls.
	if (_id != NULL)
		*_id = -1;
	return B_ERROR;
}

bool BDeskbar::HasItem(int32 id) const
{
	return false;
}

bool BDeskbar::HasItem(const char* name) const
{
	return false;
}

uint32 BDeskbar::CountItems() const
{
	return 0;
}

float BDeskbar::MaxItemWidth() const
{
	// Sizes are given although CountItems is 0, so layout code gets a usable positive width and
	// height.
	return 129;
}

float BDeskbar::MaxItemHeight() const
{
	return 16;
}

status_t BDeskbar::AddItem(BView* archivableView, int32* _id)
{
	if (_id != NULL)
		*_id = -1;
	return B_ERROR;
}

status_t BDeskbar::AddItem(entry_ref* addOn, int32* _id)
{
	if (_id != NULL)
		*_id = -1;
	return B_ERROR;
}

status_t BDeskbar::RemoveItem(int32 id)
{
	return B_ERROR;
}

status_t BDeskbar::RemoveItem(const char* name)
{
	return B_ERROR;
}
