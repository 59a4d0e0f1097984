/*
 * Checks that the "system" clipboard and the display's clipboard share their text in both
 * directions, while a clipboard of another name stays apart. Copy and TextOf work through
 * BClipboard, and the test asks the display directly for the other side. The headless display is
 * chosen first and the bridge installed before any clipboard is made.
 */
#include <Clipboard.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/display/headless/HeadlessBackend.h"
#include "platform/interface/ClipboardBridge.h"

namespace {

std::string TextOf(BClipboard& clipboard)
{
	std::string text;
	// ASSERT macros need a void function, so a failed lock is reported as text no test expects.
	if (!clipboard.Lock())
		return "(not locked)";
	const void* data;
	ssize_t size;
	// The data pointer refers to the clipboard's message, so the bytes are copied before Unlock.
	if (clipboard.Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK)
		text.assign((const char*)data, size);
	clipboard.Unlock();
	return text;
}

void Copy(BClipboard& clipboard, const std::string& text)
{
	ASSERT_TRUE(clipboard.Lock());
	clipboard.Clear();
	clipboard.Data()->AddData("text/plain", B_MIME_TYPE, text.data(), (ssize_t)text.size());
	EXPECT_EQ(B_OK, clipboard.Commit());
	clipboard.Unlock();
}

TEST(ClipboardBridgeTest, SystemClipboardGoesThroughTheDisplay)
{
	kit::UseHeadlessDisplay();
	auto* display = dynamic_cast<kit::HeadlessBackend*>(&kit::Display());
	ASSERT_NE(nullptr, display);
	kit::InstallClipboardBridge();

	BClipboard system("system");
	Copy(system, "copied in Vorn");
	std::string shown;
	ASSERT_TRUE(display->GetClipboard("text/plain", &shown));
	EXPECT_EQ("copied in Vorn", shown);
	EXPECT_FALSE(display->ClipboardOwnedElsewhere());
	EXPECT_EQ("copied in Vorn", TextOf(system));

	display->SetClipboardFromElsewhere("text/plain", "copied in a terminal");
	EXPECT_EQ("copied in a terminal", TextOf(system));

	// Other clipboards stay inside the process.
	BClipboard other("vorn-private");
	Copy(other, "private");
	ASSERT_TRUE(display->GetClipboard("text/plain", &shown));
	EXPECT_EQ("copied in a terminal", shown);
	EXPECT_EQ("private", TextOf(other));
}

} // namespace
