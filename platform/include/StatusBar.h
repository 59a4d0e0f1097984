#ifndef _STATUS_BAR_H
#define _STATUS_BAR_H
#include <KitHeaderBegin.h>

#include <AppDefs.h>
#include <View.h>

// A progress bar with a label and text above it, left and right. It acts on
// B_UPDATE_STATUS_BAR ("delta", "text", "trailing_text") and
// B_RESET_STATUS_BAR ("label", "trailing_label").
class BStatusBar : public BView {
public:
	BStatusBar(BRect frame, const char* name, const char* label = NULL,
	           const char* trailingLabel = NULL);
	virtual ~BStatusBar();

	virtual void AttachedToWindow();
	virtual void MessageReceived(BMessage* message);
	virtual void Draw(BRect updateRect);

	virtual void SetBarColor(rgb_color color);
	virtual void SetBarHeight(float height);
	virtual void SetText(const char* string);
	virtual void SetTrailingText(const char* string);
	virtual void SetMaxValue(float max);

	// Adds delta to the value (kept within 0 and the maximum).
	virtual void Update(float delta, const char* text = NULL, const char* trailingText = NULL);
	// Back to 0 with new labels and no texts.
	virtual void Reset(const char* label = NULL, const char* trailingLabel = NULL);
	virtual void SetTo(float value, const char* text = NULL, const char* trailingText = NULL);

	float CurrentValue() const;
	float MaxValue() const;
	rgb_color BarColor() const;
	float BarHeight() const;
	const char* Text() const;
	const char* TrailingText() const;
	const char* Label() const;
	const char* TrailingLabel() const;

	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

private:
	BStatusBar(const BStatusBar&);
	BStatusBar& operator=(const BStatusBar&);

	static void Replace(char** field, const char* value);
	float TextHeight();
	BRect BarFrame();

	char* fLabel;
	char* fTrailingLabel;
	char* fText;
	char* fTrailingText;
	float fMax;
	float fCurrent;
	float fBarHeight;
	rgb_color fBarColor;
};

#include <KitHeaderEnd.h>
#endif
