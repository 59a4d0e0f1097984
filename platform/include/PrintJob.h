#ifndef _PRINT_JOB_H
#define _PRINT_JOB_H
#include <KitHeaderBegin.h>

#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

class BMessage;
class BView;

namespace kit {
class PrintJobData;
}

// Printing to a PDF file. There is no printer dialog: ConfigPage and
// ConfigJob take the defaults at once (the paper size of /etc/papersize,
// else A4; 72 dpi, so a view's units are points; half-inch margins; all
// pages) and answer B_OK.
//
// The file is the settings' "pdf_path" (a string) when set, else
// "<job name>.pdf" in ~/Documents (in the home folder when that cannot be
// made). An existing file is never replaced: "<name> 2.pdf", "<name> 3.pdf"
// ... is taken instead. CommitJob finishes the file and prints its path on
// standard output; CancelJob, and a job deleted before CommitJob, remove it.
//
// The settings message holds "paper_rect" and "printable_rect" (BRect, in
// points), "xres" and "yres" (int32), "first_page" and "last_page" (int32)
// and optionally "pdf_path".
class BPrintJob {
public:
	enum { B_BW_PRINTER = 0, B_COLOR_PRINTER };

	BPrintJob(const char* jobName);
	virtual ~BPrintJob();

	status_t ConfigPage();
	status_t ConfigJob();

	void BeginJob();
	void CommitJob();
	void CancelJob();
	bool CanContinue();

	// Draws rect (in the view's coordinates) of the view and its children
	// on the current page, with rect's left-top at where (in the printable
	// rectangle's coordinates). The view's Draw runs on the calling thread,
	// with its window locked.
	virtual void DrawView(BView* view, BRect rect, BPoint where);
	void SpoolPage();

	// A copy, which the caller deletes.
	BMessage* Settings();
	// Takes the message over.
	void SetSettings(BMessage* archive);
	bool IsSettingsMessageValid(BMessage* archive) const;

	BRect PaperRect();
	BRect PrintableRect();
	void GetResolution(int32* xdpi, int32* ydpi);
	int32 FirstPage();
	int32 LastPage();
	int32 PrinterType(void* type = NULL) const;

private:
	BPrintJob(const BPrintJob&);
	BPrintJob& operator=(const BPrintJob&);

	kit::PrintJobData* fData;
};

#include <KitHeaderEnd.h>
#endif
