#ifndef VORN_APP_FFONT_H
#define VORN_APP_FFONT_H

#include <Flattenable.h>
#include <Font.h>

class BMessage;

// Type code of a flattened FFont.
enum { FFONT_TYPE = 'FONt' };

// A font that flattens into a fixed 152-byte record and carries a mask of the
// attributes it means (the B_FONT_* bits of the low byte), so that a message
// can change only a font's family or only its size.
class FFont : public BFont, public BFlattenable {
public:
	enum { FLATTENED_SIZE = 152, ALL_ATTRIBUTES = 0xFF };

	FFont();
	FFont(const BFont& font);
	FFont(const BFont* font);
	FFont(const FFont& font);
	FFont(const FFont* font);

	FFont& operator=(const BFont& font);
	FFont& operator=(const FFont& font);

	virtual bool IsFixedSize() const;
	virtual type_code TypeCode() const;
	virtual ssize_t FlattenedSize() const;
	virtual bool AllowsTypeCode(type_code code) const;
	virtual status_t Flatten(void* buffer, ssize_t size) const;
	virtual status_t Unflatten(type_code code, const void* buffer, ssize_t size);

	void SetMask(uint32 mask);
	uint32 Mask() const;

	// Applies to target the attributes selected by mask and by this font's
	// own mask. The FFont form also adds the applied bits to target's mask.
	void UpdateTo(BFont* target, uint32 mask = ALL_ATTRIBUTES) const;
	void UpdateTo(FFont* target, uint32 mask = ALL_ATTRIBUTES) const;
	void UpdateFrom(const FFont* source, uint32 mask = ALL_ATTRIBUTES);

private:
	// The bits of the low byte that UpdateTo applied.
	uint32 Apply(BFont* target, uint32 mask) const;

	uint32 fMask;
};

// Adds the font to a message as flattened data; a BFont is added with the
// whole mask. B_BAD_VALUE for a null message or font.
status_t AddMessageFont(BMessage* message, const char* name, const FFont* font);
status_t AddMessageFont(BMessage* message, const char* name, const BFont* font);

// Reads a flattened font. The BFont form changes only the attributes in the
// stored mask.
status_t FindMessageFont(const BMessage* message, const char* name, long index, FFont* font);
status_t FindMessageFont(const BMessage* message, const char* name, long index, BFont* font);

#endif
