// Printing as PDF files through cairo: each page is a page of a cairo PDF
// surface, and views draw into it through the usual drawing calls.
#include <PrintJob.h>

#include <FindDirectory.h>
#include <Looper.h>
#include <Message.h>
#include <Path.h>
#include <View.h>

#include "platform/interface/PrintTarget.h"
#include "platform/interface/ViewData.h"

#include <cairo-pdf.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <memory>
#include <string>

namespace kit {

namespace {

// One per thread, so printing on one thread does not redirect what other threads draw.
thread_local PrintTarget* sCurrentTarget = nullptr;

const uint32 kSettingsWhat = 'pjob';
const float kMargin = 36; // half an inch
const int32 kResolution = 72;

struct Paper {
	const char* name;
	float width, height; // points
};

// Sizes are at 72 points to the inch, so A4's 210 mm is 595. Names are in lower case because
// DefaultPaper lowers what it reads, and the first entry is the fallback.
const Paper kPapers[] = {{"a4", 595, 842},       {"letter", 612, 792}, {"legal", 612, 1008},
                         {"a3", 842, 1191},      {"a5", 420, 595},     {"b5", 499, 709},
                         {"executive", 522, 756}};

// The system's paper (/etc/papersize, as libpaper keeps it), else A4.
Paper DefaultPaper()
{
	std::ifstream file("/etc/papersize");
	std::string line;
	// Blank lines and # comments are skipped, and the first other line decides. "  Letter" gives
	// "letter"; an unknown name leaves the loop and falls back to A4.
	while (std::getline(file, line)) {
		size_t start = line.find_first_not_of(" \t");
		if (start == std::string::npos || line[start] == '#')
			continue;
		std::string name = line.substr(start, line.find_first_of(" \t\r", start) - start);
		for (char& c : name)
			c = (char)tolower((unsigned char)c);
		for (const Paper& paper : kPapers) {
			if (name == paper.name)
				return paper;
		}
		break;
	}
	return kPapers[0];
}

// A file name from a job name: no folder separators or control characters.
std::string FileStem(const char* jobName)
{
	std::string stem;
	// The cast keeps UTF-8 bytes above 127 from counting as negative and so as control characters.
	for (const char* c = jobName != nullptr ? jobName : ""; *c != '\0'; c++)
		stem += (*c == '/' || (unsigned char)*c < ' ') ? '-' : *c;
	// Leading dots and spaces go, so the file is neither hidden nor a step up the tree: "../a/b"
	// turns into "..-a-b" and then "-a-b".
	size_t start = stem.find_first_not_of(" .");
	stem = start == std::string::npos ? "" : stem.substr(start);
	return stem.empty() ? "Untitled" : stem;
}

// Prefers Documents in the home folder, creating it if needed, then the home folder itself, and
// /tmp when no home is known.
std::string DocumentsFolder()
{
	BPath home;
	const char* base = getenv("HOME");
	if (find_directory(B_USER_DIRECTORY, &home) == B_OK)
		base = home.Path();
	std::string folder = base != nullptr ? base : "/tmp";
	std::string documents = folder + "/Documents";
	if (mkdir(documents.c_str(), 0755) == 0 || errno == EEXIST) {
		// EEXIST also comes up for a plain file of that name, so the type is checked.
		struct stat info;
		if (stat(documents.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
			return documents;
	}
	return folder;
}

// Creates the file of that path, or of the next free name after it
// ("name 2.pdf" ...); the descriptor, or -1 with errno.
int CreateFree(const std::string& wanted, std::string* path)
{
	std::string stem = wanted, extension;
	size_t slash = wanted.rfind('/');
	size_t dot = wanted.rfind('.');
	// A dot in a folder name, or one that starts the file name, is no extension. "/d/Report.pdf"
	// splits into "/d/Report" and ".pdf", and the second try is "/d/Report 2.pdf".
	if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) {
		stem = wanted.substr(0, dot);
		extension = wanted.substr(dot);
	}
	for (int n = 1; n < 10000; n++) {
		*path = n == 1 ? wanted : stem + " " + std::to_string(n) + extension;
		// O_EXCL tests and creates in one step, so an existing file is not overwritten even if it
		// appears meanwhile. Errors other than EEXIST end the search.
		int fd = open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
		if (fd >= 0 || errno != EEXIST)
			return fd;
	}
	errno = EEXIST;
	return -1;
}

// Cairo calls this with the PDF's bytes. The closure points at the job's fd field, which must stay
// in place and open until the surface is finished.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length)
{
	int fd = *(int*)closure;
	while (length > 0) {
		ssize_t written = write(fd, data, length);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return CAIRO_STATUS_WRITE_ERROR;
		// write may take just a part, so the loop goes on with the rest.
		data += written;
		length -= (unsigned int)written;
	}
	return CAIRO_STATUS_SUCCESS;
}

// Draws a view and the shown children that meet the area (in the view's
// coordinates), as an update would.
void DrawTree(BView* view, BRect area)
{
	view->Draw(area);
	for (int32 i = 0; i < view->CountChildren(); i++) {
		BView* child = view->ChildAt(i);
		// A hidden child is left out along with its whole subtree.
		if (ViewData::Of(child)->hideLevel > 0)
			continue;
		BRect frame = child->Frame();
		BRect inside = area & frame;
		if (!inside.IsValid())
			continue;
		BRect bounds = child->Bounds();
		// Moves the area from the parent's coordinates to the child's, including its scrolling.
		// With the frame at 50 and bounds starting at 0, x = 60 becomes 10.
		inside.OffsetBy(bounds.left - frame.left, bounds.top - frame.top);
		DrawTree(child, inside);
	}
	view->DrawAfterChildren(area);
}

} // namespace

PrintTarget* PrintTargetFor(const BView* view)
{
	PrintTarget* target = sCurrentTarget;
	if (target == nullptr || view == nullptr)
		return nullptr;
	// Climbs through the parents, so descendants of the printed root find the target, while views
	// outside that tree get null and draw as usual.
	for (const BView* v = view; v != nullptr; v = ViewData::Of(v)->parent) {
		if (v == target->root)
			return target;
	}
	return nullptr;
}

// The previous target is kept and put back by the destructor, so scopes can nest on a thread.
PrintScope::PrintScope(PrintTarget* target) : fPrevious(sCurrentTarget)
{
	sCurrentTarget = target;
}

PrintScope::~PrintScope()
{
	sCurrentTarget = fPrevious;
}

// The state of one job. A non-null cairo means that a job is open; path names the file that
// Discard would remove and is empty when there is none.
class PrintJobData {
public:
	~PrintJobData() { Close(); }

	// Ends the document; false when it could not be written whole.
	bool Close()
	{
		// The order matters: finishing the surface writes the end of the PDF through WriteToFile,
		// so fd must still be open, and the status is read after that. Handles are reset on the
		// way, so a second call does nothing.
		bool written = true;
		if (cairo != nullptr) {
			cairo_destroy(cairo);
			cairo = nullptr;
		}
		if (surface != nullptr) {
			cairo_surface_finish(surface);
			written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
			cairo_surface_destroy(surface);
			surface = nullptr;
		}
		if (fd >= 0) {
			// close stands first in the condition so that it runs even after a failed write.
			written = close(fd) == 0 && written;
			fd = -1;
		}
		return written;
	}

	void Discard()
	{
		Close();
		if (!path.empty())
			unlink(path.c_str());
		// Clearing the path keeps a second Discard from removing a newer file of the same name.
		path.clear();
	}

	// The settings, made with the defaults when there are none.
	BMessage* Settings()
	{
		if (!settings) {
			// The message must be in place before Rect is called, because Rect calls Settings
			// again. It then finds no rectangle in the new message and returns the default.
			settings.reset(new BMessage(kSettingsWhat));
			settings->AddRect("paper_rect", Rect("paper_rect"));
			settings->AddRect("printable_rect", Rect("printable_rect"));
			settings->AddInt32("xres", kResolution);
			settings->AddInt32("yres", kResolution);
			settings->AddInt32("first_page", 1);
			settings->AddInt32("last_page", INT32_MAX);
		}
		return settings.get();
	}

	// A rectangle of the settings; the default's when missing or empty.
	BRect Rect(const char* name)
	{
		BRect rect;
		if (Settings()->FindRect(name, &rect) == B_OK && rect.IsValid() && rect.Width() > 0 &&
		    rect.Height() > 0) {
			return rect;
		}
		// On letter paper the default printable area is the 612 by 792 sheet less 36 points per
		// side, which is (36, 36, 576, 756).
		Paper paper = DefaultPaper();
		rect.Set(0, 0, paper.width, paper.height);
		return strcmp(name, "paper_rect") == 0 ? rect : rect.InsetByCopy(kMargin, kMargin);
	}

	int32 Int(const char* name, int32 fallback)
	{
		int32 value;
		return Settings()->FindInt32(name, &value) == B_OK ? value : fallback;
	}

	std::string name;
	std::unique_ptr<BMessage> settings;
	std::string path;
	int fd = -1;
	cairo_surface_t* surface = nullptr;
	cairo_t* cairo = nullptr;
	int32 pages = 0;
	bool drawn = false; // on the page not spooled yet
};

} // namespace kit

BPrintJob::BPrintJob(const char* jobName) : fData(new kit::PrintJobData)
{
	fData->name = jobName != NULL ? jobName : "";
}

BPrintJob::~BPrintJob()
{
	// A job that was begun but not committed leaves no file behind.
	if (fData->cairo != nullptr)
		CancelJob();
	delete fData;
}

status_t BPrintJob::ConfigPage()
{
	// No dialog is shown; the call makes sure that settings exist, so that Settings returns a
	// message afterwards.
	fData->Settings();
	return B_OK;
}

status_t BPrintJob::ConfigJob()
{
	fData->Settings();
	return B_OK;
}

void BPrintJob::BeginJob()
{
	if (fData->cairo != nullptr)
		return;
	BRect paper = PaperRect();
	const char* wanted = NULL;
	std::string path;
	// A pdf_path in the settings overrides the name made from the job's name.
	if (fData->Settings()->FindString("pdf_path", &wanted) == B_OK && wanted[0] != '\0')
		path = wanted;
	else
		path = kit::DocumentsFolder() + "/" + kit::FileStem(fData->name.c_str()) + ".pdf";
	fData->fd = kit::CreateFree(path, &fData->path);
	if (fData->fd < 0) {
		fprintf(stderr, "Cannot print to \"%s\": %s\n", path.c_str(), strerror(errno));
		// CreateFree leaves the last name it tried in path. It is cleared because this job did not
		// create that file and Discard must not remove it.
		fData->path.clear();
		return;
	}
	fData->surface = cairo_pdf_surface_create_for_stream(kit::WriteToFile, &fData->fd,
	                                                     paper.Width(), paper.Height());
	cairo_pdf_surface_set_metadata(fData->surface, CAIRO_PDF_METADATA_TITLE,
	                               kit::FileStem(fData->name.c_str()).c_str());
	fData->cairo = cairo_create(fData->surface);
	// cairo_create passes on an error of its surface, so this one check covers both calls.
	if (cairo_status(fData->cairo) != CAIRO_STATUS_SUCCESS) {
		fprintf(stderr, "Cannot print to \"%s\": no PDF surface\n", fData->path.c_str());
		fData->Discard();
		return;
	}
	fData->pages = 0;
	fData->drawn = false;
}

void BPrintJob::CommitJob()
{
	if (fData->cairo == nullptr)
		return;
	// A page drawn but not spooled would be lost, so it is ended here.
	if (fData->drawn)
		SpoolPage();
	if (fData->pages == 0) {
		fprintf(stderr, "Nothing to print in \"%s\"\n", fData->name.c_str());
		CancelJob();
		return;
	}
	std::string path = fData->path;
	if (!fData->Close()) {
		fprintf(stderr, "Could not write \"%s\"\n", path.c_str());
		fData->Discard();
		return;
	}
	// The finished file no longer belongs to the job; with the path cleared, a later CancelJob
	// leaves it alone.
	fData->path.clear();
	printf("Printed \"%s\" to %s\n", fData->name.c_str(), path.c_str());
	fflush(stdout);
}

void BPrintJob::CancelJob()
{
	fData->Discard();
	fData->drawn = false;
	fData->pages = 0;
}

bool BPrintJob::CanContinue()
{
	return fData->cairo != nullptr;
}

void BPrintJob::DrawView(BView* view, BRect rect, BPoint where)
{
	if (view == NULL || fData->cairo == nullptr || !rect.IsValid())
		return;
	bool locked = view->Looper() != NULL && view->LockLooper();
	// The page's origin is the paper's left-top.
	BPoint printable = PrintableRect().LeftTop() - PaperRect().LeftTop();
	// The offset puts rect's left-top at where within the printable area. With a margin of 36,
	// where at (0,0) and rect starting at (0,100), it is (36,-64), so y = 100 in the view lands at
	// 36 on the page.
	kit::PrintTarget target = {fData->cairo, view, rect, printable + where - rect.LeftTop()};
	{
		// The target lives on this stack frame, so the scope ends right after the drawing.
		kit::PrintScope scope(&target);
		kit::DrawTree(view, rect);
	}
	if (locked)
		view->UnlockLooper();
	fData->drawn = true;
}

void BPrintJob::SpoolPage()
{
	if (fData->cairo == nullptr)
		return;
	// Counts as a page even if nothing was drawn on it.
	cairo_show_page(fData->cairo);
	fData->pages++;
	fData->drawn = false;
}

BMessage* BPrintJob::Settings()
{
	if (!fData->settings)
		return NULL;
	// The caller owns this copy; changes to it take effect through SetSettings.
	return new BMessage(*fData->settings);
}

void BPrintJob::SetSettings(BMessage* archive)
{
	// Takes ownership of the message, so the caller must not delete it. With NULL, the defaults
	// are made again at the next need.
	fData->settings.reset(archive);
}

bool BPrintJob::IsSettingsMessageValid(BMessage* archive) const
{
	// Just the two rectangles are required; the numbers have fallbacks where they are read.
	BRect paper, printable;
	return archive != NULL && archive->FindRect("paper_rect", &paper) == B_OK &&
	       archive->FindRect("printable_rect", &printable) == B_OK && paper.IsValid() &&
	       printable.IsValid();
}

BRect BPrintJob::PaperRect()
{
	return fData->Rect("paper_rect");
}

BRect BPrintJob::PrintableRect()
{
	return fData->Rect("printable_rect");
}

void BPrintJob::GetResolution(int32* xdpi, int32* ydpi)
{
	if (xdpi != NULL)
		*xdpi = fData->Int("xres", kit::kResolution);
	if (ydpi != NULL)
		*ydpi = fData->Int("yres", kit::kResolution);
}

int32 BPrintJob::FirstPage()
{
	return fData->Int("first_page", 1);
}

int32 BPrintJob::LastPage()
{
	return fData->Int("last_page", INT32_MAX);
}

int32 BPrintJob::PrinterType(void* type) const
{
	return B_COLOR_PRINTER;
}

bool BView::IsPrinting() const
{
	// True while DrawView runs on this thread and this view is in the printed tree.
	return kit::PrintTargetFor(this) != nullptr;
}
