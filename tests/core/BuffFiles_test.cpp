// Document files: loading and saving byte for byte, and saving safely.
#include "tests/core/DocHarness.h"

#include "core/ntree.h"
#include "platform/interface/AlertTesting.h"
#include "tests/core/TreeCheck.h"

#include <Entry.h>
#include <File.h>
#include <Node.h>
#include <Path.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <random>

namespace {

using harness::TempDir;
using harness::Text;
using harness::Waiting;

// A file that can't be opened reads as an empty string, so a comparison with non-empty text also
// fails when the file is gone. Binary mode keeps CR and NUL bytes as they are.
std::string ReadAll(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes)
{
	// Truncating rewrites an existing file in place: its inode, mode and hard links stay, and only
	// content, size and times change. The tests rely on this when they play another program that
	// edits the file.
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), bytes.size());
}

std::vector<std::string> Names(const std::string& folder)
{
	std::vector<std::string> names;
	for (const auto& item : std::filesystem::directory_iterator(folder))
		names.push_back(item.path().filename().string());
	// Directory order is unspecified, so sorting is what makes the result comparable with a fixed
	// list. Dot files are listed too, so a hidden temporary left by a save shows up.
	std::sort(names.begin(), names.end());
	return names;
}

class BuffFilesTest : public harness::DocTest {
protected:
	// Uses EXPECT, not ASSERT, because ASSERT can only return from a void function. After a failed
	// load the test therefore goes on with the returned document.
	Buff* Load(const std::string& path)
	{
		Buff* buff = NewBuff();
		entry_ref ref;
		EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
		EXPECT_TRUE(buff->GetFromEnt(&ref));
		return buff;
	}

	// Saves with files limited to 4 KiB, as on a full disk.
	static void SaveOnAFullDisk(Buff* buff)
	{
		struct rlimit saved;
		getrlimit(RLIMIT_FSIZE, &saved);
		// Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
		// one again afterwards.
		struct rlimit small = saved;
		small.rlim_cur = 4096;
		// By default SIGXFSZ ends the process when a write passes the limit. With the signal
		// ignored, the write comes up short or fails with an error that the save can report.
		sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
		ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
		buff->PutToEnt();
		setrlimit(RLIMIT_FSIZE, &saved);
		signal(SIGXFSZ, previous);
	}

	// Gives the recorded alerts in order, leaving out events of other kinds. They add up until
	// ClearEvents, so a test that loops over cases clears them first if it expects an exact count
	// for each round.
	std::vector<DocAlerts::Event> Alerts()
	{
		std::vector<DocAlerts::Event> alerts;
		for (const DocAlerts::Event& event : DocAlerts::Events()) {
			if (event.kind == DocAlerts::Event::ALERT)
				alerts.push_back(event);
		}
		return alerts;
	}

	TempDir fDir;
};

TEST_F(BuffFilesTest, LoadAndSaveAreByteIdentical)
{
	std::string large(1 << 20, '\0');
	// The fixed seed gives the same bytes on every run, so a failure can be repeated. Keeping the
	// low byte of each number spreads the data over all byte values, NUL, CR and LF among them.
	std::mt19937 random(7);
	for (char& c : large)
		c = char(random());
	// The NUL case passes its length of 6 explicitly, since a plain literal would be cut at the
	// first NUL and leave only "a".
	const struct {
		const char* what;
		std::string bytes;
	} cases[] = {
	    {"empty", ""},
	    {"no final newline", "int main()\n{\n}"},
	    {"final newline", "a\nb\n"},
	    {"CR LF", "one\r\ntwo\r\n"},
	    {"NUL bytes", std::string("a\0b\0\0c", 6)},
	    {"invalid UTF-8", "\xff\xfe\xc3(\x80\n"},
	    {"1 MiB", large},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		std::string path = fDir.File("file.txt");
		WriteAll(path, c.bytes);
		Buff* buff = Load(path);
		// A document's size is its bytes plus 2, and its text starts at position 1. For "a\nb\n"
		// that is 4 bytes and size 6, and Size() - 1 = 5 is the position just after the last
		// character.
		EXPECT_EQ(buff->Size(), long(c.bytes.size()) + 2);
		EXPECT_TRUE(Text(buff) == c.bytes);
		EXPECT_EQ(buff->modified, 0);
		EXPECT_EQ(buff->Now(), 0);
		treecheck::Report report = treecheck::Check(buff->root);
		EXPECT_TRUE(report.Ok()) << report.Text();
		// Two line markers exist even in an empty document, and each CR and each LF adds one.
		// "one\r\ntwo\r\n" has four such bytes and so counts 6: a CR LF pair is two markers, not
		// one.
		EXPECT_EQ(buff->Count(LINE_MARKER, -1, buff->Size()),
		          2 + std::count_if(c.bytes.begin(), c.bytes.end(),
		                            [](char b) { return b == '\n' || b == '\r'; }));
		if (!c.bytes.empty()) {
			EXPECT_EQ(buff->Pos(LOAD_CURSOR), buff->Size() - 1)
			    << "the load cursor ends at the end";
		}
		// Saving the untouched document must give back the very same bytes, with no line ending
		// converted and no final newline added.
		buff->PutToEnt();
		EXPECT_TRUE(ReadAll(path) == c.bytes);
		EXPECT_TRUE(Alerts().empty());
	}
}

TEST_F(BuffFilesTest, LoadingResetsHistoryAndCarets)
{
	std::string path = fDir.File("a.cpp");
	WriteAll(path, "x\r\ny\r\n");
	Buff* buff = NewBuff();
	buff->AddChar(DEFAULT_CURSOR, "typed", 5, 0);
	// Puts a caret and both selection marks inside "typed", at different positions, so that the
	// load shows which marks are reset and which move with the text.
	buff->MoveTo(144, 3);
	buff->MoveTo(SELECTION_START, 2);
	buff->MoveTo(SELECTION_END, 4);
	entry_ref ref;
	get_ref_for_path(path.c_str(), &ref);
	ASSERT_TRUE(buff->GetFromEnt(&ref));
	// The file's 6 bytes go in front of "typed", so the selection marks move from 2 to 8 and from
	// 4 to 10. The carets, DEFAULT_CURSOR and 144, go to position 1 instead. The text now holds
	// four CR or LF bytes, which with the two fixed markers makes 6.
	EXPECT_EQ(Text(buff), "x\r\ny\r\ntyped") << "read in at the start of the document";
	EXPECT_EQ(buff->Count(LINE_MARKER, -1, buff->Size()), 6) << "CR and LF each end a line";
	EXPECT_EQ(buff->Pos(DEFAULT_CURSOR), 1);
	EXPECT_EQ(buff->Pos(144), 1);
	EXPECT_EQ(buff->Pos(SELECTION_START), 8) << "the selection marks move with the text";
	EXPECT_EQ(buff->Pos(SELECTION_END), 10);
	EXPECT_EQ(buff->undoIndex, 0);
	EXPECT_EQ(buff->entry, ref);

	// A ref holds a folder and a leaf name, so one can be made for a file that doesn't exist. The
	// failure then has to come from GetFromEnt, which must leave the earlier entry in place.
	entry_ref missing;
	get_ref_for_path(fDir.File("missing").c_str(), &missing);
	EXPECT_FALSE(buff->GetFromEnt(&missing));
	EXPECT_EQ(buff->entry, ref) << "an unreadable file changes nothing";
}

// Whether the document was empty or not, loading ends as inserting the file
// at the load cursor would.
TEST_F(BuffFilesTest, LoadingIntoAnEmptyDocumentKeepsTheCursorRules)
{
	std::string path = fDir.File("lines.txt");
	std::string text;
	// Ten lines of 7 bytes, 90 of 8 and 400 of 9 make 4390 bytes, so after the load Size() is 4392
	// and the end position is 4391.
	for (int i = 0; i < 500; i++)
		text += "line " + std::to_string(i) + "\n";
	WriteAll(path, text);
	Buff* buff = NewBuff();
	// In the empty document all these marks share position 1, which is also where the text goes
	// in. The load must tell them apart by kind: selection and shell marks end up behind the text,
	// carets stay in front.
	buff->MoveTo(SELECTION_START, 1);
	buff->MoveTo(SHELL_OUTPUT_MARK, 1);
	buff->MoveTo(148, 1);
	// Drops what creating the document has queued, so that the two messages counted below come
	// from the load alone.
	harness::DropWaiting(fApp);
	entry_ref ref;
	get_ref_for_path(path.c_str(), &ref);
	ASSERT_TRUE(buff->GetFromEnt(&ref));
	EXPECT_EQ(Text(buff), text);
	long end = buff->Size() - 1;
	EXPECT_EQ(buff->Pos(SELECTION_START), end);
	EXPECT_EQ(buff->Pos(SHELL_OUTPUT_MARK), end);
	EXPECT_EQ(buff->Pos(LOAD_CURSOR), end);
	EXPECT_EQ(buff->Pos(148), 1) << "carets go to the start";
	EXPECT_EQ(buff->Pos(DEFAULT_CURSOR), 1);
	treecheck::Report report = treecheck::Check(buff->root, treecheck::Options{true, true});
	EXPECT_TRUE(report.Ok()) << report.Text();
	EXPECT_EQ(Waiting(fApp, DOC_MODIFIED_MSG).size(), 2u) << "modified, then loaded";

	// Typing and undoing work on the loaded tree as on any other.
	buff->MoveTo(DEFAULT_CURSOR, 7);
	buff->AddChar(DEFAULT_CURSOR, "XY\n", 3, 0);
	EXPECT_EQ(Text(buff), "line 0XY\n\nline 1\n" + text.substr(14));
	report = treecheck::Check(buff->root);
	EXPECT_TRUE(report.Ok()) << report.Text();
}

TEST_F(BuffFilesTest, SavingReportsToTheApplicationEvenWhenUnchanged)
{
	std::string path = fDir.File("same.txt");
	WriteAll(path, "same");
	Buff* buff = Load(path);
	// Without this the messages queued by the load would be counted along with the one from the
	// save.
	harness::DropWaiting(fApp);
	buff->PutToEnt();
	EXPECT_EQ(Waiting(fApp, DOC_MODIFIED_MSG).size(), 1u);
	EXPECT_EQ(buff->modified, 0);
}

TEST_F(BuffFilesTest, SavingKeepsModeAttributesAndLinks)
{
	std::string path = fDir.File("kept.txt");
	WriteAll(path, "old");
	// The mode is set with chmod, as the one given at creation depends on the umask. A save that
	// writes a new file must carry 0640 over, or the check below fails.
	ASSERT_EQ(chmod(path.c_str(), 0640), 0);
	bool attributes;
	{
		BNode node(path.c_str());
		// The 6 bytes are "value" with its final NUL. On a file system without attributes the
		// write fails, and the flag then skips only the attribute check, not the rest of the test.
		attributes = node.WriteAttr("vorn:test", B_STRING_TYPE, 0, "value", 6) == 6;
	}
	std::string link = fDir.File("link.txt");
	ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);

	// The document is opened through the link, so the save has to find the link's target.
	// Replacing the path it was given would turn the link into a regular file and leave kept.txt
	// with the old text.
	Buff* buff = Load(link);
	buff->AddChar(DEFAULT_CURSOR, "new ", 4, 0);
	buff->PutToEnt();
	EXPECT_EQ(ReadAll(path), "new old");
	EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link still points at the file";
	struct stat st;
	ASSERT_EQ(stat(path.c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0640u);
	if (attributes) {
		BNode node(path.c_str());
		char value[8] = {};
		EXPECT_EQ(node.ReadAttr("vorn:test", B_STRING_TYPE, 0, value, 6), 6);
		EXPECT_STREQ(value, "value");
	}
	EXPECT_EQ(Names(fDir.path), (std::vector<std::string>{"kept.txt", "link.txt"}));
}

// A write that comes up short (a full disk): the old file stays as it was,
// the alert is shown and the document stays modified.
TEST_F(BuffFilesTest, ShortWriteKeepsTheOldFile)
{
	std::string path = fDir.File("big.txt");
	WriteAll(path, "the old text");
	Buff* buff = Load(path);
	// The alert uses this string whole as its title, while its text starts with the same name
	// without the leading "!".
	strcpy(buff->tagged, "!big.txt");
	// 20000 bytes are well over the 4096 that SaveOnAFullDisk allows, so the write can't be
	// completed.
	std::string more(20000, 'z');
	buff->AddChar(DEFAULT_CURSOR, more.data(), more.size(), 0);
	ASSERT_NE(buff->modified, 0);

	SaveOnAFullDisk(buff);

	EXPECT_EQ(ReadAll(path), "the old text");
	EXPECT_NE(buff->modified, 0);
	std::vector<DocAlerts::Event> alerts = Alerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].title, "!big.txt");
	EXPECT_EQ(alerts[0].text, "big.txt: An error occured writing to the file");
	EXPECT_EQ(alerts[0].button, "OK");
	EXPECT_EQ(alerts[0].type, B_INFO_ALERT);
	// Alerts are recorded twice: DocAlerts holds what the document asked for, and the kit's record
	// holds the alert really put up. Both are checked, so a request that never reaches the screen
	// is noticed.
	std::vector<kit::AlertRecord> shown = kit::RecordedAlerts();
	ASSERT_EQ(shown.size(), 1u) << "a real alert was shown";
	EXPECT_EQ(shown[0].title, "!big.txt");
	EXPECT_EQ(shown[0].text, "big.txt: An error occured writing to the file");
	EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK"}));
	EXPECT_EQ(Names(fDir.path), (std::vector<std::string>{"big.txt"}))
	    << "no temporary file is left behind";
}

TEST_F(BuffFilesTest, ReadOnlyFolderKeepsTheOldFile)
{
	TempDir locked;
	std::string path = locked.File("ro.txt");
	WriteAll(path, "before");
	Buff* buff = Load(path);
	buff->AddChar(DEFAULT_CURSOR, "x", 1, 0);
	// Mode 0555 forbids creating, renaming or removing names in the folder, though the file itself
	// stays writable. The save must give up with an alert and not fall back to overwriting the
	// file directly.
	ASSERT_EQ(chmod(locked.path.c_str(), 0555), 0);
	// Root passes permission checks whatever the mode, and the save would then succeed. The mode
	// is put back before the skip as well, since a folder without write permission can't be
	// emptied.
	if (access(locked.path.c_str(), W_OK) == 0) {
		chmod(locked.path.c_str(), 0755);
		GTEST_SKIP() << "this user may write into read-only folders";
	}
	buff->PutToEnt();
	chmod(locked.path.c_str(), 0755);
	EXPECT_EQ(ReadAll(path), "before");
	EXPECT_NE(buff->modified, 0);
	EXPECT_EQ(Alerts().size(), 1u);
}

TEST_F(BuffFilesTest, UntitledDocumentCannotBeSavedInPlace)
{
	// The document was never loaded or saved, so it has no file to write to. The save fails at
	// opening, with a different message from that of a failed write, and the text stays modified.
	Buff* buff = NewBuff();
	strcpy(buff->tagged, "!Untitled 1");
	buff->AddChar(DEFAULT_CURSOR, "text", 4, 0);
	buff->PutToEnt();
	std::vector<DocAlerts::Event> alerts = Alerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].title, "!Untitled 1");
	EXPECT_EQ(alerts[0].text, "Untitled 1: Couldn't open file for writing");
	EXPECT_NE(buff->modified, 0);
}

TEST_F(BuffFilesTest, PutToDirCreatesOrOverwrites)
{
	entry_ref folder;
	ASSERT_EQ(get_ref_for_path(fDir.path.c_str(), &folder), B_OK);
	Buff* buff = NewBuff();
	buff->AddChar(DEFAULT_CURSOR, "body", 4, 0);
	buff->PutToDir(&folder, "new.txt");
	EXPECT_EQ(ReadAll(fDir.File("new.txt")), "body");
	EXPECT_EQ(buff->modified, 0);
	// Saving into a folder also makes the new file the document's own, so a later PutToEnt goes
	// there.
	BPath path(&buff->entry);
	EXPECT_STREQ(path.Leaf(), "new.txt");

	// The old contents are longer than "body", so a save that didn't cut the file to its new
	// length would leave a tail.
	WriteAll(fDir.File("old.txt"), "previous contents");
	buff->PutToDir(&folder, "old.txt");
	EXPECT_EQ(ReadAll(fDir.File("old.txt")), "body");

	// Only a plain leaf name is accepted: an empty name, ".." or one with a slash must be refused
	// with one alert. Events are cleared on each round so that the count belongs to that name
	// alone.
	for (const char* bad : {"", "../escape.txt", "..", "a/b"}) {
		DocAlerts::ClearEvents();
		buff->PutToDir(&folder, bad);
		EXPECT_EQ(Alerts().size(), 1u) << bad;
	}
	EXPECT_FALSE(std::filesystem::exists(fDir.path + "/../escape.txt"));
}

} // namespace

// After a save the file on disk holds the text as saved: an undo that takes
// the document away from it, even back to the start of its history, leaves
// the document modified, so that quitting still asks.
TEST_F(BuffFilesTest, UndoAfterASaveLeavesTheDocumentModified)
{
	std::string path = fDir.File("undo.txt");
	WriteAll(path, "base");
	const struct {
		const char* what;
		int typed;
		int undos;
		const char* left;
	} cases[] = {
	    {"undo back to the start of the history", 1, 1, "base"},
	    {"undo of one of two typed characters", 2, 1, "basex"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		WriteAll(path, "base");
		Buff* buff = Load(path);
		long from = buff->Size(), to = 0;
		for (int i = 0; i < c.typed; i++) {
			buff->MoveTo(DEFAULT_CURSOR, buff->Size() - 1);
			// The marker before each character makes it a step of its own in the history. Typing
			// two and undoing one therefore leaves "basex", not "base".
			buff->PushMarker(1);
			buff->AddChar(DEFAULT_CURSOR, "x", 1, 0);
		}
		buff->PutToEnt();
		// The save brings the count to zero, and the undo must move it away again. Treating the
		// start of the history as unmodified would be wrong here, because the file now holds the
		// typed characters.
		ASSERT_EQ(buff->modified, 0);
		for (int i = 0; i < c.undos; i++)
			buff->Undo(NULL, DEFAULT_CURSOR, from, to, -1);
		EXPECT_EQ(Text(buff), c.left);
		EXPECT_NE(buff->modified, 0) << "the file still holds the saved text";
	}
}

namespace {

// Adds to the fixture scripted answers to alerts, for saves that ask before they overwrite. Each
// test that expects a question sets its answer with Answer before calling PutToEnt.
class SaveTest : public BuffFilesTest {
protected:
	// The responder is held by the kit and not by the fixture, so it would go on answering alerts
	// in later tests if it weren't cleared here.
	void TearDown() override
	{
		kit::SetAlertResponder(nullptr);
		BuffFilesTest::TearDown();
	}

	// Loads the file and types a word at its start.
	Buff* LoadAndEdit(const std::string& path, const char* typed = "new ")
	{
		Buff* buff = Load(path);
		strcpy(buff->tagged, "!file.txt");
		// The caret ends up behind the typed word: "base" becomes "new base", and a following "+"
		// gives "new +base".
		buff->AddChar(DEFAULT_CURSOR, typed, strlen(typed), 0);
		return buff;
	}

	// Buttons count from 0 in the order shown, so for "Save anyway" and "Cancel" 0 saves and 1
	// cancels. The answer holds for all later alerts until it is replaced or TearDown clears it.
	void Answer(int32 button)
	{
		kit::SetAlertResponder(
		    [button](const kit::AlertRecord&) { return kit::AlertAnswer::Button(button); });
	}

	static struct stat Stat(const std::string& path)
	{
		struct stat st = {};
		stat(path.c_str(), &st);
		return st;
	}
};

// What another program did to the file since it was loaded or saved is not
// overwritten without a question.
TEST_F(SaveTest, ChangesByAnotherProgramAreAskedAbout)
{
	std::string path = fDir.File("file.txt");
	// Each case leaves fewer traces than the one before: first the size differs, then only the
	// time, and last neither, so that the file can't be recognised by size and modification time
	// alone.
	const struct {
		const char* what;
		std::function<void()> change;
	} cases[] = {
	    {"longer", [&] { WriteAll(path, "other text"); }},
	    {"same size, later time",
	     [&] {
		     WriteAll(path, "othr");
		     // "othr" is as long as "base", and a write this soon after the load could get the
		     // same timestamp. Moving the modification time 5 seconds ahead makes the difference
		     // certain; UTIME_OMIT leaves the access time alone.
		     struct timespec times[2] = {{0, UTIME_OMIT}, {Stat(path).st_mtim.tv_sec + 5, 0}};
		     utimensat(AT_FDCWD, path.c_str(), times, 0);
	     }},
	    {"replaced by another file",
	     [&] {
		     WriteAll(path + ".new", "base");
		     // The replacement has the same text and length and is given the old file's times, so
		     // after the rename its identity, the inode, is what tells it apart.
		     struct timespec times[2] = {Stat(path).st_atim, Stat(path).st_mtim};
		     utimensat(AT_FDCWD, (path + ".new").c_str(), times, 0);
		     rename((path + ".new").c_str(), path.c_str());
	     }},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		WriteAll(path, "base");
		Buff* buff = LoadAndEdit(path);
		c.change();
		std::string theirs = ReadAll(path);
		DocAlerts::ClearEvents();
		kit::ClearRecordedAlerts();
		Answer(1);
		buff->PutToEnt();
		EXPECT_EQ(ReadAll(path), theirs) << "Cancel keeps the other program's text";
		EXPECT_NE(buff->modified, 0);
		std::vector<kit::AlertRecord> shown = kit::RecordedAlerts();
		ASSERT_EQ(shown.size(), 1u);
		EXPECT_EQ(shown[0].title, "!file.txt");
		EXPECT_EQ(shown[0].text, "file.txt: The file was changed by another program");
		EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Save anyway", "Cancel"}));

		// Cancelling hasn't accepted the other program's version, so this save asks again, which
		// makes two alerts in all. "Save anyway" then writes the whole document, whatever the file
		// held.
		Answer(0);
		buff->PutToEnt();
		EXPECT_EQ(ReadAll(path), "new base");
		EXPECT_EQ(buff->modified, 0);
		EXPECT_EQ(kit::RecordedAlerts().size(), 2u);

		// After a successful save the document must remember the new state of the file. If it kept
		// the state from the load, its own write would look like a foreign change and raise a
		// third alert.
		buff->AddChar(DEFAULT_CURSOR, "+", 1, 0);
		buff->PutToEnt();
		EXPECT_EQ(ReadAll(path), "new +base");
		EXPECT_EQ(kit::RecordedAlerts().size(), 2u) << "the file is as this document left it";
	}
}

// A file whose reads fail part way.
class FailingFile : public BFile {
public:
	FailingFile(const char* path, off_t failAt) : BFile(path, B_READ_ONLY), fFailAt(failAt) {}

	// Reads up to the limit succeed, the last one cut short, and the next one fails. With a limit
	// of 100000 and reads of 65536, the first is full, the second gives 34464 and the third
	// returns B_IO_ERROR. The loader thus already holds real text when the error comes.
	ssize_t Read(void* buffer, size_t size) override
	{
		off_t at = Position();
		if (at >= fFailAt)
			return B_IO_ERROR;
		if (off_t(size) > fFailAt - at)
			size = fFailAt - at;
		return BFile::Read(buffer, size);
	}

private:
	off_t fFailAt;
};

// A load that fails says so and leaves no document that could be saved over
// the file as if it held all of it.
TEST_F(SaveTest, ReadErrorsAreReportedAndNothingIsSavedOverTheFile)
{
	std::string path = fDir.File("file.txt");
	// The read fails at 100000 of 300000 bytes, so about a third of the text has arrived by then
	// and must be taken out again.
	std::string text(300000, 'a');
	for (size_t i = 0; i < text.size(); i += 61)
		text[i] = '\n';
	WriteAll(path, text);
	const struct {
		const char* what;
		std::string before;
	} cases[] = {{"into an empty document", ""}, {"into a document holding text", "typed"}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		DocAlerts::ClearEvents();
		// This first load succeeds and ties the document to the file. Only then is the text
		// replaced and the failing read started, so the save at the end would have a path to
		// overwrite if the failed load didn't prevent it.
		Buff* buff = Load(path);
		strcpy(buff->tagged, "!file.txt");
		buff->Remove(1, buff->Size() - 1);
		buff->AddChar(DEFAULT_CURSOR, c.before.data(), c.before.size(), 0);
		// Only zero against non-zero is compared, so the failed load may change the count itself
		// as long as the document doesn't switch between modified and unmodified.
		long modified = buff->modified;
		FailingFile file(path.c_str(), 100000);
		EXPECT_FALSE(buff->GetFile(&file));
		EXPECT_TRUE(Text(buff) == c.before) << "nothing of the cut-short file stays";
		EXPECT_EQ(buff->modified != 0, modified != 0);
		std::vector<DocAlerts::Event> alerts = Alerts();
		ASSERT_EQ(alerts.size(), 1u);
		EXPECT_EQ(alerts[0].text, "file.txt: An error occured reading the file");
		buff->PutToEnt();
		EXPECT_TRUE(ReadAll(path) == text) << "the file is whole";
	}

	// A file of the system that cannot be read at all.
	DocAlerts::ClearEvents();
	Buff* buff = NewBuff();
	entry_ref ref;
	// On Linux this counts as a regular file, so it passes the check for special files, but
	// reading it from offset 0 fails because nothing is mapped at that address.
	ASSERT_EQ(get_ref_for_path("/proc/self/mem", &ref), B_OK);
	EXPECT_FALSE(buff->GetFromEnt(&ref));
	EXPECT_EQ(Alerts().size(), 1u);
	// The failed load must leave no usable entry, so a later save has no file to write over.
	EXPECT_NE(BEntry(&buff->entry).InitCheck(), B_OK);
}

// Only regular files become documents: a FIFO would block the open and a
// device may never end. A file larger than the memory for it is refused.
TEST_F(SaveTest, SpecialAndHugeFilesAreRefused)
{
	std::string fifo = fDir.File("fifo");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	std::string link = fDir.File("link");
	ASSERT_EQ(symlink(fifo.c_str(), link.c_str()), 0);
	// The link has to be judged by what it points at. These refusals show no alert, unlike the one
	// for a file that is too large.
	for (std::string path : {fifo, link, std::string("/dev/zero"), fDir.path}) {
		SCOPED_TRACE(path);
		Buff* buff = NewBuff();
		entry_ref ref;
		ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
		// The load runs on a thread of its own so that an open that blocks on the FIFO fails the
		// test after 10 seconds and doesn't hang it. The lambda refers to locals of this round,
		// which is fine because get() below waits for it.
		std::future<bool> opened =
		    std::async(std::launch::async, [&] { return buff->GetFromEnt(&ref); });
		if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
			ADD_FAILURE() << "the open waits";
			// A writer lets it go on.
			close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
		}
		EXPECT_FALSE(opened.get());
		EXPECT_EQ(Text(buff), "");
		EXPECT_TRUE(Alerts().empty());
	}

	std::string huge = fDir.File("huge.bin");
	WriteAll(huge, "");
	// Extends the empty file to 1 TiB without writing data, so it is sparse and takes almost no
	// disk space. The size alone must make the load refuse it.
	ASSERT_EQ(truncate(huge.c_str(), off_t(1) << 40), 0);
	Buff* buff = NewBuff();
	strcpy(buff->tagged, "!huge.bin");
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(huge.c_str(), &ref), B_OK);
	EXPECT_FALSE(buff->GetFromEnt(&ref));
	EXPECT_EQ(Text(buff), "");
	std::vector<DocAlerts::Event> alerts = Alerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].text, "huge.bin: The file is too large to open");
}

TEST_F(SaveTest, OwnerAndGroupAreKept)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "only root can give a file to another user";
	std::string path = fDir.File("file.txt");
	WriteAll(path, "base");
	ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
	// The mode is set after the owner because chown may clear the set-group-ID bit. The mask 07777
	// below includes that bit, which 0777 would hide.
	ASSERT_EQ(chmod(path.c_str(), 02664), 0);
	Buff* buff = LoadAndEdit(path);
	buff->PutToEnt();
	EXPECT_EQ(ReadAll(path), "new base");
	struct stat st = Stat(path);
	EXPECT_EQ(st.st_uid, 1234u);
	EXPECT_EQ(st.st_gid, 5678u);
	EXPECT_EQ(st.st_mode & 07777, 02664u);
}

// Every name of a file with hard links shows the saved text; a failed write
// puts the old text back.
TEST_F(SaveTest, HardLinkedFilesAreWrittenInPlace)
{
	std::string path = fDir.File("file.txt");
	std::string other = fDir.File("other.txt");
	WriteAll(path, "base");
	ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
	// Replacing the file by a rename would give this name a new inode and leave other.txt with the
	// old text. An unchanged inode shows that the shared file itself was written.
	ino_t inode = Stat(path).st_ino;
	Buff* buff = LoadAndEdit(path);
	buff->PutToEnt();
	EXPECT_EQ(ReadAll(path), "new base");
	EXPECT_EQ(ReadAll(other), "new base") << "the other name shows the new text";
	EXPECT_EQ(Stat(path).st_ino, inode);
	EXPECT_EQ(buff->modified, 0);
	EXPECT_TRUE(Alerts().empty());
	EXPECT_EQ(Names(fDir.path), (std::vector<std::string>{"file.txt", "other.txt"}));

	std::string more(20000, 'z');
	buff->AddChar(DEFAULT_CURSOR, more.data(), more.size(), 0);
	// Writing in place has already touched the only copy when the limit is hit, so the old text
	// must be written back. Its 8 bytes fit under the 4096-byte limit.
	SaveOnAFullDisk(buff);
	EXPECT_EQ(ReadAll(path), "new base") << "the old text is back";
	EXPECT_EQ(ReadAll(other), "new base");
	EXPECT_NE(buff->modified, 0);
	EXPECT_EQ(Alerts().size(), 1u);
	EXPECT_EQ(Names(fDir.path), (std::vector<std::string>{"file.txt", "other.txt"}));
}

// Temporaries that killed saves left behind go with the next save into the
// folder; those of running processes and other files stay.
TEST_F(SaveTest, StaleTemporariesAreRemoved)
{
	pid_t dead = fork();
	// _exit ends the child at once, without running the test program's exit handlers or flushing
	// its copied buffers.
	if (dead == 0)
		_exit(0);
	ASSERT_GT(dead, 0);
	// Until it is waited for, an ended child still holds its process ID and would look alive.
	// After this the ID belongs to no process.
	waitpid(dead, NULL, 0);
	std::string pid = std::to_string(dead);
	// The parent is another process that is still running, so a temporary with its ID may belong
	// to a save in progress.
	std::string alive = std::to_string(getppid());
	// A temporary is named with a leading dot, the file name, a process ID, "-", a number and
	// ".save". The second name belongs to another file, since one save cleans up the whole folder.
	// Each kept name misses one condition: a process that has ended, the ID and number, the
	// leading dot, or the "-" and number.
	std::vector<std::string> stale = {".file.txt." + pid + "-0.save", ".a.b." + pid + "-17.save"};
	std::vector<std::string> kept = {".file.txt." + alive + "-0.save", ".file.txt.save",
	                                 "file.txt." + pid + "-1.save", ".x." + pid + ".save"};
	for (const std::string& name : stale)
		WriteAll(fDir.File(name), "left");
	for (const std::string& name : kept)
		WriteAll(fDir.File(name), "kept");
	std::string path = fDir.File("file.txt");
	WriteAll(path, "base");
	Buff* buff = LoadAndEdit(path);
	buff->PutToEnt();
	EXPECT_EQ(ReadAll(path), "new base");
	kept.push_back("file.txt");
	std::sort(kept.begin(), kept.end());
	EXPECT_EQ(Names(fDir.path), kept);
}

// Attributes the kits did not write stay exactly as they were, whatever
// their size.
TEST_F(SaveTest, AttributesAreCopiedByteForByte)
{
	std::string path = fDir.File("file.txt");
	WriteAll(path, "base");
	const std::vector<std::pair<std::string, std::string>> raw = {
	    {"user.xdg.comment", "hello"},
	    {"user.big", std::string(4040, 'b')},
	};
	for (const auto& attribute : raw) {
		// Written with the system call and not through BNode, so the values lack whatever form the
		// kits give their own attributes. A copy made by way of the kits' types could change or
		// drop them.
		if (setxattr(path.c_str(), attribute.first.c_str(), attribute.second.data(),
		             attribute.second.size(), 0) != 0)
			GTEST_SKIP() << "no user attributes here";
	}
	{
		BNode node(path.c_str());
		ASSERT_EQ(node.WriteAttr("vorn:test", B_STRING_TYPE, 0, "value", 6), 6);
	}
	Buff* buff = LoadAndEdit(path);
	buff->PutToEnt();
	EXPECT_EQ(ReadAll(path), "new base");
	EXPECT_EQ(buff->modified, 0);
	EXPECT_TRUE(Alerts().empty());
	for (const auto& attribute : raw) {
		SCOPED_TRACE(attribute.first);
		// The buffer is larger than the longest value, since getxattr fails when the value doesn't
		// fit. Cutting the string to the returned length then makes the comparison cover length as
		// well as bytes.
		std::string value(8192, '\0');
		ssize_t n = getxattr(path.c_str(), attribute.first.c_str(), &value[0], value.size());
		ASSERT_GE(n, 0);
		value.resize(n);
		EXPECT_TRUE(value == attribute.second) << value.substr(0, 40);
	}
	BNode node(path.c_str());
	char value[8] = {};
	EXPECT_EQ(node.ReadAttr("vorn:test", B_STRING_TYPE, 0, value, 6), 6);
	EXPECT_STREQ(value, "value");
}

} // namespace
