/*
 * Combines a text label with a menu bar that holds the button for a menu. The view keeps pointers
 * to both the menu and the bar, and fDivider sets where the label's part ends. The constructors
 * differ only in fixedSize, which _Init also takes.
 */
#ifndef _MENU_FIELD_H
#define _MENU_FIELD_H
#include <KitHeaderBegin.h>

#include <Menu.h>
#include <View.h>

class BMenuBar;
class BMenuItem;

// A label and a pop-up button that opens a menu; with a pop-up menu that
// takes its label from the marked item, the button shows the choice.
class BMenuField : public BView {
public:
	BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
	           uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	           uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	// With five arguments the type of the last one picks the constructor: a bool selects this one,
	// a uint32 the one above. A plain int converts equally well to either and is ambiguous.
	BMenuField(BRect frame, const char* name, const char* label, BMenu* menu, bool fixedSize,
	           uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	           uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BMenuField();

	virtual void AttachedToWindow();
	virtual void AllAttached();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

	BMenu* Menu() const;
	BMenuBar* MenuBar() const;
	BMenuItem* MenuItem() const;

	virtual void SetLabel(const char* label);
	const char* Label() const;
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;
	virtual void SetAlignment(alignment label);
	alignment Alignment() const;
	virtual void SetDivider(float divider);
	float Divider() const;
	void ShowPopUpMarker();
	void HidePopUpMarker();

private:
	// A member by member copy would leave two fields sharing fLabel, fMenu and fBar.
	BMenuField(const BMenuField&);
	BMenuField& operator=(const BMenuField&);

	void _Init(const char* label, BMenu* menu, bool fixedSize);
	void _LayoutBar();

	char* fLabel;
	BMenu* fMenu;
	BMenuBar* fBar;
	float fDivider;
	alignment fAlign;
	bool fEnabled;
	bool fFixedSize;
};

#include <KitHeaderEnd.h>
#endif
