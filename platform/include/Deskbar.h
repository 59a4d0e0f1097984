#ifndef _DESKBAR_H
#define _DESKBAR_H
#include <KitHeaderBegin.h>

#include <Rect.h>
#include <SupportDefs.h>

class BView;
struct entry_ref;

enum deskbar_location {
	B_DESKBAR_TOP,
	B_DESKBAR_BOTTOM,
	B_DESKBAR_LEFT_TOP,
	B_DESKBAR_RIGHT_TOP,
	B_DESKBAR_LEFT_BOTTOM,
	B_DESKBAR_RIGHT_BOTTOM
};

// The platform's task bar. This desktop has none: every question is answered
// as for a task bar that is not running, and changes fail with B_ERROR.
class BDeskbar {
public:
	BDeskbar();
	~BDeskbar();

	bool IsRunning() const;

	BRect Frame() const;
	deskbar_location Location(bool* _isExpanded = NULL) const;
	status_t SetLocation(deskbar_location location, bool expanded = false);

	bool IsExpanded() const;
	status_t Expand(bool expand);
	bool IsAlwaysOnTop() const;
	status_t SetAlwaysOnTop(bool alwaysOnTop);
	bool IsAutoRaise() const;
	status_t SetAutoRaise(bool autoRaise);
	bool IsAutoHide() const;
	status_t SetAutoHide(bool autoHide);

	status_t GetItemInfo(int32 id, const char** _name) const;
	status_t GetItemInfo(const char* name, int32* _id) const;
	bool HasItem(int32 id) const;
	bool HasItem(const char* name) const;
	uint32 CountItems() const;
	float MaxItemWidth() const;
	float MaxItemHeight() const;

	status_t AddItem(BView* archivableView, int32* _id = NULL);
	status_t AddItem(entry_ref* addOn, int32* _id = NULL);
	status_t RemoveItem(int32 id);
	status_t RemoveItem(const char* name);
};

#include <KitHeaderEnd.h>
#endif
