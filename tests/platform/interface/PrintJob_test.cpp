// Printing views into PDF files: pages, where the file goes, and what the
// pages hold.
#include <Bitmap.h>
#include <Message.h>
#include <PrintJob.h>
#include <View.h>
#include <Window.h>

#include "tests/platform/interface/WindowFixture.h"
#include "tests/support/FileText.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Lines, text and a bitmap; notes whether it was drawn for printing.
class SampleView : public BView {
public:
	SampleView(BRect frame, const char* text)
	    : BView(frame, "sample", B_FOLLOW_NONE, B_WILL_DRAW), fText(text),
	      fBitmap(BRect(0, 0, 15, 15), B_RGB32)
	{
		// A checkerboard of single pixels, blue where x + y is even and red where it is odd. Rows
		// are found through BytesPerRow(), as they may be padded.
		for (int y = 0; y < 16; y++) {
			uint32* row = (uint32*)((uint8*)fBitmap.Bits() + y * fBitmap.BytesPerRow());
			for (int x = 0; x < 16; x++)
				row[x] = ((x + y) & 1) ? 0xffff0000u : 0xff0000ffu;
		}
	}

	void Draw(BRect update) override
	{
		draws++;
		printing = IsPrinting();
		SetHighColor(0, 0, 0);
		StrokeLine(BPoint(0, 0), BPoint(Bounds().right, Bounds().bottom));
		StrokeRect(Bounds());
		SetHighColor(0, 90, 200);
		FillRect(BRect(10, 60, 60, 80));
		DrawBitmap(&fBitmap, BPoint(80, 60));
		SetHighColor(0, 0, 0);
		SetFontSize(14);
		DrawString(fText.c_str(), BPoint(10, 30));
	}

	// Counts screen and print draws alike, so a test needs the count from before the job.
	int draws = 0;
	// Holds the answer from the latest Draw() only; a screen update after printing would overwrite
	// it.
	bool printing = false;

private:
	std::string fText;
	BBitmap fBitmap;
};

using test_support::ReadFile;

// Pages of a PDF as cairo writes it: one "/Type /Page" object a page.
int CountPages(const std::string& pdf)
{
	int pages = 0;
	for (size_t at = pdf.find("/Type /Page"); at != std::string::npos;
	     at = pdf.find("/Type /Page", at + 1)) {
		// The search also stops at the page tree's "/Type /Pages", so one more character is
		// compared to leave that out.
		if (pdf.compare(at, 12, "/Type /Pages") != 0)
			pages++;
	}
	return pages;
}

bool HavePdfToText()
{
	return system("command -v pdftotext >/dev/null 2>&1") == 0;
}

// The text file goes beside the PDF, so it is removed with the test's folder, but Files() would
// list it. The quotes allow blanks in the path, which must not contain a single quote itself.
std::string PdfText(const std::string& path)
{
	std::string out = path + ".txt";
	std::string command = "pdftotext '" + path + "' '" + out + "'";
	EXPECT_EQ(system(command.c_str()), 0);
	return ReadFile(out);
}

// Gives each test a new folder and a view with a child, already in the window but not yet shown.
class PrintJobTest : public WindowFixture {
protected:
	void SetUp() override
	{
		WindowFixture::SetUp();
		// mkdtemp() writes the final name over the X's, so this has to be a writable array and not
		// a pointer to a literal.
		char pattern[] = "/tmp/vorn-print-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		fDir = pattern;
		view = new SampleView(BRect(0, 0, 199, 99), "Hello printed world");
		child = new SampleView(BRect(100, 0, 199, 49), "child text");
		view->AddChild(child);
		// The window owns the views from here on, so the fixture deletes neither.
		window->AddChild(view);
	}

	void TearDown() override
	{
		WindowFixture::TearDown();
		std::filesystem::remove_all(fDir);
	}

	// A job that prints to the given file of the test's folder.
	std::unique_ptr<BPrintJob> Job(const char* file, const char* name = "Report")
	{
		std::unique_ptr<BPrintJob> job(new BPrintJob(name));
		// A new job has no settings, so this has to come before Settings().
		EXPECT_EQ(job->ConfigPage(), B_OK);
		// The returned message belongs to the caller until SetSettings() takes it over, so it is
		// not deleted here.
		BMessage* settings = job->Settings();
		EXPECT_NE(settings, nullptr);
		if (settings != nullptr) {
			settings->AddString("pdf_path", (fDir + "/" + file).c_str());
			job->SetSettings(settings);
		}
		return job;
	}

	void PrintPages(BPrintJob* job, int pages)
	{
		job->BeginJob();
		// A failed ASSERT leaves just this method; the calling test goes on to its own checks.
		ASSERT_TRUE(job->CanContinue());
		for (int i = 0; i < pages; i++) {
			// Each page has the view 10 units lower than the page before.
			job->DrawView(view, view->Bounds(), BPoint(0, i * 10));
			job->SpoolPage();
		}
		job->CommitJob();
	}

	std::vector<std::string> Files()
	{
		std::vector<std::string> names;
		for (const auto& entry : std::filesystem::directory_iterator(fDir))
			names.push_back(entry.path().filename().string());
		// A directory is listed in no fixed order, so the names are sorted to compare with a fixed
		// list.
		std::sort(names.begin(), names.end());
		return names;
	}

	std::string fDir;
	SampleView* view = nullptr;
	SampleView* child = nullptr;
};

TEST_F(PrintJobTest, PrintsAViewAndItsChildrenOnePageASpool)
{
	ShowAndSettle();
	std::unique_ptr<BPrintJob> job = Job("Report.pdf");
	// Taken after the window has settled, so that the three further draws come from the three
	// pages.
	int screenDraws = view->draws;
	PrintPages(job.get(), 3);
	EXPECT_EQ(view->draws, screenDraws + 3);
	// The child's screen draws were not counted beforehand, so only a lower limit can be checked.
	EXPECT_GE(child->draws, 3);
	EXPECT_TRUE(view->printing);
	EXPECT_TRUE(child->printing);
	Locked([&] { EXPECT_FALSE(view->IsPrinting()); });

	std::string pdf = ReadFile(fDir + "/Report.pdf");
	ASSERT_GT(pdf.size(), 100u);
	EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
	// The end mark must lie in the last 16 bytes, as in a completely written file. The size check
	// above keeps the subtraction from wrapping around.
	EXPECT_NE(pdf.find("%%EOF", pdf.size() - 16), std::string::npos);
	EXPECT_EQ(CountPages(pdf), 3);
	// A4 or letter unless the system says otherwise, and the image is there.
	EXPECT_NE(pdf.find("/MediaBox"), std::string::npos);
	EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos);
	ASSERT_TRUE(HavePdfToText()) << "pdftotext (poppler-utils) is needed to read the pages";
	std::string text = PdfText(fDir + "/Report.pdf");
	EXPECT_NE(text.find("Hello printed world"), std::string::npos) << text;
	EXPECT_NE(text.find("child text"), std::string::npos) << text;
}

TEST_F(PrintJobTest, PrintsAllOfAViewLargerThanItsWindowAndOnlyTheAskedPart)
{
	ShowAndSettle();
	SampleView* tall = new SampleView(BRect(0, 0, 399, 699), "top line");
	class Bottom : public BView {
	public:
		Bottom() : BView(BRect(0, 600, 399, 699), "bottom", B_FOLLOW_NONE, B_WILL_DRAW) {}
		// The text sits at y 600 + 50 = 650 of the tall view, inside both printed parts. The top
		// line at y 30 is inside the first part only.
		void Draw(BRect) override { DrawString("far below the window", BPoint(10, 50)); }
	};
	tall->AddChild(new Bottom);
	// The window is already running, so adding to it needs its lock; tall was still unattached
	// when it got its child.
	Locked([&] { window->AddChild(tall); });
	std::unique_ptr<BPrintJob> job = Job("Tall.pdf");
	job->BeginJob();
	job->DrawView(tall, tall->Bounds(), BPoint(0, 0));
	job->SpoolPage();
	// Only the lower part: the top line is left out.
	job->DrawView(tall, BRect(0, 500, 399, 699), BPoint(0, 0));
	job->SpoolPage();
	job->CommitJob();
	ASSERT_EQ(CountPages(ReadFile(fDir + "/Tall.pdf")), 2);
	ASSERT_TRUE(HavePdfToText()) << "pdftotext (poppler-utils) is needed to read the pages";
	std::string text = PdfText(fDir + "/Tall.pdf");
	// pdftotext ends each page with a form feed, so the first one separates the two pages.
	size_t pageBreak = text.find('\f');
	ASSERT_NE(pageBreak, std::string::npos);
	std::string first = text.substr(0, pageBreak), second = text.substr(pageBreak);
	EXPECT_NE(first.find("top line"), std::string::npos) << first;
	EXPECT_NE(first.find("far below the window"), std::string::npos) << first;
	EXPECT_EQ(second.find("top line"), std::string::npos) << second;
	EXPECT_NE(second.find("far below the window"), std::string::npos) << second;
}

TEST_F(PrintJobTest, NeverReplacesAFileButTakesTheNextFreeName)
{
	{
		// The temporary stream closes at the end of the statement, so the file is complete before
		// a job looks for a free name.
		std::ofstream("" + fDir + "/Report.pdf") << "keep me";
	}
	for (int i = 0; i < 2; i++) {
		std::unique_ptr<BPrintJob> job = Job("Report.pdf");
		PrintPages(job.get(), 1);
	}
	EXPECT_EQ(ReadFile(fDir + "/Report.pdf"), "keep me");
	// The first job takes 2 and the second 3. A blank sorts before a dot, which puts the plain
	// name last.
	EXPECT_EQ(Files(), (std::vector<std::string>{"Report 2.pdf", "Report 3.pdf", "Report.pdf"}));
	EXPECT_EQ(CountPages(ReadFile(fDir + "/Report 3.pdf")), 1);
}

TEST_F(PrintJobTest, CancelledAndEmptyJobsLeaveNoFile)
{
	{
		std::unique_ptr<BPrintJob> job = Job("Cancelled.pdf");
		job->BeginJob();
		job->DrawView(view, view->Bounds(), BPoint(0, 0));
		job->SpoolPage();
		job->CancelJob();
		EXPECT_FALSE(job->CanContinue());
		job->DrawView(view, view->Bounds(), BPoint(0, 0)); // ignored
		// A commit after the cancel must not bring the file back, even though a page had been
		// spooled.
		job->CommitJob();
	}
	{
		// This job is destroyed with an open page and no commit, which must discard it.
		std::unique_ptr<BPrintJob> job = Job("Dropped.pdf");
		job->BeginJob();
		job->DrawView(view, view->Bounds(), BPoint(0, 0));
	}
	{
		std::unique_ptr<BPrintJob> job = Job("Empty.pdf");
		job->BeginJob();
		job->CommitJob();
	}
	{
		// Nothing begun: nothing drawn, nothing written.
		std::unique_ptr<BPrintJob> job = Job("Never.pdf");
		EXPECT_FALSE(job->CanContinue());
		job->DrawView(view, view->Bounds(), BPoint(0, 0));
		job->CommitJob();
	}
	EXPECT_TRUE(Files().empty());
}

TEST_F(PrintJobTest, SettingsHaveSaneDefaultsAndComeBack)
{
	BPrintJob job("Settings");
	EXPECT_EQ(job.Settings(), nullptr);
	EXPECT_EQ(job.ConfigJob(), B_OK);
	BRect paper = job.PaperRect();
	BRect printable = job.PrintableRect();
	// At 72 units an inch, A4 is about 595 by 842 and letter 612 by 792, so both pass these
	// limits.
	EXPECT_GT(paper.Width(), 400);
	EXPECT_GT(paper.Height(), 500);
	EXPECT_TRUE(paper.Contains(printable));
	EXPECT_LT(printable.Width(), paper.Width());
	int32 x = 0, y = 0;
	job.GetResolution(&x, &y);
	EXPECT_EQ(x, 72);
	EXPECT_EQ(y, 72);
	EXPECT_EQ(job.FirstPage(), 1);
	EXPECT_GE(job.LastPage(), job.FirstPage());
	EXPECT_EQ(job.PrinterType(), BPrintJob::B_COLOR_PRINTER);

	std::unique_ptr<BMessage> settings(job.Settings());
	ASSERT_NE(settings, nullptr);
	EXPECT_TRUE(job.IsSettingsMessageValid(settings.get()));
	BMessage empty;
	EXPECT_FALSE(job.IsSettingsMessageValid(&empty));

	// A postcard of a page, which the PDF then has.
	BMessage* postcard = new BMessage(*settings);
	// Replacing works because the copied settings already have these fields; on a missing name it
	// would fail and change nothing.
	postcard->ReplaceRect("paper_rect", BRect(0, 0, 300, 200));
	postcard->ReplaceRect("printable_rect", BRect(10, 10, 290, 190));
	postcard->AddString("pdf_path", (fDir + "/card.pdf").c_str());
	BPrintJob card("Card");
	// The job takes the message over, which is why it was made with new and is not deleted here.
	card.SetSettings(postcard);
	EXPECT_EQ(card.PaperRect(), BRect(0, 0, 300, 200));
	EXPECT_EQ(card.PrintableRect(), BRect(10, 10, 290, 190));
	card.BeginJob();
	card.DrawView(view, view->Bounds(), BPoint(0, 0));
	// No SpoolPage() came before, so the commit also has to finish the page still open.
	card.CommitJob();
	std::string pdf = ReadFile(fDir + "/card.pdf");
	EXPECT_NE(pdf.find("/MediaBox [ 0 0 300 200 ]"), std::string::npos);
}

TEST_F(PrintJobTest, GoesToDocumentsUnderTheJobName)
{
	const char* oldHome = getenv("HOME");
	// Copied because setenv() may invalidate the string that getenv() returned; after that,
	// oldHome serves just for the null check.
	std::string savedHome = oldHome != nullptr ? oldHome : "";
	setenv("HOME", fDir.c_str(), 1);
	// A slash would split the file name into folders, so it becomes a dash: "Q3-Q4 figures.pdf".
	// The job gets no settings, so the path comes from HOME and the job name.
	BPrintJob job("Q3/Q4 figures");
	job.BeginJob();
	job.DrawView(view, view->Bounds(), BPoint(0, 0));
	job.CommitJob();
	if (oldHome != nullptr)
		setenv("HOME", savedHome.c_str(), 1);
	else
		unsetenv("HOME");
	// The test's folder starts empty, so the job has to create Documents itself.
	std::string pdf = ReadFile(fDir + "/Documents/Q3-Q4 figures.pdf");
	EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
	EXPECT_EQ(CountPages(pdf), 1);
}

} // namespace
