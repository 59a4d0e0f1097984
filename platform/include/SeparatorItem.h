#ifndef _SEPARATOR_ITEM_H
#define _SEPARATOR_ITEM_H
#include <KitHeaderBegin.h>

#include <MenuItem.h>

// A thin line between groups of items; never selected.
class BSeparatorItem : public BMenuItem {
public:
	BSeparatorItem();
	virtual ~BSeparatorItem();

	virtual void SetEnabled(bool enabled);

protected:
	virtual void GetContentSize(float* width, float* height);
	virtual void Draw();
};

#include <KitHeaderEnd.h>
#endif
