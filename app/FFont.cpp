/*
 * Packs a font and its attribute mask into a flat record, unpacks it again, and copies chosen
 * attributes from one font to another. Flatten and Unflatten share the offsets below, so both must
 * change together. The message functions reach them through AddFlat and FindFlat. The UpdateTo and
 * UpdateFrom forms end in Apply, which decides from both masks what is copied.
 */
#include "app/FFont.h"

#include <Message.h>

#include <string.h>

namespace {

// Offsets of the flattened record.
enum {
	MASK_AT = 0,
	SIZE_AT = 4,
	SHEAR_AT = 8,
	ROTATION_AT = 12,
	FLAGS_AT = 16,
	FACE_AT = 20,
	SPACING_AT = 22,
	ENCODING_AT = 23,
	FAMILY_AT = 24,
	// The last field closes the record: 88 + NAME_FIELD 64 = 152, which is FLATTENED_SIZE.
	STYLE_AT = 88,
	NAME_FIELD = 64
};

// Stores the highest byte first whatever the machine's byte order: 0x01020304 becomes 01 02 03 04.
void PutUInt32(uint8* at, uint32 value)
{
	at[0] = uint8(value >> 24);
	at[1] = uint8(value >> 16);
	at[2] = uint8(value >> 8);
	at[3] = uint8(value);
}

uint32 GetUInt32(const uint8* at)
{
	return (uint32(at[0]) << 24) | (uint32(at[1]) << 16) | (uint32(at[2]) << 8) | uint32(at[3]);
}

void PutFloat(uint8* at, float value)
{
	// The bit pattern is copied, not the value converted: 12.0 is 0x41400000 and is stored as 41
	// 40 00 00.
	uint32 bits;
	memcpy(&bits, &value, sizeof(bits));
	PutUInt32(at, bits);
}

float GetFloat(const uint8* at)
{
	uint32 bits = GetUInt32(at);
	float value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

// A name field of the record, cut at its first zero byte or at 63 bytes.
void GetName(const uint8* at, char* name)
{
	size_t length = 0;
	while (length < NAME_FIELD - 1 && at[length] != 0)
		length++;
	memcpy(name, at, length);
	name[length] = '\0';
}

} // namespace

FFont::FFont() : BFont(), fMask(ALL_ATTRIBUTES) {}

FFont::FFont(const BFont& font) : BFont(font), fMask(ALL_ATTRIBUTES) {}

FFont::FFont(const BFont* font) : BFont(font), fMask(ALL_ATTRIBUTES) {}

// Copying an FFont keeps its mask, while building one from a plain BFont selects all attributes.
FFont::FFont(const FFont& font) : BFont(font), BFlattenable(), fMask(font.fMask) {}

FFont::FFont(const FFont* font)
    : BFont(static_cast<const BFont*>(font)),
      fMask(font != NULL ? font->fMask : (uint32)ALL_ATTRIBUTES)
{
}

// A plain font carries no mask, so assigning one discards the old mask and selects all attributes.
FFont& FFont::operator=(const BFont& font)
{
	BFont::operator=(font);
	fMask = ALL_ATTRIBUTES;
	return *this;
}

FFont& FFont::operator=(const FFont& font)
{
	BFont::operator=(font);
	fMask = font.fMask;
	return *this;
}

bool FFont::IsFixedSize() const
{
	return true;
}

type_code FFont::TypeCode() const
{
	return FFONT_TYPE;
}

ssize_t FFont::FlattenedSize() const
{
	return FLATTENED_SIZE;
}

bool FFont::AllowsTypeCode(type_code code) const
{
	return code == FFONT_TYPE;
}

status_t FFont::Flatten(void* buffer, ssize_t size) const
{
	// A larger buffer is accepted, but only its first 152 bytes are written.
	if (buffer == NULL || size < FLATTENED_SIZE)
		return B_BAD_VALUE;
	uint8* record = static_cast<uint8*>(buffer);
	// The zeros end both names: at most 63 bytes of each are copied below, so the last byte of a
	// field stays zero.
	memset(record, 0, FLATTENED_SIZE);
	PutUInt32(record + MASK_AT, fMask);
	PutFloat(record + SIZE_AT, Size());
	PutFloat(record + SHEAR_AT, Shear());
	PutFloat(record + ROTATION_AT, Rotation());
	PutUInt32(record + FLAGS_AT, Flags());
	uint16 face = Face();
	record[FACE_AT] = uint8(face >> 8);
	record[FACE_AT + 1] = uint8(face);
	record[SPACING_AT] = Spacing();
	record[ENCODING_AT] = Encoding();
	font_family family;
	font_style style;
	GetFamilyAndStyle(&family, &style);
	memcpy(record + FAMILY_AT, family, strnlen(family, NAME_FIELD - 1));
	memcpy(record + STYLE_AT, style, strnlen(style, NAME_FIELD - 1));
	return B_OK;
}

status_t FFont::Unflatten(type_code code, const void* buffer, ssize_t size)
{
	// Both checks come before the reset below, so a rejected record leaves this font as it was.
	if (code != FFONT_TYPE)
		return B_BAD_TYPE;
	if (buffer == NULL || size < FLATTENED_SIZE)
		return B_BAD_VALUE;
	const uint8* record = static_cast<const uint8*>(buffer);
	*this = FFont();
	font_family family;
	font_style style;
	GetName(record + FAMILY_AT, family);
	GetName(record + STYLE_AT, style);
	SetFamilyAndStyle(family, style);
	SetSize(GetFloat(record + SIZE_AT));
	SetShear(GetFloat(record + SHEAR_AT));
	SetRotation(GetFloat(record + ROTATION_AT));
	SetFlags(GetUInt32(record + FLAGS_AT));
	SetFace(uint16((record[FACE_AT] << 8) | record[FACE_AT + 1]));
	SetSpacing(record[SPACING_AT]);
	SetEncoding(record[ENCODING_AT]);
	// The reset above selected all attributes, so the stored mask has to be put back.
	fMask = GetUInt32(record + MASK_AT);
	return B_OK;
}

void FFont::SetMask(uint32 mask)
{
	fMask = mask;
}

uint32 FFont::Mask() const
{
	return fMask;
}

uint32 FFont::Apply(BFont* target, uint32 mask) const
{
	if (target == NULL)
		return 0;
	// An attribute must be in both masks: a caller's 0xFF with an own mask of B_FONT_SIZE changes
	// the size alone.
	uint32 m = mask & fMask & ALL_ATTRIBUTES;
	// With all bits set the whole BFont is assigned. The target is seen as a BFont here, so the
	// mask of an FFont target is not touched.
	if (m == ALL_ATTRIBUTES) {
		*target = *this;
		return m;
	}
	if (m & B_FONT_FAMILY_AND_STYLE)
		target->SetFamilyAndStyle(FamilyAndStyle());
	if (m & B_FONT_SIZE)
		target->SetSize(Size());
	if (m & B_FONT_SHEAR)
		target->SetShear(Shear());
	if (m & B_FONT_ROTATION)
		target->SetRotation(Rotation());
	if (m & B_FONT_SPACING)
		target->SetSpacing(Spacing());
	if (m & B_FONT_ENCODING)
		target->SetEncoding(Encoding());
	if (m & B_FONT_FACE)
		target->SetFace(Face());
	if (m & B_FONT_FLAGS)
		target->SetFlags(Flags());
	return m;
}

void FFont::UpdateTo(BFont* target, uint32 mask) const
{
	Apply(target, mask);
}

void FFont::UpdateTo(FFont* target, uint32 mask) const
{
	if (target == NULL)
		return;
	// The applied bits are added to those the target has: 0x01 with 0x02 applied gives 0x03.
	uint32 applied = Apply(target, mask);
	target->fMask |= applied;
}

void FFont::UpdateFrom(const FFont* source, uint32 mask)
{
	if (source != NULL)
		source->UpdateTo(this, mask);
}

status_t AddMessageFont(BMessage* message, const char* name, const FFont* font)
{
	if (message == NULL || font == NULL)
		return B_BAD_VALUE;
	return message->AddFlat(name, font);
}

status_t AddMessageFont(BMessage* message, const char* name, const BFont* font)
{
	if (message == NULL || font == NULL)
		return B_BAD_VALUE;
	// The temporary gets the full mask from its constructor and need only live until AddFlat has
	// flattened it.
	FFont flat(*font);
	return message->AddFlat(name, &flat);
}

status_t FindMessageFont(const BMessage* message, const char* name, long index, FFont* font)
{
	if (message == NULL || font == NULL)
		return B_BAD_VALUE;
	return message->FindFlat(name, (int32)index, font);
}

status_t FindMessageFont(const BMessage* message, const char* name, long index, BFont* font)
{
	if (message == NULL || font == NULL)
		return B_BAD_VALUE;
	// Reading into a separate font keeps the caller's font unchanged on failure, and lets the
	// stored mask choose what changes on success.
	FFont found;
	status_t status = message->FindFlat(name, (int32)index, &found);
	if (status == B_OK)
		found.UpdateTo(font, FFont::ALL_ATTRIBUTES);
	return status;
}
