// Benchmark: times a few loops with BStopWatch and lists the results.

#include <Application.h>
#include <Window.h>
#include <StopWatch.h>
#include <StatusBar.h>
#include <StringView.h>
#include <List.h>
#include <Locker.h>
#include <String.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Runs the benchmarks of a table one after another and shows a line for each, with their total
// below. All of this happens in the BenchWindow constructor, so the window appears only when the
// results are complete. A new benchmark needs a function without arguments and an entry in
// kBenches, from which the loop takes its count.
#define ROUNDS 2000

typedef void (*test_func)();

static char sSource[4096], sTarget[4096];

static void test_memcpy()
{
	for (int32 i = 0; i < ROUNDS; i++)
		memcpy(sTarget, sSource, sizeof(sSource));
}

static void test_string()
{
	for (int32 i = 0; i < ROUNDS / 10; i++) {
		BString text;
		for (int32 j = 0; j < 50; j++)
			text << "word " << j << ' ';
		text.ReplaceAll("word", "term");
	}
}

static void test_list()
{
	BList list;
	for (int32 i = 0; i < ROUNDS * 10; i++)
		list.AddItem((void *)(addr_t)i);
	// Item 0 is stored as a null pointer, so the loop tests for emptiness and not for a null item.
	// Removing from the end leaves no later items to move.
	while (!list.IsEmpty())
		list.RemoveItem(list.CountItems() - 1);
}

static void test_locker()
{
	BLocker locker("bench");
	for (int32 i = 0; i < ROUNDS * 10; i++) {
		locker.Lock();
		locker.Unlock();
	}
}

struct bench {
	const char *name;
	test_func func;
};

static const bench kBenches[] = {
	{"memcpy 4 KB", test_memcpy},
	{"BString append", test_string},
	{"BList add/remove", test_list},
	{"BLocker lock/unlock", test_locker},
};

class BenchWindow : public BWindow {
public:
	BenchWindow()
		: BWindow(BRect(100, 100, 399, 289), "Benchmark", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		BView *back = new BView(Bounds(), "back", B_FOLLOW_ALL, 0);
		back->SetViewColor(216, 216, 216);
		AddChild(back);

		const int32 count = sizeof(kBenches) / sizeof(kBenches[0]);
		BStatusBar *progress = new BStatusBar(BRect(10, 130, 290, 175), "progress",
			"Benchmarks:", "done");
		progress->SetMaxValue(count);
		back->AddChild(progress);
		bigtime_t total = 0;
		for (int32 i = 0; i < count; i++) {
			// The second argument makes the watch silent, so it prints nothing when it goes out of
			// scope.
			BStopWatch watch(kBenches[i].name, true);
			kBenches[i].func();
			bigtime_t elapsed = watch.ElapsedTime();
			total += elapsed;

			char line[80];
			sprintf(line, "%s: %Ld us", kBenches[i].name, elapsed);
			back->AddChild(new BStringView(BRect(10, 10 + i * 22, 290, 28 + i * 22),
				kBenches[i].name, line));
			char step[16];
			sprintf(step, "%ld of %ld", i + 1, count);
			progress->Update(1, kBenches[i].name, step);
		}
		char line[80];
		sprintf(line, "Total: %Ld us", total);
		// With four benchmarks this row spans 98 to 116, above the progress bar at 130. A fifth
		// would move it to 120 to 138, into the bar.
		back->AddChild(new BStringView(BRect(10, 10 + count * 22, 290, 28 + count * 22),
			"total", line));
	}

	bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

int
main()
{
	BApplication app("application/x-vnd.Sample-Benchmark");
	// Must precede the window, whose constructor already copies from this buffer.
	memset(sSource, 'x', sizeof(sSource));
	(new BenchWindow())->Show();
	app.Run();
	return 0;
}
