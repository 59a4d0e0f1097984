// Colours in messages: four bytes, red, green, blue and alpha.
#include <GraphicsDefs.h>
#include <Message.h>

#include <string.h>

// Packs a colour into bytes for the generic AddData and ReplaceData and unpacks it in the same
// order after FindData, so the stored form does not depend on the layout of rgb_color. The forms
// without an index work on index 0.
status_t BMessage::AddColor(const char* name, rgb_color value)
{
	uint8 bytes[4] = {value.red, value.green, value.blue, value.alpha};
	return AddData(name, B_RGB_COLOR_TYPE, bytes, sizeof(bytes));
}

status_t BMessage::FindColor(const char* name, int32 index, rgb_color* value) const
{
	if (value == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = FindData(name, B_RGB_COLOR_TYPE, index, &data, &size);
	if (status != B_OK)
		return status;
	// The four reads below rely on this size. The caller's colour is written only after every
	// check, so a failed lookup leaves it unchanged.
	if (size != 4)
		return B_BAD_DATA;
	const uint8* bytes = static_cast<const uint8*>(data);
	value->red = bytes[0];
	value->green = bytes[1];
	value->blue = bytes[2];
	value->alpha = bytes[3];
	return B_OK;
}

status_t BMessage::FindColor(const char* name, rgb_color* value) const
{
	return FindColor(name, 0, value);
}

status_t BMessage::ReplaceColor(const char* name, int32 index, rgb_color value)
{
	uint8 bytes[4] = {value.red, value.green, value.blue, value.alpha};
	return ReplaceData(name, B_RGB_COLOR_TYPE, index, bytes, sizeof(bytes));
}

status_t BMessage::ReplaceColor(const char* name, rgb_color value)
{
	return ReplaceColor(name, 0, value);
}
