/*
 * Turns a cursor, named either by an ID or by raw cursor data, into the CursorShape that the
 * display draws. A BCursor made from data runs it through ParseCursorData once as a check and
 * keeps the raw bytes; CursorAccess::ShapeOf parses them again when the shape is wanted. An ID of
 * 0 marks a cursor defined by its data, and both the comparison and ShapeOf build on that.
 */
#include <Cursor.h>

#include <cstring>

#include "platform/interface/CursorAccess.h"

// A pointing hand, hot spot at the tip of the finger.
const unsigned char B_HAND_CURSOR[] = {
    0x10, 0x01, 0x00, 0x02, 0x30, 0x00, 0x48, 0x00, 0x48, 0x00, 0x48, 0x00, 0x4e, 0x00,
    0x49, 0xc0, 0x49, 0x30, 0xc9, 0x28, 0xa0, 0x08, 0x80, 0x08, 0x40, 0x08, 0x40, 0x10,
    0x20, 0x10, 0x20, 0x20, 0x10, 0x20, 0x1f, 0xe0, 0x30, 0x00, 0x78, 0x00, 0x78, 0x00,
    0x78, 0x00, 0x7e, 0x00, 0x7f, 0xc0, 0x7f, 0xf0, 0xff, 0xf8, 0xff, 0xf8, 0xff, 0xf8,
    0x7f, 0xf8, 0x7f, 0xf0, 0x3f, 0xf0, 0x3f, 0xe0, 0x1f, 0xe0, 0x1f, 0xe0};

// A text I-beam with a white outline, hot spot in the middle of the stem.
const unsigned char B_I_BEAM_CURSOR[] = {
    0x10, 0x01, 0x08, 0x04, 0x77, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0x00,
    0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0x00,
    0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x77, 0x00, 0xff, 0x80, 0xff, 0x80, 0x1c, 0x00,
    0x1c, 0x00, 0x1c, 0x00, 0x1c, 0x00, 0x1c, 0x00, 0x1c, 0x00, 0x1c, 0x00, 0x1c, 0x00,
    0x1c, 0x00, 0x1c, 0x00, 0x1c, 0x00, 0x1c, 0x00, 0xff, 0x80, 0xff, 0x80};

namespace {

const BCursor kSystemDefault(B_CURSOR_ID_SYSTEM_DEFAULT);
const BCursor kIBeam(B_CURSOR_ID_I_BEAM);

} // namespace

// The pointers are constants, but the cursors they point to are built during static
// initialisation, so static objects elsewhere must not count on them.
const BCursor* B_CURSOR_SYSTEM_DEFAULT = &kSystemDefault;
const BCursor* B_CURSOR_I_BEAM = &kIBeam;

namespace kit {

bool ParseCursorData(const void* data, CursorShape* shape)
{
	if (data == nullptr)
		return false;
	const uint8* bytes = static_cast<const uint8*>(data);
	// Layout: side, depth, hot spot y, hot spot x, then 32 bytes of image and 32 of mask, 68 in
	// all. No length is passed, so the caller must supply all 68 bytes.
	if (bytes[0] != 16 || bytes[1] != 1)
		return false;
	CursorShape result;
	result.kind = CursorShape::kCustom;
	if (memcmp(bytes, B_HAND_CURSOR, 68) == 0)
		result.kind = CursorShape::kDefault;
	else if (memcmp(bytes, B_I_BEAM_CURSOR, 68) == 0)
		result.kind = CursorShape::kIBeam;
	// A hot spot outside the 16 pixels is pulled to the last one: 20 becomes 15.
	result.hotY = bytes[2] < 16 ? bytes[2] : 15;
	result.hotX = bytes[3] < 16 ? bytes[3] : 15;
	memcpy(result.bits, bytes + 4, 32);
	memcpy(result.mask, bytes + 36, 32);
	*shape = result;
	return true;
}

CursorShape ShapeForCursorData(const void* data)
{
	CursorShape shape;
	if (!ParseCursorData(data, &shape))
		shape = CursorShape();
	return shape;
}

CursorShape CursorAccess::ShapeOf(const BCursor& cursor)
{
	CursorShape shape;
	switch (cursor.fID) {
		case B_CURSOR_ID_I_BEAM:
		case B_CURSOR_ID_I_BEAM_HORIZONTAL:
			shape.kind = CursorShape::kIBeam;
			return shape;
		case B_CURSOR_ID_FOLLOW_LINK:
		case B_CURSOR_ID_GRAB:
		case B_CURSOR_ID_GRABBING:
			shape.kind = CursorShape::kHand;
			return shape;
		default:
			break;
	}
	// An ID without a case above has zeroed data, which fails the size check and so ends as the
	// default shape.
	if (cursor.fStatus == B_OK && !ParseCursorData(cursor.fData, &shape))
		shape = CursorShape();
	return shape;
}

} // namespace kit

BCursor::BCursor(const void* cursorData) : fID((BCursorID)0), fData(), fStatus(B_BAD_VALUE)
{
	_SetTo(cursorData);
}

BCursor::BCursor(const BCursor& other) : fID(other.fID), fStatus(other.fStatus)
{
	memcpy(fData, other.fData, sizeof(fData));
}

BCursor::BCursor(BCursorID id) : fID(id), fData(), fStatus(B_OK) {}

BCursor::~BCursor() {}

void BCursor::_SetTo(const void* cursorData)
{
	kit::CursorShape shape;
	// On failure fData is left alone and the ID is set, so that the cursor counts as a predefined
	// one despite its bad status.
	if (!kit::ParseCursorData(cursorData, &shape)) {
		fStatus = B_BAD_VALUE;
		fID = B_CURSOR_ID_SYSTEM_DEFAULT;
		return;
	}
	memcpy(fData, cursorData, sizeof(fData));
	fID = (BCursorID)0;
	fStatus = B_OK;
}

status_t BCursor::InitCheck() const
{
	return fStatus;
}

BCursor& BCursor::operator=(const BCursor& other)
{
	fID = other.fID;
	fStatus = other.fStatus;
	memcpy(fData, other.fData, sizeof(fData));
	return *this;
}

bool BCursor::operator==(const BCursor& other) const
{
	if (fID != other.fID || fStatus != other.fStatus)
		return false;
	// With a nonzero ID the bytes play no part.
	return fID != 0 || memcmp(fData, other.fData, sizeof(fData)) == 0;
}
