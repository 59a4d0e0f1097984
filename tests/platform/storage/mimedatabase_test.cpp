/*
 * Tests BMimeType against a database in a temporary folder, beside a small shared database that
 * the fixture writes as XML and glob files. Values set through BMimeType go into .msg records
 * below data/vorn-mime, and lookups fall back to the shared files where those records have no
 * answer. The tests follow values through setting, reading, reloading and removal, and check that
 * bad names and damaged records leave the disk as it was. The last test listens for change
 * notifications with a Recorder as the watching target.
 */
#include <AppDefs.h>
#include <Message.h>
#include <Messenger.h>
#include <MimeType.h>

#include "MessageRecorder.h"
#include "tests/support/TempMimeDatabase.h"

#include <gtest/gtest.h>

#include <string.h>

#include <filesystem>
#include <fstream>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A fresh database with a small shared MIME database beside it.
class MimeDatabaseTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// The German comment stands before the one without a language, so a reader that simply
		// takes the first would be caught. The "&amp;" has to be decoded to "&".
		fDatabase.Write("system/mime/text/x-shared.xml",
		                "<?xml version=\"1.0\"?>\n<mime-type type=\"text/x-shared\">\n"
		                "  <comment xml:lang=\"de\">geteilter Text</comment>\n"
		                "  <comment>shared text &amp; more</comment>\n</mime-type>\n");
		// A folder that holds XML but is no supertype; a test checks that "packages" is not taken
		// for one.
		fDatabase.Write("system/mime/packages/freedesktop.org.xml", "<mime-info/>\n");
		// Each line gives a weight, a type and a pattern, with optional flags. The "*.[ch]x"
		// pattern is not a plain extension, and text/x-other has a pattern but no XML file.
		fDatabase.Write("system/mime/globs2", "# generated\n50:text/x-shared:*.shr\n"
		                                      "50:text/x-shared:*.[ch]x\n50:text/x-other:*.oth\n"
		                                      "40:text/x-shared:*.shared:cs\n");
	}

	std::string Path(const std::string& relative) const { return fDatabase.Path(relative); }

	bool Exists(const std::string& path) const { return std::filesystem::exists(path); }

	// Every file and folder below the test's root.
	std::set<std::string> AllFiles() const
	{
		// Folders are included, so comparing two of these sets also reveals an empty folder that
		// was left behind.
		std::set<std::string> files;
		for (const auto& entry : std::filesystem::recursive_directory_iterator(fDatabase.root))
			files.insert(entry.path().string());
		return files;
	}

	// Collects the values of a field by index until FindString fails, keeping their order. A field
	// that is missing gives an empty list.
	static std::vector<std::string> Strings(const BMessage& message, const char* field)
	{
		std::vector<std::string> strings;
		const char* string;
		for (int32 i = 0; message.FindString(field, i, &string) == B_OK; i++)
			strings.push_back(string);
		return strings;
	}

	TempMimeDatabase fDatabase;
};

} // namespace

TEST_F(MimeDatabaseTest, InstallAndDeleteTypesAndSupertypes)
{
	BMimeType type("application/x-vnd.Test-Editor");
	EXPECT_FALSE(type.IsInstalled());
	EXPECT_EQ(type.Delete(), B_ENTRY_NOT_FOUND);
	ASSERT_EQ(type.Install(), B_OK);
	EXPECT_TRUE(type.IsInstalled());
	EXPECT_EQ(type.Install(), B_FILE_EXISTS);
	// Types are named without regard to case; records in lower case.
	EXPECT_TRUE(BMimeType("Application/X-VND.test-editor").IsInstalled());
	EXPECT_TRUE(Exists(Path("data/vorn-mime/application/x-vnd.test-editor.msg")));

	BMimeType super("application");
	// Nobody installed "application" directly; installing a type below it is enough.
	EXPECT_TRUE(super.IsInstalled());
	// A supertype cannot go while a type below it is installed, so the type has to be deleted
	// first.
	EXPECT_EQ(super.Delete(), B_DIRECTORY_NOT_EMPTY);
	EXPECT_EQ(type.Delete(), B_OK);
	EXPECT_FALSE(type.IsInstalled());
	EXPECT_EQ(type.Delete(), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(super.Delete(), B_OK);
	EXPECT_FALSE(super.IsInstalled());

	BMimeType lone("audio");
	ASSERT_EQ(lone.Install(), B_OK);
	EXPECT_TRUE(lone.IsInstalled());
	// An installed supertype says nothing about the types below it.
	EXPECT_FALSE(BMimeType("audio/x-never").IsInstalled());
}

TEST_F(MimeDatabaseTest, ValuesAreStoredAndReadBackAfterAReload)
{
	const char* kType = "text/x-vorn-test";
	// The bytes contain a 0 before the end, so an icon stored or compared as a C string would lose
	// its tail.
	const uint8 vector[] = {'n', 'c', 'i', 'f', 1, 2, 3, 0, 255};
	BMessage attrs;
	attrs.AddString("attr:name", "Test:Rating");
	attrs.AddString("attr:public_name", "Rating");
	attrs.AddInt32("attr:type", B_INT32_TYPE);
	attrs.AddBool("attr:viewable", true);
	attrs.AddBool("attr:editable", false);
	attrs.AddInt32("attr:width", 60);
	attrs.AddInt32("attr:alignment", B_ALIGN_RIGHT);
	attrs.AddBool("attr:extra", false);
	BMessage extensions;
	extensions.AddString("extensions", "vt");
	extensions.AddString("extensions", "vtest");

	// Pairs a setter with a check of what was stored. The checks are kept apart so that they can
	// run a second time after the reload.
	struct Value {
		const char* name;
		std::function<status_t(BMimeType&)> set;
		std::function<void(BMimeType&)> check;
	};
	const Value values[] = {
	    {"short description", [](BMimeType& t) { return t.SetShortDescription("Vorn test"); },
	     [](BMimeType& t) {
		     char text[B_MIME_TYPE_LENGTH];
		     ASSERT_EQ(t.GetShortDescription(text), B_OK);
		     EXPECT_STREQ(text, "Vorn test");
	     }},
	    {"long description",
	     [](BMimeType& t) { return t.SetLongDescription("A file of the Vorn tests"); },
	     [](BMimeType& t) {
		     char text[B_MIME_TYPE_LENGTH];
		     ASSERT_EQ(t.GetLongDescription(text), B_OK);
		     EXPECT_STREQ(text, "A file of the Vorn tests");
	     }},
	    {"preferred app",
	     [](BMimeType& t) { return t.SetPreferredApp("application/x-vnd.Test-Editor"); },
	     [](BMimeType& t) {
		     char signature[B_MIME_TYPE_LENGTH];
		     ASSERT_EQ(t.GetPreferredApp(signature), B_OK);
		     EXPECT_STREQ(signature, "application/x-vnd.Test-Editor");
	     }},
	    {"attribute info", [&](BMimeType& t) { return t.SetAttrInfo(&attrs); },
	     [&](BMimeType& t) {
		     BMessage got;
		     ASSERT_EQ(t.GetAttrInfo(&got), B_OK);
		     // "type" was not in the message handed to SetAttrInfo; the getter adds it.
		     EXPECT_STREQ(got.FindString("type"), kType);
		     EXPECT_STREQ(got.FindString("attr:name"), "Test:Rating");
		     EXPECT_STREQ(got.FindString("attr:public_name"), "Rating");
		     EXPECT_EQ(got.FindInt32("attr:type"), (int32)B_INT32_TYPE);
		     EXPECT_TRUE(got.FindBool("attr:viewable"));
		     EXPECT_FALSE(got.FindBool("attr:editable"));
		     EXPECT_EQ(got.FindInt32("attr:width"), 60);
		     EXPECT_EQ(got.FindInt32("attr:alignment"), (int32)B_ALIGN_RIGHT);
		     // The stored value is false, and a plain FindBool gives false for a missing field
		     // too. HasBool shows that the unknown field was really kept.
		     EXPECT_TRUE(got.HasBool("attr:extra"));
	     }},
	    {"file extensions", [&](BMimeType& t) { return t.SetFileExtensions(&extensions); },
	     [&](BMimeType& t) {
		     BMessage got;
		     ASSERT_EQ(t.GetFileExtensions(&got), B_OK);
		     EXPECT_EQ(Strings(got, "extensions"), (std::vector<std::string>{"vt", "vtest"}));
		     EXPECT_STREQ(got.FindString("type"), kType);
	     }},
	    {"vector icon", [&](BMimeType& t) { return t.SetIcon(vector, sizeof(vector)); },
	     [&](BMimeType& t) {
		     // GetIcon allocates the array and the caller frees it with delete[]. The comparison
		     // gives both lengths, so bytes after the 0 count as well.
		     uint8* data = NULL;
		     size_t size = 0;
		     ASSERT_EQ(t.GetIcon(&data, &size), B_OK);
		     EXPECT_EQ(std::string((char*)data, size), std::string((char*)vector, sizeof(vector)));
		     delete[] data;
	     }},
	};

	BMimeType type(kType);
	for (const Value& value : values) {
		SCOPED_TRACE(value.name);
		// Install is not called beforehand: the first setter has to install the type, which is
		// checked after the loop.
		EXPECT_EQ(value.set(type), B_OK);
		value.check(type);
	}
	EXPECT_TRUE(type.IsInstalled());

	// Another process sees the same: the database is only what is on disk.
	ASSERT_EQ(rename(Path("data").c_str(), Path("moved").c_str()), 0);
	setenv("XDG_DATA_HOME", Path("moved").c_str(), 1);
	BMimeType reloaded(kType);
	for (const Value& value : values) {
		SCOPED_TRACE(std::string("reloaded ") + value.name);
		value.check(reloaded);
	}
}

TEST_F(MimeDatabaseTest, GettingWhatIsNotThereAndRemovingValues)
{
	// These serve as targets for all the getters; the loops look at the returned status alone.
	char text[B_MIME_TYPE_LENGTH];
	BMessage message;
	uint8* data = NULL;
	size_t size = 0;
	struct Getter {
		const char* name;
		std::function<status_t(BMimeType&)> get;
	};
	const Getter getters[] = {
	    {"short description", [&](BMimeType& t) { return t.GetShortDescription(text); }},
	    {"long description", [&](BMimeType& t) { return t.GetLongDescription(text); }},
	    {"preferred app", [&](BMimeType& t) { return t.GetPreferredApp(text); }},
	    {"vector icon", [&](BMimeType& t) { return t.GetIcon(&data, &size); }},
	};
	BMimeType absent("text/x-absent");
	for (const Getter& getter : getters) {
		SCOPED_TRACE(getter.name);
		EXPECT_EQ(getter.get(absent), B_ENTRY_NOT_FOUND);
	}
	EXPECT_EQ(absent.GetAttrInfo(&message), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(absent.GetFileExtensions(&message), B_ENTRY_NOT_FOUND);

	// Installed, but without values.
	ASSERT_EQ(absent.Install(), B_OK);
	// For these getters an installed type without the value answers just like a missing type.
	for (const Getter& getter : getters) {
		SCOPED_TRACE(getter.name);
		EXPECT_EQ(getter.get(absent), B_ENTRY_NOT_FOUND);
	}
	// Attribute info differs: once the type is installed the call succeeds, with no attributes but
	// with the type's name filled in.
	ASSERT_EQ(absent.GetAttrInfo(&message), B_OK);
	EXPECT_FALSE(message.HasString("attr:name"));
	EXPECT_STREQ(message.FindString("type"), "text/x-absent");

	// NULL removes a preferred app and an icon.
	ASSERT_EQ(absent.SetPreferredApp("application/x-vnd.Test-Editor"), B_OK);
	ASSERT_EQ(absent.SetPreferredApp(NULL), B_OK);
	EXPECT_EQ(absent.GetPreferredApp(text), B_ENTRY_NOT_FOUND);
	const uint8 vector[] = {1, 2, 3};
	ASSERT_EQ(absent.SetIcon(vector, sizeof(vector)), B_OK);
	// NULL with size 0 means removal. NULL with a size of 4, further down, is an error, as there
	// is no data to read.
	ASSERT_EQ(absent.SetIcon((const uint8*)NULL, 0), B_OK);
	EXPECT_EQ(absent.GetIcon(&data, &size), B_ENTRY_NOT_FOUND);

	// Values that do not fit.
	std::string longText(B_MIME_TYPE_LENGTH, 'x');
	// The text has B_MIME_TYPE_LENGTH characters. With its terminator it needs one byte more than
	// the buffers used for reading hold.
	EXPECT_EQ(absent.SetShortDescription(longText.c_str()), B_BAD_VALUE);
	// For a description NULL is an error and not a removal, unlike for the preferred app above.
	EXPECT_EQ(absent.SetLongDescription(NULL), B_BAD_VALUE);
	EXPECT_EQ(absent.SetPreferredApp("not a signature"), B_BAD_VALUE);
	EXPECT_EQ(absent.SetIcon((const uint8*)NULL, 4), B_BAD_VALUE);
	EXPECT_EQ(absent.SetAttrInfo(NULL), B_BAD_VALUE);
}

TEST_F(MimeDatabaseTest, InvalidTypesNeverReachTheDisk)
{
	// Taken before any call, for comparison with the state after all the invalid names have been
	// tried.
	std::set<std::string> before = AllFiles();
	// The strings include paths that would climb out of the database folder, too many slashes, an
	// empty half on either side, and characters a type may not have, such as a space, a tab or the
	// control character 0x7f.
	const char* const invalid[] = {"text/..", "../etc",      "./x",        "..", ".",
	                               "a/b/c",   "te xt/plain", "text/pl@in", "",   "text/",
	                               "/plain",  "text/a\tb",   "text/\x7f"};
	for (const char* string : invalid) {
		SCOPED_TRACE(string);
		BMimeType type(string);
		EXPECT_FALSE(type.IsInstalled());
		EXPECT_NE(type.Install(), B_OK);
		// Setters are tried as well as Install, since they install a missing type by themselves
		// and could also write a record.
		EXPECT_NE(type.SetShortDescription("x"), B_OK);
		EXPECT_NE(type.SetPreferredApp("application/x-vnd.Test"), B_OK);
		EXPECT_NE(type.Delete(), B_OK);
		char text[B_MIME_TYPE_LENGTH];
		EXPECT_NE(type.GetShortDescription(text), B_OK);
		BMimeType app("application/x-vnd.Test");
		const uint8 vector[] = {1};
		// Here the object is valid and the bad name arrives as an argument. The call must fail
		// before it creates a record for the app, or the comparison below would find it.
		EXPECT_EQ(app.SetIconForType(string, vector, 1), B_BAD_VALUE);
	}
	EXPECT_EQ(BMimeType("text/..").Install(), B_BAD_VALUE);
	EXPECT_EQ(AllFiles(), before);
	BMessage types;
	// A supertype is expected here, so even the well-formed full type "a/b" is refused.
	EXPECT_EQ(BMimeType::GetInstalledTypes("a/b", &types), B_BAD_VALUE);
	EXPECT_EQ(BMimeType::GetInstalledTypes("..", &types), B_BAD_VALUE);
}

TEST_F(MimeDatabaseTest, TheSharedDatabaseAnswersWhereOursIsSilent)
{
	// This type has never been installed through BMimeType; it is known from the shared XML file
	// alone.
	BMimeType shared("text/x-shared");
	EXPECT_TRUE(shared.IsInstalled());
	EXPECT_TRUE(BMimeType("text").IsInstalled());
	EXPECT_FALSE(BMimeType("packages").IsInstalled());
	char text[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(shared.GetShortDescription(text), B_OK);
	EXPECT_STREQ(text, "shared text & more");
	BMessage extensions;
	ASSERT_EQ(shared.GetFileExtensions(&extensions), B_OK);
	// "*.shr" and "*.shared" become extensions without the "*.". The bracket pattern is left out,
	// and "*.oth" belongs to another type.
	EXPECT_EQ(Strings(extensions, "extensions"), (std::vector<std::string>{"shr", "shared"}));

	// Ours wins once it has an answer.
	ASSERT_EQ(shared.SetShortDescription("our words"), B_OK);
	ASSERT_EQ(shared.GetShortDescription(text), B_OK);
	EXPECT_STREQ(text, "our words");
	BMessage ours;
	ours.AddString("extensions", "ours");
	ASSERT_EQ(shared.SetFileExtensions(&ours), B_OK);
	ASSERT_EQ(shared.GetFileExtensions(&extensions), B_OK);
	// Our list replaces the shared one as a whole; "shr" and "shared" are not merged in.
	EXPECT_EQ(Strings(extensions, "extensions"), std::vector<std::string>{"ours"});
}

TEST_F(MimeDatabaseTest, InstalledTypesListBothDatabases)
{
	ASSERT_EQ(BMimeType("text/x-mine").Install(), B_OK);
	ASSERT_EQ(BMimeType("application/x-vnd.Test").Install(), B_OK);
	ASSERT_EQ(BMimeType("image").Install(), B_OK);
	BMessage message;
	ASSERT_EQ(BMimeType::GetInstalledSupertypes(&message), B_OK);
	// The names come sorted, and each appears once, even "text", which is present in both
	// databases.
	EXPECT_EQ(Strings(message, "super_types"),
	          (std::vector<std::string>{"application", "image", "text"}));
	ASSERT_EQ(BMimeType::GetInstalledTypes("text", &message), B_OK);
	EXPECT_EQ(Strings(message, "types"),
	          (std::vector<std::string>{"text/x-mine", "text/x-shared"}));
	ASSERT_EQ(BMimeType::GetInstalledTypes(&message), B_OK);
	// Supertypes are listed along with full types, in lower case. text/x-other is absent, as a
	// pattern alone does not make a type installed.
	EXPECT_EQ(Strings(message, "types"),
	          (std::vector<std::string>{"application", "application/x-vnd.test", "image", "text",
	                                    "text/x-mine", "text/x-shared"}));
}

TEST_F(MimeDatabaseTest, SupportingAppsComeFromTheAppsSupportedTypes)
{
	BMessage editorTypes, viewerTypes;
	// The editor names the exact type, the viewer the whole supertype, so that both ways of
	// supporting text/plain are covered.
	editorTypes.AddString("types", "text/plain");
	viewerTypes.AddString("types", "text");
	BMimeType editor("application/x-vnd.Test-Editor"), viewer("application/x-vnd.Test-Viewer");
	ASSERT_EQ(editor.SetSupportedTypes(&editorTypes), B_OK);
	ASSERT_EQ(viewer.SetSupportedTypes(&viewerTypes), B_OK);
	BMessage got;
	ASSERT_EQ(editor.GetSupportedTypes(&got), B_OK);
	EXPECT_EQ(Strings(got, "types"), std::vector<std::string>{"text/plain"});

	BMessage apps;
	ASSERT_EQ(BMimeType("text/plain").GetSupportingApps(&apps), B_OK);
	EXPECT_EQ(Strings(apps, "applications"),
	          (std::vector<std::string>{"application/x-vnd.test-editor",
	                                    "application/x-vnd.test-viewer"}));
	// The two numbers split the list: one app, the editor, supports the type itself, and one, the
	// viewer, its supertype. The editor comes first.
	EXPECT_EQ(apps.FindInt32("be:sub"), 1);
	EXPECT_EQ(apps.FindInt32("be:super"), 1);
	// The message still holds the two apps found before, so the call must clear it for the list to
	// be empty.
	ASSERT_EQ(BMimeType("image/png").GetSupportingApps(&apps), B_OK);
	EXPECT_TRUE(Strings(apps, "applications").empty());
}

TEST_F(MimeDatabaseTest, AnUnreadableRecordIsBadDataNotACrash)
{
	fDatabase.Write("data/vorn-mime/text.msg", "");
	// The content cannot be read as a message, but the record exists, and that is enough for the
	// type to count as installed.
	fDatabase.Write("data/vorn-mime/text/x-broken.msg", "not a flattened message at all");
	BMimeType broken("text/x-broken");
	EXPECT_TRUE(broken.IsInstalled());
	char text[B_MIME_TYPE_LENGTH];
	EXPECT_EQ(broken.GetShortDescription(text), B_BAD_DATA);
	// The setter must fail too. Starting over from an empty message would overwrite the record and
	// lose what it held.
	EXPECT_EQ(broken.SetShortDescription("x"), B_BAD_DATA);
	std::ifstream record(Path("data/vorn-mime/text/x-broken.msg"));
	std::string kept((std::istreambuf_iterator<char>(record)), std::istreambuf_iterator<char>());
	EXPECT_EQ(kept, "not a flattened message at all");
}

TEST_F(MimeDatabaseTest, WatchersHearOfChangesMadeHere)
{
	// Created on the heap because a running looper deletes itself when it quits.
	Recorder* recorder = new Recorder(B_META_MIME_CHANGED);
	recorder->Run();
	BMessenger target(recorder);
	ASSERT_EQ(BMimeType::StartWatching(target), B_OK);

	BMimeType type("text/x-watched");
	// One notification is expected for this call, although it both installs the type and sets a
	// value; the two flags are combined in be:which.
	ASSERT_EQ(type.SetShortDescription("watched"), B_OK);
	const uint8 vector[] = {7, 7};
	ASSERT_EQ(type.SetIcon(vector, sizeof(vector)), B_OK);
	ASSERT_EQ(type.Delete(), B_OK);
	// Notifications arrive in the recorder's own thread, so the test has to wait for the three
	// changes before it looks at them.
	std::vector<BMessage> got = recorder->WaitFor(3);
	ASSERT_EQ(got.size(), 3u);
	EXPECT_STREQ(got[0].FindString("be:type"), "text/x-watched");
	EXPECT_EQ(got[0].FindInt32("be:which"), B_SHORT_DESCRIPTION_CHANGED | B_MIME_TYPE_CREATED);
	EXPECT_EQ(got[0].FindInt32("be:action"), (int32)B_META_MIME_MODIFIED);
	EXPECT_EQ(got[1].FindInt32("be:which"), B_ICON_CHANGED);
	// There is no separate flag for vector icons in this check: the change is reported with
	// be:large_icon set.
	EXPECT_TRUE(got[1].FindBool("be:large_icon"));
	EXPECT_EQ(got[2].FindInt32("be:which"), B_MIME_TYPE_DELETED);
	EXPECT_EQ(got[2].FindInt32("be:action"), (int32)B_META_MIME_DELETED);

	ASSERT_EQ(BMimeType::StopWatching(target), B_OK);
	// The target is no longer registered, so stopping a second time is an error.
	EXPECT_EQ(BMimeType::StopWatching(target), B_BAD_VALUE);
	// A real change after the watching has ended. The 50 ms give a notification sent by mistake
	// time to arrive, and the count must stay at 3.
	ASSERT_EQ(type.Install(), B_OK);
	snooze(50000);
	EXPECT_EQ(recorder->WaitFor(0).size(), 3u);
	// Quit needs the looper to be locked, and it also frees the recorder, so the pointer must not
	// be used afterwards.
	if (recorder->Lock())
		recorder->Quit();
}
