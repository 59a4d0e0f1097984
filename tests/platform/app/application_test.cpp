/*
 * Checks the application object and the clipboards with running loops, real threads and, for the
 * delivery order, a second process. That test executes its own binary again with extra arguments;
 * the child logs its hooks and prints the log, and the parent reads it through a pipe. The other
 * application tests run inside the test process and let their application go out of scope at the
 * end, which clears the globals for the next test. The clipboard tests lock, change, commit and
 * unlock in that order.
 */
#include <Application.h>
#include <Clipboard.h>
#include <Entry.h>
#include <Looper.h>
#include <Roster.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Notes every hook in the order it runs.
class OrderApp : public BApplication {
public:
	OrderApp() : BApplication("application/x-vnd.Vorn-TestOrder") {}

	// Brackets mark where an argument begins and ends, so one that holds a space logs as [two
	// words]. Index 0, the program name, is left out.
	void ArgvReceived(int32 argc, char** argv) override
	{
		fLog += "argv";
		for (int32 i = 1; i < argc; i++)
			fLog += std::string("[") + argv[i] + "]";
		fLog += " ";
	}

	void RefsReceived(BMessage* message) override
	{
		entry_ref ref;
		message->FindRef("refs", &ref);
		fLog += std::string("refs[") + (ref.name != NULL ? ref.name : "") + "] ";
	}

	void AboutRequested() override { fLog += "about "; }

	void ReadyToRun() override
	{
		fLog += "ready ";
		// Posted rather than called, so both wait in the queue until this hook returns; the log
		// then reads ready, about, quit.
		PostMessage(B_ABOUT_REQUESTED);
		PostMessage(B_QUIT_REQUESTED);
	}

	bool QuitRequested() override
	{
		fLog += "quit";
		return true;
	}

	std::string fLog;
};

// Runs in a child process started by DeliversArgvThenRefsThenReady.
TEST(ApplicationChild, DeliveryOrder)
{
	if (getenv("VORN_TEST_APP_CHILD") == NULL)
		GTEST_SKIP() << "runs as a child of Application.DeliversArgvThenRefsThenReady";
	OrderApp app;
	BMessage refs(B_REFS_RECEIVED);
	entry_ref ref(1, 2, "dropped.cpp");
	refs.AddRef("refs", &ref);
	// Queued before Run starts the loop, yet the parent expects it after the arguments, which
	// therefore go ahead of messages already waiting.
	app.PostMessage(&refs);
	thread_id thread = app.Run();
	EXPECT_EQ(thread, find_thread(NULL));
	printf("ORDER:%s\n", app.fLog.c_str());
}

TEST(Application, DeliversArgvThenRefsThenReady)
{
	int output[2];
	ASSERT_EQ(pipe(output), 0);
	pid_t child = fork();
	if (child == 0) {
		dup2(output[1], STDOUT_FILENO);
		close(output[0]);
		setenv("VORN_TEST_APP_CHILD", "1", 1);
		execl("/proc/self/exe", "test", "--gtest_filter=ApplicationChild.DeliveryOrder", "one",
		      "two words", (char*)NULL);
		// Reached only if execl fails. _exit skips the exit handlers and buffered output that fork
		// copied from the parent, and 127 makes the status check fail.
		_exit(127);
	}
	// With this write end left open in the parent, read would never report the end of the output
	// and the loop below would hang.
	close(output[1]);
	std::string text;
	char buffer[512];
	ssize_t size;
	// Drained before waitpid, since a child blocked on a full pipe could not exit.
	while ((size = read(output[0], buffer, sizeof(buffer))) > 0)
		text.append(buffer, size_t(size));
	close(output[0]);
	int status = 0;
	waitpid(child, &status, 0);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
	size_t found = text.find("ORDER:");
	ASSERT_NE(found, std::string::npos) << text;
	// Skips the 6 characters of the marker and stops before the newline: a marker at 40 and a
	// newline at 130 give 84 characters from 46.
	std::string order = text.substr(found + 6, text.find('\n', found) - found - 6);
	EXPECT_EQ(
	    order,
	    "argv[--gtest_filter=ApplicationChild.DeliveryOrder][one][two words] refs[dropped.cpp] "
	    "ready about quit");
}

TEST(Application, SignatureIsChecked)
{
	status_t error = B_OK;
	{
		BApplication app("text/plain", &error);
		EXPECT_EQ(error, B_BAD_VALUE);
		EXPECT_EQ(app.InitCheck(), B_BAD_VALUE);
		EXPECT_EQ(be_app, nullptr);
	}
	BApplication app("application/x-vnd.Vorn-TestSignature", &error);
	EXPECT_EQ(error, B_OK);
	EXPECT_EQ(be_app, &app);
	EXPECT_STREQ(app.Signature(), "application/x-vnd.Vorn-TestSignature");
	EXPECT_TRUE(be_app_messenger.IsValid());
	BApplication second("application/x-vnd.Vorn-TestSecond", &error);
	EXPECT_EQ(error, B_ALREADY_RUNNING);
	EXPECT_EQ(be_app, &app);
}

TEST(Application, GetAppInfoNamesTheExecutable)
{
	BApplication app("application/x-vnd.Vorn-TestInfo");
	app_info info;
	ASSERT_EQ(app.GetAppInfo(&info), B_OK);
	EXPECT_STREQ(info.signature, "application/x-vnd.Vorn-TestInfo");
	EXPECT_EQ(info.team, getpid());
	char self[1024];
	// readlink writes no terminator, so one byte is held back for the one added below.
	ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	ASSERT_GT(length, 0);
	self[length] = '\0';
	ASSERT_NE(info.ref.path(), nullptr);
	EXPECT_STREQ(info.ref.path(), self);
	entry_ref expected;
	ASSERT_EQ(get_ref_for_path(self, &expected), B_OK);
	EXPECT_EQ(info.ref, expected);
}

TEST(Application, QuitBeforeRunMakesRunReturn)
{
	BApplication app("application/x-vnd.Vorn-TestQuit");
	app.Quit();
	EXPECT_GE(app.Run(), 0);
}

TEST(Application, QuitFromAnotherThreadEndsRun)
{
	class Waiting : public BApplication {
	public:
		Waiting() : BApplication("application/x-vnd.Vorn-TestWaiting") {}
		void ReadyToRun() override
		{
			// The thread starts suspended, so fQuitter is set before resume_thread lets it run. It
			// has to hold the looper lock when it calls Quit.
			fQuitter = spawn_thread(
			    [](void*) -> int32 {
				    if (!be_app->Lock())
					    return B_ERROR;
				    be_app->Quit();
				    return B_OK;
			    },
			    "quitter", B_NORMAL_PRIORITY, NULL);
			resume_thread(fQuitter);
		}
		thread_id fQuitter = -1;
	};
	Waiting app;
	// Run returns on the calling thread once the other thread quit it.
	EXPECT_EQ(app.Run(), find_thread(NULL));
	ASSERT_GE(app.fQuitter, 0);
	status_t quitter = B_ERROR;
	ASSERT_EQ(wait_for_thread(app.fQuitter, &quitter), B_OK);
	EXPECT_EQ(quitter, B_OK);
}

TEST(Application, PulsesAtTheSetRate)
{
	class Pulsing : public BApplication {
	public:
		Pulsing() : BApplication("application/x-vnd.Vorn-TestPulse") {}
		void ReadyToRun() override
		{
			EXPECT_TRUE(IsLaunching());
			SetPulseRate(1000);
		}
		void Pulse() override
		{
			EXPECT_FALSE(IsLaunching());
			// The third pulse switches pulsing off and then ends the loop, so Run returns with the
			// count at 3.
			if (++fPulses == 3) {
				SetPulseRate(0);
				Quit();
			}
		}
		int fPulses = 0;
	};
	Pulsing app;
	app.Run();
	EXPECT_EQ(app.fPulses, 3);
}

TEST(Clipboard, CommitIsSeenByOtherClipboardsOfTheSameName)
{
	BClipboard writer("test-clipboard");
	BClipboard reader("test-clipboard");
	BClipboard other("other-clipboard");
	uint32 before = reader.SystemCount();

	EXPECT_EQ(writer.Data(), nullptr);
	EXPECT_EQ(writer.Clear(), B_NOT_ALLOWED);
	ASSERT_TRUE(writer.Lock());
	ASSERT_EQ(writer.Clear(), B_OK);
	BMessage* data = writer.Data();
	ASSERT_NE(data, nullptr);
	data->AddData("text/plain", B_MIME_TYPE, "copied text", 11);
	ASSERT_EQ(writer.Commit(), B_OK);
	writer.Unlock();
	EXPECT_EQ(reader.SystemCount(), before + 1);

	ASSERT_TRUE(reader.Lock());
	const void* text;
	ssize_t size;
	ASSERT_EQ(reader.Data()->FindData("text/plain", B_MIME_TYPE, &text, &size), B_OK);
	EXPECT_EQ(std::string(static_cast<const char*>(text), size_t(size)), "copied text");
	EXPECT_EQ(reader.LocalCount(), reader.SystemCount());
	reader.Unlock();

	ASSERT_TRUE(other.Lock());
	EXPECT_FALSE(other.Data()->HasData("text/plain", B_MIME_TYPE));
	other.Unlock();
}

TEST(Clipboard, CommitFailsIfChangedSinceLock)
{
	BClipboard first("race-clipboard");
	BClipboard second("race-clipboard");
	ASSERT_TRUE(first.Lock());
	// Succeeds while first is still locked, so the lock belongs to the object and not to the
	// shared name.
	ASSERT_TRUE(second.Lock());
	second.Data()->AddString("text/plain", "second");
	ASSERT_EQ(second.Commit(), B_OK);
	second.Unlock();
	first.Data()->AddString("text/plain", "first");
	// The commit by second came after first was locked, so the checking form refuses; passing
	// false overwrites it.
	EXPECT_EQ(first.Commit(true), B_ERROR);
	EXPECT_EQ(first.Commit(false), B_OK);
	first.Unlock();
}

TEST(Clipboard, WatchersHearOfEveryCommit)
{
	class Watcher : public BLooper {
	public:
		void MessageReceived(BMessage* message) override
		{
			if (message->what == B_CLIPBOARD_CHANGED)
				release_sem(fChanged);
		}
		sem_id fChanged = create_sem(0, "changed");
	};
	Watcher* watcher = new Watcher;
	watcher->Run();
	BClipboard clipboard("watched-clipboard");
	ASSERT_EQ(clipboard.StartWatching(BMessenger(watcher)), B_OK);
	for (int i = 0; i < 2; i++) {
		ASSERT_TRUE(clipboard.Lock());
		clipboard.Clear();
		clipboard.Data()->AddData("text/plain", B_MIME_TYPE, "x", 1);
		clipboard.Commit();
		clipboard.Unlock();
	}
	// Takes both releases at once, so a single notice for two commits would run into the 10 second
	// timeout.
	EXPECT_EQ(acquire_sem_etc(watcher->fChanged, 2, B_RELATIVE_TIMEOUT, 10000000), B_OK);
	EXPECT_EQ(clipboard.StopWatching(BMessenger(watcher)), B_OK);
	EXPECT_EQ(clipboard.StopWatching(BMessenger(watcher)), B_BAD_VALUE);
	// Copied because Quit deletes the watcher, and with it the field.
	sem_id changed = watcher->fChanged;
	ASSERT_TRUE(watcher->Lock());
	watcher->Quit();
	delete_sem(changed);
}

TEST(Clipboard, TheApplicationMakesTheSystemClipboard)
{
	EXPECT_EQ(be_clipboard, nullptr);
	{
		BApplication app("application/x-vnd.Vorn-TestClipboard");
		ASSERT_NE(be_clipboard, nullptr);
		EXPECT_STREQ(be_clipboard->Name(), "system");
	}
	EXPECT_EQ(be_clipboard, nullptr);
}

} // namespace
