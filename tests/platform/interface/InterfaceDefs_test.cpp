/*
 * Checks the global interface functions and constants, the screen frame, and how cursor data
 * becomes a cursor shape. Screen and pointer tests switch to the headless display, which lets them
 * set a screen size and read the pointer back. That display stays open for tests that run later,
 * so a check of the state without a display has to allow for an open one. The cursor tests build
 * on one hex string, which they decode and then alter byte by byte.
 */
#include <Cursor.h>
#include <InterfaceDefs.h>
#include <Screen.h>

#include <gtest/gtest.h>

#include <cstring>

#include "platform/display/headless/HeadlessBackend.h"
#include "platform/display/headless/TestSupport.h"
#include "platform/interface/CursorAccess.h"

namespace {

struct TintCase {
	rgb_color color;
	float tint;
	rgb_color expected;
};

TEST(InterfaceDefsTest, TintColor)
{
	const rgb_color panel = make_color(216, 216, 216);
	// Darkening moves the channels towards 0 and lightening towards 255; the first two darker
	// steps each take 32 from 216. The last case shows that alpha is not tinted: 40 stays 40 while
	// the colour goes to black.
	const TintCase cases[] = {
	    {panel, B_NO_TINT, panel},
	    {panel, B_DARKEN_1_TINT, make_color(184, 184, 184)},
	    {panel, B_DARKEN_2_TINT, make_color(152, 152, 152)},
	    {panel, B_DARKEN_MAX_TINT, make_color(0, 0, 0)},
	    {panel, B_LIGHTEN_1_TINT, make_color(232, 232, 232)},
	    {panel, B_LIGHTEN_MAX_TINT, make_color(255, 255, 255)},
	    {make_color(100, 0, 255, 40), B_DARKEN_MAX_TINT, make_color(0, 0, 0, 40)},
	};
	for (const TintCase& c : cases) {
		rgb_color result = tint_color(c.color, c.tint);
		// The cast prints the channel as a number; an 8-bit value would go out as a character.
		EXPECT_EQ(c.expected, result) << "tint " << c.tint << " gives " << (int)result.red;
	}
}

TEST(InterfaceDefsTest, PlatformPalette)
{
	EXPECT_EQ(make_color(216, 216, 216), ui_color(B_PANEL_BACKGROUND_COLOR));
	EXPECT_EQ(make_color(255, 255, 255), ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	EXPECT_EQ(make_color(0, 0, 0), ui_color(B_DOCUMENT_TEXT_COLOR));
	// Two names for the same colour have to give the same value.
	EXPECT_EQ(ui_color(B_MENU_SELECTED_BACKGROUND_COLOR),
	          ui_color(B_MENU_SELECTION_BACKGROUND_COLOR));
	EXPECT_NE(ui_color(B_MENU_BACKGROUND_COLOR), ui_color(B_MENU_SELECTED_BACKGROUND_COLOR));
	EXPECT_STREQ("B_PANEL_BACKGROUND_COLOR", ui_color_name(B_PANEL_BACKGROUND_COLOR));
	EXPECT_EQ(B_SHINE_COLOR, which_ui_color("B_SHINE_COLOR"));
	EXPECT_EQ(B_NO_COLOR, which_ui_color("no such colour"));
}

TEST(InterfaceDefsTest, KeyConstantsHaveThePlatformValues)
{
	// Literal numbers are used because the codes also occur as raw bytes in key input:
	// B_DOWN_ARROW, 31, is the byte 0x1f.
	EXPECT_EQ(28, B_LEFT_ARROW);
	EXPECT_EQ(31, B_DOWN_ARROW);
	EXPECT_EQ(1, B_HOME);
	EXPECT_EQ(16, B_FUNCTION_KEY);
	EXPECT_EQ(2, B_F1_KEY);
	EXPECT_EQ(13, B_F12_KEY);
	EXPECT_EQ(0x40, B_OPTION_KEY);
	EXPECT_EQ(0x20, B_NUM_LOCK);
}

TEST(ScreenTest, FrameWithoutAndWithADisplay)
{
	BScreen screen;
	ASSERT_TRUE(screen.IsValid());
	// Without a display the screen is 1024 x 768; tests run before may have
	// opened the headless one.
	if (!kit::DisplayOpen())
		EXPECT_EQ(BRect(0, 0, 1023, 767), screen.Frame());
	kit::UseHeadlessDisplay();
	auto* display = dynamic_cast<kit::HeadlessBackend*>(&kit::Display());
	// The pointer is used on the next line, so a display of another kind must end the test here.
	ASSERT_NE(nullptr, display);
	display->SetScreenSize(800, 600);
	// Frame edges are inclusive, so a width of 800 ends at 799.
	EXPECT_EQ(BRect(0, 0, 799, 599), screen.Frame());
	EXPECT_EQ(B_RGB32, screen.ColorSpace());
	BScreen other(screen_id{3});
	EXPECT_FALSE(other.IsValid());
}

// The vertical splitter cursor of the editor window, with its hot spot at 7,7.
const char* kSplitterHex =
    "10010707000001800180018001801188318c7dbe7dbe318c11880180018001800180000003c003c003c003c03b"
    "dc7bdeffffffffffffffff7bde3bdc03c003c003c003c0";

std::vector<uint8> FromHex(const char* hex)
{
	std::vector<uint8> bytes;
	// A pair is read only if both digits exist, so a leftover single digit is dropped. The first
	// test stops the loop at the terminator before the byte after it is read.
	for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
		bytes.push_back((uint8)std::stoi(std::string(hex + i, 2), nullptr, 16));
	return bytes;
}

TEST(CursorTest, ParsesCustomCursorData)
{
	std::vector<uint8> data = FromHex(kSplitterHex);
	// The size is 4 header bytes, then 32 bytes of image and 32 of mask, each holding 16 rows of
	// 16 bits. The offsets 4 and 36 below follow from this.
	ASSERT_EQ(68u, data.size());
	kit::CursorShape shape;
	ASSERT_TRUE(kit::ParseCursorData(data.data(), &shape));
	EXPECT_EQ(kit::CursorShape::kCustom, shape.kind);
	EXPECT_EQ(7, shape.hotX);
	EXPECT_EQ(7, shape.hotY);
	EXPECT_EQ(0, memcmp(shape.bits, data.data() + 4, 32));
	EXPECT_EQ(0, memcmp(shape.mask, data.data() + 36, 32));
	// Row 5 of the image: 0x1188, two arrow heads.
	EXPECT_EQ(0x11, shape.bits[10]);
	EXPECT_EQ(0x88, shape.bits[11]);

	BCursor cursor(data.data());
	EXPECT_EQ(B_OK, cursor.InitCheck());
	kit::CursorShape fromCursor = kit::CursorAccess::ShapeOf(cursor);
	EXPECT_EQ(0, memcmp(fromCursor.bits, shape.bits, 32));
	EXPECT_EQ(kit::CursorShape::kCustom, fromCursor.kind);
}

TEST(CursorTest, HotSpotIsYThenX)
{
	std::vector<uint8> data = FromHex(kSplitterHex);
	// The original hot spot has equal coordinates and would not reveal a swap, so two different
	// values are written.
	data[2] = 3;  // y
	data[3] = 11; // x
	kit::CursorShape shape;
	ASSERT_TRUE(kit::ParseCursorData(data.data(), &shape));
	EXPECT_EQ(11, shape.hotX);
	EXPECT_EQ(3, shape.hotY);
}

TEST(CursorTest, RejectsOtherSizesAndDepths)
{
	std::vector<uint8> data = FromHex(kSplitterHex);
	data[0] = 32;
	kit::CursorShape shape;
	EXPECT_FALSE(kit::ParseCursorData(data.data(), &shape));
	EXPECT_EQ(B_BAD_VALUE, BCursor(data.data()).InitCheck());
	// The valid size is restored so that the depth alone causes the next refusal.
	data[0] = 16;
	data[1] = 8;
	EXPECT_FALSE(kit::ParseCursorData(data.data(), &shape));
	EXPECT_FALSE(kit::ParseCursorData(nullptr, &shape));
	// Data that cannot be parsed falls back to the default pointer instead of failing.
	EXPECT_EQ(kit::CursorShape::kDefault, kit::ShapeForCursorData(data.data()).kind);
}

TEST(CursorTest, StandardCursors)
{
	EXPECT_EQ(16, B_HAND_CURSOR[0]);
	EXPECT_EQ(1, B_HAND_CURSOR[1]);
	EXPECT_EQ(16, B_I_BEAM_CURSOR[0]);
	// Standard data maps to a named kind, not to kCustom, although its header has the same size
	// and depth as a custom cursor.
	EXPECT_EQ(kit::CursorShape::kIBeam, kit::ShapeForCursorData(B_I_BEAM_CURSOR).kind);
	// The hand is the platform's standard pointer.
	EXPECT_EQ(kit::CursorShape::kDefault, kit::ShapeForCursorData(B_HAND_CURSOR).kind);
	EXPECT_EQ(kit::CursorShape::kIBeam, kit::CursorAccess::ShapeOf(*B_CURSOR_I_BEAM).kind);
	EXPECT_EQ(kit::CursorShape::kDefault,
	          kit::CursorAccess::ShapeOf(*B_CURSOR_SYSTEM_DEFAULT).kind);

	// The cursors are built separately, so equality has to rest on what they show and not on
	// identity.
	BCursor a(B_I_BEAM_CURSOR), b(B_I_BEAM_CURSOR), c(B_HAND_CURSOR);
	EXPECT_TRUE(a == b);
	EXPECT_TRUE(a != c);
	BCursor copy(c);
	EXPECT_TRUE(copy == c);
	copy = a;
	EXPECT_TRUE(copy == a);
}

} // namespace

TEST(InterfaceDefs, SetMousePositionMovesThePointer)
{
	kit::test::UseHeadless();
	// The new position is read back from the headless display, which shows that the call reached
	// it.
	set_mouse_position(12, 34);
	EXPECT_EQ(kit::test::Headless().PointerPosition(), BPoint(12, 34));
}
