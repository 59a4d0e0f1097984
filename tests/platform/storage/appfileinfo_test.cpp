/*
 * These tests write an application's signature, flags, version and icon through BAppFileInfo and
 * check where they end up: in the resources of a program, or in attributes when the file can hold
 * no resources. The program is a copy of a real executable in the test's folder, so it can be
 * changed and then run. Writing and reading use separate file objects in the main test, which
 * shows that the data reached the file. The last tests need no files: they check how a MIME type
 * selects an icon kind and how the built-in icon pixels are laid out.
 */
#include <AppDefs.h>
#include <AppFileInfo.h>
#include <File.h>
#include <Resources.h>
#include <TypeConstants.h>

#include "StorageTestSupport.h"

#include "platform/storage/TrackerIcons.h"

#include <string.h>
#include <sys/wait.h>
#include <sys/xattr.h>

class AppFileInfoTest : public TempFolderTest {
protected:
	// Gives the test its own writable copy of a small system program. The chmod is needed because
	// a file made with fopen has no execute permission, and the test runs the copy later.
	std::string CopyProgram()
	{
		MakeFile("app", ReadFile("/bin/true"));
		chmod(Path("app").c_str(), 0755);
		return Path("app");
	}
};

TEST_F(AppFileInfoTest, SignatureFlagsAndVersionLiveInTheProgramsResources)
{
	std::string program = CopyProgram();
	{
		// The inner scope closes the file before the program is run below; Linux refuses to
		// execute a file that is still open for writing.
		BFile file(program.c_str(), B_READ_WRITE);
		BAppFileInfo info(&file);
		ASSERT_EQ(info.InitCheck(), B_OK);
		char signature[B_MIME_TYPE_LENGTH];
		EXPECT_EQ(info.GetSignature(signature), B_ENTRY_NOT_FOUND);
		ASSERT_EQ(info.SetSignature("application/x-vnd.Vorn4"), B_OK);
		// A refused signature must leave the earlier one in place, which the reads further down
		// confirm.
		EXPECT_EQ(info.SetSignature("not a signature"), B_BAD_VALUE);
		ASSERT_EQ(info.SetAppFlags(B_MULTIPLE_LAUNCH | B_ARGV_ONLY), B_OK);
		version_info version = {4, 1, 2, B_BETA_VERSION, 7, "4.1.2", "Vorn 4.1.2"};
		ASSERT_EQ(info.SetVersionInfo(&version, B_APP_VERSION_KIND), B_OK);
		uint8 vector[] = {'n', 'c', 'i', 'f', 1, 2, 3};
		ASSERT_EQ(info.SetIcon(vector, sizeof(vector)), B_OK);
	}
	// Adding resources must not damage the executable: it still has to start and exit with 0.
	int status = system((program + " 2>/dev/null").c_str());
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

	BFile file(program.c_str(), B_READ_ONLY);
	BResources resources(&file);
	size_t size = 0;
	// Reads the raw resource without BAppFileInfo, so a matching mistake in its setter and getter
	// can't hide. Other programs look for this type, id and name.
	const void* data = resources.LoadResource('MIMS', 1, &size);
	ASSERT_NE(data, nullptr);
	EXPECT_STREQ(static_cast<const char*>(data), "application/x-vnd.Vorn4");
	const char* name = NULL;
	ASSERT_TRUE(resources.GetResourceInfo('MIMS', 1, &name, &size));
	EXPECT_STREQ(name, "BEOS:APP_SIG");

	BAppFileInfo info(&file);
	// Restricts the reads to resources; otherwise a value could come from an attribute and the
	// test would prove nothing about the program's contents.
	info.SetInfoLocation(B_USE_RESOURCES);
	char signature[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(info.GetSignature(signature), B_OK);
	EXPECT_STREQ(signature, "application/x-vnd.Vorn4");
	uint32 flags = 0;
	ASSERT_EQ(info.GetAppFlags(&flags), B_OK);
	EXPECT_EQ(flags, (uint32)(B_MULTIPLE_LAUNCH | B_ARGV_ONLY));
	version_info version;
	ASSERT_EQ(info.GetVersionInfo(&version, B_APP_VERSION_KIND), B_OK);
	EXPECT_EQ(version.major, 4u);
	EXPECT_EQ(version.variety, (uint32)B_BETA_VERSION);
	EXPECT_STREQ(version.long_info, "Vorn 4.1.2");
	// Only the application version was set. The system version still reads with B_OK, but as zeros
	// rather than as an error.
	ASSERT_EQ(info.GetVersionInfo(&version, B_SYSTEM_VERSION_KIND), B_OK);
	EXPECT_EQ(version.major, 0u);
	uint8* vector = NULL;
	ASSERT_EQ(info.GetIcon(&vector, &size), B_OK);
	EXPECT_EQ(size, 7u);
	EXPECT_EQ(memcmp(vector, "ncif", 4), 0);
	// GetIcon allocates the buffer and leaves it to the caller, who frees it with delete[].
	delete[] vector;
}

TEST_F(AppFileInfoTest, RemovingFlagsAndSignature)
{
	std::string program = CopyProgram();
	BFile file(program.c_str(), B_READ_WRITE);
	BAppFileInfo info(&file);
	info.SetInfoLocation(B_USE_RESOURCES);
	ASSERT_EQ(info.SetAppFlags(B_SINGLE_LAUNCH), B_OK);
	ASSERT_EQ(info.SetSignature("application/x-vnd.test"), B_OK);
	ASSERT_EQ(info.RemoveAppFlags(), B_OK);
	uint32 flags;
	// After removal the flags count as absent, which is different from flags that are present with
	// the value 0.
	EXPECT_EQ(info.GetAppFlags(&flags), B_ENTRY_NOT_FOUND);
	// NULL removes the signature instead of being rejected as an invalid one.
	ASSERT_EQ(info.SetSignature(NULL), B_OK);
	char signature[B_MIME_TYPE_LENGTH];
	EXPECT_EQ(info.GetSignature(signature), B_ENTRY_NOT_FOUND);
}

TEST_F(AppFileInfoTest, FilesWithoutResourcesUseAttributes)
{
	MakeFile("script", "#!/bin/sh\n");
	// Sets an attribute directly to learn whether the file system supports them at all; without
	// that the test could only fail for reasons outside the kit.
	if (setxattr(Path("script").c_str(), "user.probe", "1", 1, 0) != 0)
		GTEST_SKIP() << "no user attributes on this file system";
	BFile file(Path("script").c_str(), B_READ_WRITE);
	BAppFileInfo info(&file);
	ASSERT_EQ(info.InitCheck(), B_OK);
	ASSERT_EQ(info.SetSignature("application/x-vnd.script"), B_OK);
	char signature[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(info.GetSignature(signature), B_OK);
	EXPECT_STREQ(signature, "application/x-vnd.script");
	// The signature went into an attribute, so the script's text must be unchanged, byte for byte.
	EXPECT_EQ(ReadFile(Path("script")), "#!/bin/sh\n");
	// With resources demanded there is no falling back to attributes, and a shell script can't
	// take resources, so the call has to fail.
	info.SetInfoLocation(B_USE_RESOURCES);
	EXPECT_NE(info.SetAppFlags(0), B_OK);
}

TEST(AppFileInfoState, UnsetInfoFails)
{
	BAppFileInfo info;
	char signature[B_MIME_TYPE_LENGTH];
	EXPECT_EQ(info.GetSignature(signature), B_NO_INIT);
	EXPECT_EQ(info.SetAppFlags(0), B_NO_INIT);
	EXPECT_EQ(info.SetTo(NULL), B_BAD_VALUE);
}

struct KindCase {
	const char* type;
	kit::IconKind kind;
};

// The table covers exact types, whole families such as image/, and the fallback: unknown, empty
// and NULL types give the generic kind.
TEST(TrackerIcons, KindsFollowTheFileType)
{
	const KindCase cases[] = {
	    {"application/x-vnd.Be-directory", kit::IconKind::kFolder},
	    {"text/x-source-code", kit::IconKind::kSource},
	    {"text/x-makefile", kit::IconKind::kMakefile},
	    {"text/plain", kit::IconKind::kText},
	    {"text/html", kit::IconKind::kText},
	    {"image/png", kit::IconKind::kImage},
	    {"image/svg+xml", kit::IconKind::kImage},
	    {"application/zip", kit::IconKind::kArchive},
	    {"application/x-vnd.Be-elfexecutable", kit::IconKind::kExecutable},
	    {"application/x-be-resource", kit::IconKind::kResource},
	    {"application/octet-stream", kit::IconKind::kGeneric},
	    {"", kit::IconKind::kGeneric},
	    {NULL, kit::IconKind::kGeneric},
	};
	for (const KindCase& c : cases)
		EXPECT_EQ(kit::icon_kind_for_type(c.type), c.kind) << (c.type ? c.type : "NULL");
}

TEST(TrackerIcons, EachKindHasItsOwnPictureWithATransparentBorder)
{
	const kit::IconKind kinds[] = {
	    kit::IconKind::kFolder,     kit::IconKind::kSource,   kit::IconKind::kMakefile,
	    kit::IconKind::kText,       kit::IconKind::kImage,    kit::IconKind::kArchive,
	    kit::IconKind::kExecutable, kit::IconKind::kResource, kit::IconKind::kGeneric};
	std::vector<std::vector<uint8>> seen;
	for (kit::IconKind kind : kinds) {
		std::vector<uint8> mini = kit::tracker_icon(kind, 16);
		ASSERT_EQ(mini.size(), 16u * 16 * 4);
		// Pixels are four bytes with alpha last, so byte 3 is the alpha of the first pixel and the
		// loop below steps from one alpha to the next.
		EXPECT_EQ(mini[3], 0) << "top left pixel is transparent";
		size_t opaque = 0;
		for (size_t i = 3; i < mini.size(); i += 4)
			opaque += mini[i] == 255;
		EXPECT_GT(opaque, 60u);
		// Compares with the pictures of the kinds before it, so two kinds sharing one picture
		// would fail.
		for (const std::vector<uint8>& other : seen)
			EXPECT_NE(mini, other);
		seen.push_back(mini);

		// The large picture is the small one at twice the size.
		std::vector<uint8> large = kit::tracker_icon(kind, 32);
		ASSERT_EQ(large.size(), 32u * 32 * 4);
		for (int y = 0; y < 32; y++) {
			for (int x = 0; x < 32; x++) {
				// Halving both coordinates finds the source pixel. For x = 5, y = 3 the large
				// offset is (3 * 32 + 5) * 4 = 404 and the small one is (1 * 16 + 2) * 4 = 72.
				ASSERT_EQ(memcmp(&large[(y * 32 + x) * 4], &mini[((y / 2) * 16 + x / 2) * 4], 4),
				          0);
			}
		}
	}
	// A size other than the two tested above gives an empty vector, not a scaled picture.
	EXPECT_TRUE(kit::tracker_icon(kit::IconKind::kFolder, 24).empty());
}
