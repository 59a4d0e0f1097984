#ifndef VORN_DESIGNER_VPROPSVIEW_H
#define VORN_DESIGNER_VPROPSVIEW_H

#include <Rect.h>
#include <View.h>

class BButton;
class BRadioButton;
class BStringView;
class BTextControl;
class Mover;

// The properties panel: name, label, bounds and resizing rules of the
// selected element, and the "Generate Code" and "Start Project" buttons.
class vpropsview : public BView {
public:
	vpropsview(BRect frame, const char* name, uint32 resizingMode, uint32 flags);

	virtual void Draw(BRect updateRect);

	// The six text fields and the six radio buttons.
	void SetEditingEnabled(bool enabled);
	void SetFieldsEnabled(bool enabled);

	BStringView* strName;
	BTextControl* txtName;
	BStringView* strLabel;
	BTextControl* txtLabel;
	BStringView* strBounds;
	BTextControl* txtLeft;
	BTextControl* txtTop;
	BTextControl* txtRight;
	BTextControl* txtBottom;
	BStringView* strRes;
	BView* vwResLeft;
	BView* vwResRight;
	BRadioButton* chkXLeft;
	BRadioButton* chkXRight;
	BRadioButton* chkXBoth;
	BRadioButton* chkYTop;
	BRadioButton* chkYBottom;
	BRadioButton* chkYBoth;
	Mover* splitter;
	BButton* btnCreateCode;
	BButton* btnStartProject;
};

#endif
