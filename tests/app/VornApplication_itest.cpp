// The application object: start-up with and without files, document names
// and order, switching and closing documents, unsaved work through folder
// changes, Save All, the quit question, and messages that name a document
// that is gone.
#include "AppFixture.h"

#include "app/AppCodes.h"
#include "app/FFont.h"
#include "app/InterfaceFonts.h"
#include "core/CList.h"
#include "project/RocketView.h"
#include "project/TListItem.h"
#include "project/listview.h"

#include <unistd.h>

namespace {

using AppCoreTest = AppTest;

// ReadyToRun is called with no ArgvReceived before it, which is the start-up without files: the
// application makes a shell document and a window to show it.
TEST_F(AppCoreTest, StartWithoutFilesOpensOneWindowOnShellOne)
{
	app->ReadyToRun();
	ASSERT_EQ(app->CountWins(), 1);
	VornWindow* window = app->WinAt(0);
	Buff* shown = Shown(window);
	ASSERT_NE(shown, nullptr);
	EXPECT_STREQ(shown->name, "(Shell 1)");
	// The tagged form is the name with one mark character in front; this shell document carries
	// '>'.
	EXPECT_STREQ(shown->tagged, ">(Shell 1)");
	EXPECT_TRUE(shown->shell);
	EXPECT_STREQ(window->Title(), "Vorn");
	// The first run makes the settings folders; this program carries no
	// documentation, which stops the run after one alert.
	EXPECT_TRUE(std::filesystem::is_directory(home + "/config/Vorn/Docs"));
	EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Can't find the documentation resources"});
	// The run has to stop before the archive is written, so no temporary zip may be left in the
	// folder.
	EXPECT_FALSE(std::filesystem::exists(home + "/config/Vorn/Docs/vorn_docs_temp.zip"));
}

TEST_F(AppCoreTest, FilesOnTheCommandLineOpenInOneWindowAndMissingOnesAreNamed)
{
	Write(home + "/a.cpp", "int a;\n");
	Write(home + "/b.cpp", "int b;\n");
	char cwd[4096];
	// The working directory belongs to the whole process. It is kept here and put back further
	// down so that later tests do not run inside this test's home folder.
	ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
	ASSERT_EQ(chdir(home.c_str()), 0);
	// The names are relative, so they resolve against the folder just entered. The count of 4
	// passed below includes the program name in the first place.
	const char* args[] = {"vorn", "a.cpp", "b.cpp", "missing"};
	// Capturing starts before ArgvReceived because the complaint about the missing file may be
	// printed in that call or in ReadyToRun.
	testing::internal::CaptureStdout();
	app->ArgvReceived(4, const_cast<char**>(args));
	app->ReadyToRun();
	std::string printed = testing::internal::GetCapturedStdout();
	ASSERT_EQ(chdir(cwd), 0);
	// The new window's render thread may say meanwhile that this program
	// carries no keyword tables.
	const std::string tables = "Couldn't locate Resources.. (10)\n";
	// How often the line appears depends on thread timing, from not at all to several times. Each
	// round searches again from the beginning and the loop ends at npos, so the exact comparison
	// below does not depend on that timing.
	for (size_t at; (at = printed.find(tables)) != std::string::npos;)
		printed.erase(at, tables.size());
	EXPECT_EQ(printed,
	          "Vorn:<sniff> Couldn't open 'missing'\nTry using a more explicit pathname\n");
	// Three names were given, but the one that could not be opened leaves no empty document
	// behind.
	ASSERT_EQ(app->CountItems(), 2);
	ASSERT_EQ(app->CountWins(), 1);
	Buff* first = Shown(app->WinAt(0));
	EXPECT_EQ(Text(first), "int a;\n");
	// No first run with files: no shell document, no settings folder yet.
	EXPECT_FALSE(std::filesystem::exists(home + "/config/Vorn"));
	entry_ref a = Ref(home + "/a.cpp");
	// Asking for a file that is already open returns the existing document, and the count after
	// the call shows that no second one was made.
	EXPECT_EQ(app->GetBuff(&a), first);
	EXPECT_EQ(app->CountItems(), 2);
}

TEST_F(AppCoreTest, NamesNumberUpAndTheListSortsByName)
{
	// Ten documents are needed to reach a two-digit number, which is where sorting as text differs
	// from sorting by number.
	for (int i = 0; i < 10; i++)
		app->NewBuff();
	Buff* shell = app->NewShell();
	app->Sort();
	std::vector<std::string> names;
	for (long i = 0; i < app->CountItems(); i++)
		names.push_back(app->BuffAt(i)->name);
	// Names compare character by character: "Untitled 10" comes before "Untitled 2" because '1' is
	// less than '2', and the shell, made last, comes first because '(' is less than 'U'.
	EXPECT_EQ(names,
	          (std::vector<std::string>{"(Shell 1)", "Untitled 1", "Untitled 10", "Untitled 2",
	                                    "Untitled 3", "Untitled 4", "Untitled 5", "Untitled 6",
	                                    "Untitled 7", "Untitled 8", "Untitled 9"}));
	EXPECT_EQ(app->FirstShell(), shell);
	Buff* last = app->BuffAt(app->CountItems() - 1);
	// Shift wraps at both ends. There are 11 documents, so one step on from index 10 gives index
	// 0, and one step back from index 0 gives index 10.
	EXPECT_EQ(app->Shift(last, 1), shell);
	EXPECT_EQ(app->Shift(shell, -1), last);
	// Unlike Shift, BuffAt does not wrap: -1 and 11 both lie outside the list and give null.
	EXPECT_EQ(app->BuffAt(-1), nullptr);
	EXPECT_EQ(app->BuffAt(app->CountItems()), nullptr);
}

TEST_F(AppCoreTest, NextAndPreviousCycleAndClosingTheLastDocumentMakesANewOne)
{
	Buff* only = app->NewBuff();
	VornWindow* window = app->OpenWin(app->defaultFrame, only);
	BMessage close(CLOSE_DOC_MSG);
	close.AddPointer("Buff", only);
	// The handler is called directly instead of through the queue, so its effect can be checked as
	// soon as it returns.
	app->MessageReceived(&close);
	ASSERT_EQ(app->CountItems(), 1);
	Buff* replacement = app->BuffAt(0);
	// The number of the closed document is not used again, so the replacement is 2 and not 1.
	EXPECT_STREQ(replacement->name, "Untitled 2");
	EXPECT_EQ(Shown(window), replacement);

	Buff* second = app->NewBuff();
	app->Sort();
	// The shown document is read afresh in each round, because the first step has already changed
	// it when the second message is built.
	for (uint32 code : {uint32(NEXT_DOC_MSG), uint32(PREV_DOC_MSG)}) {
		BMessage step(code);
		step.AddPointer("Buff", Shown(window));
		step.AddPointer("JWin", window);
		app->MessageReceived(&step);
	}
	EXPECT_EQ(Shown(window), replacement);
	// The round trip above would also hold if neither message did anything, so a single step must
	// be seen to land on the other document.
	BMessage next(NEXT_DOC_MSG);
	next.AddPointer("Buff", replacement);
	next.AddPointer("JWin", window);
	app->MessageReceived(&next);
	EXPECT_EQ(Shown(window), second);
}

TEST_F(AppCoreTest, MessagesNamingADiscardedDocumentChangeNothing)
{
	app->ReadyToRun();
	VornWindow* window = app->WinAt(0);
	Buff* shell = Shown(window);
	Buff* gone = app->NewBuff();
	BMessage close(CLOSE_DOC_MSG);
	close.AddPointer("Buff", gone);
	app->MessageReceived(&close);
	// The window works through what the close left for it before the document count is taken as
	// the baseline.
	ASSERT_TRUE(kit::test::Sync(window));
	long count = app->CountItems();
	// The document's looper may be destroyed by now: only its address is left.
	for (uint32 code : {uint32(DOC_MODIFIED_MSG), uint32(SHOW_DOC_MSG), uint32(NEXT_DOC_MSG),
	                    uint32(PREV_DOC_MSG), uint32(CLOSE_DOC_MSG)}) {
		// The address may point to a destroyed object, so a handler must look it up among the open
		// documents before using it. The window pointer stays valid, which leaves the document as
		// the one stale part.
		BMessage stale(code);
		stale.AddPointer("Buff", gone);
		stale.AddPointer("JWin", window);
		// Whatever the handlers print is captured and dropped: it is kept out of the test output
		// and is not checked.
		testing::internal::CaptureStdout();
		app->MessageReceived(&stale);
		testing::internal::GetCapturedStdout();
		EXPECT_EQ(Shown(window), shell) << code;
		EXPECT_EQ(app->CountItems(), count) << code;
	}
}

TEST_F(AppCoreTest, ShowFileWithAnUnsetReferenceShowsNothing)
{
	app->ReadyToRun();
	VornWindow* window = app->WinAt(0);
	Buff* shell = Shown(window);
	// With a second document in the list, a handler that fell back to some other document would
	// change what the window shows.
	app->NewBuff();
	// A default entry_ref names no file. The first message carries such a reference and the second
	// has no "refs" field at all; both must leave the window as it is.
	entry_ref unset;
	BMessage empty(SHOW_FILE_MSG);
	empty.AddRef("refs", &unset);
	app->MessageReceived(&empty);
	BMessage none(SHOW_FILE_MSG);
	app->MessageReceived(&none);
	EXPECT_EQ(Shown(window), shell);
	EXPECT_EQ(app->CountItems(), 2);
}

TEST_F(AppCoreTest, RefsWithNoWindowOpenOneAndShowTheFile)
{
	Write(home + "/late.cpp", "late\n");
	BMessage refs(B_REFS_RECEIVED);
	entry_ref ref = Ref(home + "/late.cpp");
	refs.AddRef("refs", &ref);
	// ReadyToRun has not been called, so there is no window yet and RefsReceived has to open one.
	// The text is read after Pump, when the queued messages have had their turn.
	app->RefsReceived(&refs);
	ASSERT_EQ(app->CountWins(), 1);
	Pump();
	EXPECT_EQ(Text(Shown(app->WinAt(0))), "late\n");
}

TEST_F(AppCoreTest, AnEntryThatIsNeitherFileNorFolderIsNotValid)
{
	app->ReadyToRun();
	// Start-up has already raised its alert about the documentation, which would otherwise be in
	// the exact comparison below.
	DocAlerts::ClearEvents();
	// A named pipe exists but is neither a regular file nor a folder, and an ordinary open for
	// reading would block until a writer came.
	ASSERT_EQ(mkfifo((home + "/fifo").c_str(), 0600), 0);
	BMessage refs(B_REFS_RECEIVED);
	entry_ref ref = Ref(home + "/fifo");
	refs.AddRef("refs", &ref);
	app->RefsReceived(&refs);
	EXPECT_EQ(AlertTexts(), std::vector<std::string>{"This entry is not valid"});
}

// Two files of a project edited, one saved: the save and the folder watch
// never close the other document, which keeps its text and its red mark.
TEST_F(AppCoreTest, FolderChangesNeverDiscardUnsavedWork)
{
	std::string project = home + "/proj";
	Write(project + "/one.cpp", "one\n");
	Write(project + "/two.cpp", "two\n");
	app->ReadyToRun();
	VornWindow* window = app->WinAt(0);
	BMessage open(B_REFS_RECEIVED);
	entry_ref folder = Ref(project);
	open.AddRef("refs", &folder);
	app->RefsReceived(&open);
	// A folder among the references opens as the window's project, not as a document.
	ASSERT_TRUE(window->projectOpen);

	std::vector<Buff*> docs;
	for (const char* name : {"one.cpp", "two.cpp"}) {
		BMessage show(SHOW_FILE_MSG);
		entry_ref file = Ref(project + "/" + name);
		show.AddRef("refs", &file);
		app->MessageReceived(&show);
		docs.push_back(Shown(window));
		// The text goes in at the start of the document, which is why the saved file later reads
		// "// edited" followed by its old line.
		Type(window, docs.back(), "// edited\n");
		ASSERT_TRUE(WaitUntil([&] { return Modified(docs.back()); }));
	}
	Settle(window);
	// The message goes to the first document itself, so the second one stays modified through
	// everything that follows.
	docs[0]->PostMessage(SAVE_MSG);
	ASSERT_TRUE(WaitUntil([&] { return !Modified(docs[0]); }));
	ASSERT_TRUE(WaitUntil([&] { return Read(project + "/one.cpp") == "// edited\none\n"; }));

	// Gives 1 for a saved row, 0 for an unsaved one and -1 when no row has the name. The third
	// value keeps a list that is just being rebuilt from being taken for an answer.
	auto rowSaved = [&](const char* name) {
		window->Lock();
		int saved = -1;
		RocketView* rows = window->fileList->fileRows;
		for (int32 i = 0; i < rows->CountItems(); i++) {
			TListItem* row = static_cast<TListItem*>(rows->ItemAt(i));
			if (strcmp(row->name, name) == 0)
				saved = row->saved ? 1 : 0;
		}
		window->Unlock();
		return saved;
	};
	// The save's own temporary file reaches the watch; then the list is built
	// again and the unsaved file marked again.
	ASSERT_TRUE(WaitUntil([&] {
		Settle(window);
		return rowSaved("one.cpp") == 1 && rowSaved("two.cpp") == 0;
	}));
	// A drop of the folder again closes only what has no unsaved changes.
	app->RefsReceived(&open);
	Settle(window);
	EXPECT_TRUE(app->HasBuff(docs[1]));
	// HasBuff is given the address just to look it up. docs[0] may be destroyed by now and must
	// not be used in any other way.
	EXPECT_FALSE(app->HasBuff(docs[0]));
	EXPECT_EQ(Text(docs[1]), "// edited\ntwo\n");
	EXPECT_EQ(rowSaved("two.cpp"), 0);
	// Nothing the folder showed was opened as a document by the watch.
	for (long i = 0; i < app->CountItems(); i++)
		EXPECT_EQ(std::string(app->BuffAt(i)->name).find(".save"), std::string::npos);
}

TEST_F(AppCoreTest, QuitAsksAboutEveryModifiedDocumentButShells)
{
	app->ReadyToRun();
	VornWindow* window = app->WinAt(0);
	Buff* shell = Shown(window);
	Type(window, shell, "ls");
	// Clearing here drops the start-up alert, so that the quit question can be counted alone.
	kit::ClearRecordedAlerts();
	Buff* untitled = app->NewBuff();
	Buff* other = app->NewBuff();
	// The shell has to be modified in fact; otherwise its absence from the question would prove
	// nothing about shells.
	EXPECT_TRUE(WaitUntil([&] { return Modified(shell); }));
	Type(window, untitled, "unsaved");
	Type(window, other, "also unsaved");
	ASSERT_TRUE(WaitUntil([&] { return Modified(untitled) && Modified(other); }));
	// The answer is the index of the button, so 1 is "Cancel" in the list checked below, and
	// QuitRequested must then return false.
	quitAnswer = 1;
	EXPECT_FALSE(app->QuitRequested());
	std::vector<kit::AlertRecord> alerts = kit::RecordedAlerts();
	// Two documents are unsaved, yet a single question covers both.
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].title, "Quitting Alert");
	EXPECT_EQ(alerts[0].text, "Do you want to save changes before quitting?");
	EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Don't Save", "Cancel"}));
	// The first unsaved document is brought up to be seen.
	EXPECT_EQ(Shown(window), untitled);
	EXPECT_EQ(app->CountWins(), 1);
}

TEST_F(AppCoreTest, QuitWithOnlyAShellWithOutputAsksNothing)
{
	app->ReadyToRun();
	VornWindow* window = app->WinAt(0);
	Type(window, Shown(window), "typed into the shell");
	kit::ClearRecordedAlerts();
	// An accepted quit does its work inside the call: windows and documents are gone when it
	// returns.
	EXPECT_TRUE(app->QuitRequested());
	EXPECT_TRUE(kit::RecordedAlerts().empty());
	EXPECT_EQ(app->CountWins(), 0);
	EXPECT_EQ(app->CountItems(), 0);
}

TEST_F(AppCoreTest, SaveAllWritesEveryFileEvenWithoutAShell)
{
	Write(home + "/a.cpp", "a\n");
	Write(home + "/b.cpp", "b\n");
	std::string a = home + "/a.cpp", b = home + "/b.cpp";
	const char* args[] = {"vorn", a.c_str(), b.c_str()};
	// ReadyToRun is left out, so no shell is made and the list holds just the two files.
	app->ArgvReceived(3, const_cast<char**>(args));
	VornWindow* window = app->WinAt(0);
	ASSERT_EQ(app->CountItems(), 2);
	for (long i = 0; i < 2; i++)
		Type(window, app->BuffAt(i), "x");
	Buff* untitled = app->NewBuff();
	Type(window, untitled, "no file");
	DocAlerts::ClearEvents();
	BMessage save(SAVE_ALL_MSG);
	app->MessageReceived(&save);
	// The files are read without waiting, so SAVE_ALL_MSG must have finished writing them before
	// the handler returns.
	EXPECT_EQ(Read(a), "xa\n");
	EXPECT_EQ(Read(b), "xb\n");
	// A document without a file has nothing to be written to.
	EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(AppCoreTest, FontChangesReachEachWindowOnce)
{
	app->ReadyToRun();
	VornWindow* window = app->WinAt(0);
	// While the test holds the lock the window cannot take messages from its queue, so the number
	// waiting stays still to be counted.
	ASSERT_TRUE(window->Lock());
	BMessage fonts(FONT_MENU_MSG);
	BFont plain(be_plain_font);
	plain.SetSize(17);
	ASSERT_EQ(AddMessageFont(&fonts, "be_plain_font", &plain), B_OK);
	// The same change is sent twice before the window can react, and the two must leave one
	// waiting message instead of two.
	app->MessageReceived(&fonts);
	app->MessageReceived(&fonts);
	int waiting = Waiting(window, UI_FONT_CHANGED_MSG);
	window->Unlock();
	EXPECT_EQ(waiting, 1);
	EXPECT_EQ(be_plain_font2->Size(), 17);
	// This font object is shared by the whole program, so its size is put back for the tests that
	// follow.
	be_plain_font2->SetSize(be_plain_font->Size());
}

TEST_F(AppCoreTest, KeyCommandsGoToTheWindowOfTheirIndex)
{
	app->ReadyToRun();
	VornWindow* window = app->WinAt(0);
	ASSERT_TRUE(window->Lock());
	// There is one window, at index 0. The values -1 and 5 name no window, yet their keys must
	// arrive there as well, which makes three waiting messages.
	for (int32 index : {0, -1, 5}) {
		BMessage key(KEY_COMMAND_MSG);
		key.AddInt32("jak:window", index);
		app->MessageReceived(&key);
	}
	int waiting = Waiting(window, KEY_COMMAND_MSG);
	window->Unlock();
	EXPECT_EQ(waiting, 3);
}

} // namespace
