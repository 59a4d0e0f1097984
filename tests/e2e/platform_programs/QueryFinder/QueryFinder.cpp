// QueryFinder: finds files by name on the boot volume with a query, in a
// thread of its own, and lists them as they come.

#include <Application.h>
#include <Button.h>
#include <Entry.h>
#include <ListView.h>
#include <Path.h>
#include <Query.h>
#include <ScrollView.h>
#include <StringView.h>
#include <Volume.h>
#include <VolumeRoster.h>
#include <Window.h>
#include <fs_query.h>

#include <stdio.h>

#define MSG_FOUND 'fond'
#define MSG_DONE 'done'
#define MSG_COUNT 'cont'

// Both searches use this predicate, the BQuery one and the fs_open_query one, so their counts can
// be compared. The inner quotes belong to the query language, which wants string values quoted.
static const char *kPredicate = "name == \"QueryFinder.rdef\"";

class QueryWindow : public BWindow {
public:
	QueryWindow(BRect frame);
	virtual void MessageReceived(BMessage *message);
	virtual bool QuitRequested();

private:
	// Thread entry points are static because spawn_thread takes a plain function; the window comes
	// in as data.
	static status_t run_query(void *data);
	static status_t count_matches(void *data);

	BListView *fResults;
	BStringView *fStatus;
	thread_id fThread;
	int32 fFound;
};

QueryWindow::QueryWindow(BRect frame)
	: BWindow(frame, "Query", B_TITLED_WINDOW, 0), fFound(0)
{
	BView *back = new BView(Bounds(), "back", B_FOLLOW_ALL, 0);
	back->SetViewColor(216, 216, 216);
	AddChild(back);

	fStatus = new BStringView(BRect(10, 5, 290, 25), "status", "Searching" B_UTF8_ELLIPSIS);
	back->AddChild(fStatus);
	back->AddChild(new BButton(BRect(300, 2, 390, 27), "count", "Count",
		new BMessage(MSG_COUNT)));

	BRect r(10, 35, 390 - B_V_SCROLL_BAR_WIDTH, 290);
	fResults = new BListView(r, "results", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL);
	back->AddChild(new BScrollView("scroll", fResults, B_FOLLOW_ALL, 0, false, true));

	// spawn_thread leaves the new thread suspended until resume_thread. It is started last, when
	// the views its messages change exist.
	fThread = spawn_thread(run_query, "query", B_NORMAL_PRIORITY, this);
	resume_thread(fThread);
}

status_t
QueryWindow::run_query(void *data)
{
	QueryWindow *window = (QueryWindow *)data;
	// The thread touches no view and no field. It only sends messages, so the list and fFound
	// change in the window's own thread and need no lock.
	BMessenger messenger(window);

	BVolumeRoster roster;
	BVolume volume;
	roster.GetBootVolume(&volume);

	BQuery query;
	query.SetVolume(&volume);
	query.SetPredicate(kPredicate);
	// A failed fetch still reports MSG_DONE, so the window shows 0 found instead of staying at
	// Searching.
	if (query.Fetch() != B_OK) {
		messenger.SendMessage(MSG_DONE);
		return B_ERROR;
	}

	BEntry entry;
	while (query.GetNextEntry(&entry) == B_OK) {
		BPath path;
		entry.GetPath(&path);
		BMessage found(MSG_FOUND);
		found.AddString("path", path.Path());
		messenger.SendMessage(&found);
	}
	// Sent from the same thread after the last MSG_FOUND, so it is handled once fFound is
	// complete.
	messenger.SendMessage(MSG_DONE);
	return B_OK;
}

status_t
QueryWindow::count_matches(void *data)
{
	QueryWindow *window = (QueryWindow *)data;
	BVolumeRoster roster;
	BVolume volume;
	roster.GetBootVolume(&volume);

	DIR *query = fs_open_query(volume.Device(), kPredicate, 0);
	if (query == NULL)
		return B_ERROR;
	int32 count = 0;
	while (fs_read_query(query) != NULL)
		count++;
	fs_close_query(query);

	// Reuses the button's code; the count field is what tells the answer from the request.
	BMessage done(MSG_COUNT);
	done.AddInt32("count", count);
	BMessenger(window).SendMessage(&done);
	return B_OK;
}

void
QueryWindow::MessageReceived(BMessage *message)
{
	switch (message->what) {
		case MSG_FOUND:
		{
			const char *path;
			if (message->FindString("path", &path) == B_OK) {
				fResults->AddItem(new BStringItem(path));
				fFound++;
			}
			break;
		}
		case MSG_DONE:
		{
			char text[64];
			sprintf(text, "Query: %ld found", fFound);
			SetTitle(text);
			fStatus->SetText(text);
			break;
		}
		case MSG_COUNT:
		{
			int32 count;
			// With a count this is the answer of count_matches and is shown. The button's message
			// has none, so it starts the counting thread instead.
			if (message->FindInt32("count", &count) == B_OK) {
				char text[64];
				sprintf(text, "fs_query counts %ld", count);
				fStatus->SetText(text);
			} else
				resume_thread(spawn_thread(count_matches, "count", B_LOW_PRIORITY, this));
			break;
		}
		default:
			BWindow::MessageReceived(message);
	}
}

bool
QueryWindow::QuitRequested()
{
	kill_thread(fThread);
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}

int
main()
{
	BApplication app("application/x-vnd.Sample-QueryFinder");
	(new QueryWindow(BRect(80, 80, 479, 379)))->Show();
	app.Run();
	return 0;
}
