// A small text editor: a menu bar, a text view in a scroll view, and the
// save and open panels.

#include "TextEditor.h"

#include <Alert.h>
#include <Catalog.h>
#include <File.h>
#include <FilePanel.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Path.h>
#include <ScrollView.h>
#include <TextView.h>

#include <stdio.h>
#include <string.h>

#undef B_TRANSLATION_CONTEXT
// B_TRANSLATE looks strings up under this context, so it has to be defined before their first use.
#define B_TRANSLATION_CONTEXT "EditorWindow"


EditorWindow::EditorWindow(BRect frame, const char *title)
	: BWindow(frame, title, B_DOCUMENT_WINDOW, 0)
{
	BMenuBar *menuBar = new BMenuBar(BRect(0, 0, 0, 0), "menubar");
	BMenu *menu = new BMenu(B_TRANSLATE("File"));
	menu->AddItem(new BMenuItem(B_TRANSLATE("New"), new BMessage(MENU_NEW), 'N'));
	menu->AddItem(new BMenuItem(B_TRANSLATE("Open" B_UTF8_ELLIPSIS), new BMessage(MENU_OPEN), 'O'));
	menu->AddItem(new BMenuItem(B_TRANSLATE("Save As" B_UTF8_ELLIPSIS), new BMessage(MENU_SAVE_AS), 'S'));
	menu->AddSeparatorItem();
	menu->AddItem(new BMenuItem(B_TRANSLATE("Quit"), new BMessage(B_QUIT_REQUESTED), 'Q'));
	menuBar->AddItem(menu);

	// From here on menu is the Edit menu, which SetTargetForItems below relies on. The File items
	// keep the window as their target.
	menu = new BMenu(B_TRANSLATE("Edit"));
	menu->AddItem(new BMenuItem(B_TRANSLATE("Cut"), new BMessage(B_CUT), 'X'));
	menu->AddItem(new BMenuItem(B_TRANSLATE("Copy"), new BMessage(B_COPY), 'C'));
	menu->AddItem(new BMenuItem(B_TRANSLATE("Paste"), new BMessage(B_PASTE), 'V'));
	menu->AddSeparatorItem();
	menu->AddItem(new BMenuItem(B_TRANSLATE("Select All"), new BMessage(B_SELECT_ALL), 'A'));
	menuBar->AddItem(menu);
	AddChild(menuBar);

	BRect rect = Bounds();
	// The bar is made with an empty frame and gets its size when it is added to the window, so its
	// height is read only after AddChild.
	rect.top = menuBar->Bounds().bottom + 1;
	// BScrollView puts its bars outside the text view, so room for them is left here.
	rect.right -= B_V_SCROLL_BAR_WIDTH;
	rect.bottom -= B_H_SCROLL_BAR_HEIGHT;
	BRect textRect = rect;
	// The text rectangle is in the text view's own coordinates: moved to the origin, then inset
	// for a margin of 3.
	textRect.OffsetTo(B_ORIGIN);
	textRect.InsetBy(3, 3);
	fTextView = new BTextView(rect, "text", textRect, B_FOLLOW_ALL_SIDES,
		B_WILL_DRAW | B_PULSE_NEEDED);
	BScrollView *scrollView = new BScrollView("scroll", fTextView, B_FOLLOW_ALL_SIDES, 0,
		true, true, B_NO_BORDER);
	AddChild(scrollView);
	fTextView->SetText("Welcome to the editor.\nType here, then save with Alt+S.");
	fTextView->MakeFocus(true);

	// Items of the Edit menu act on the text view.
	menu->SetTargetForItems(fTextView);

	// The save panel answers this window with B_SAVE_REQUESTED. The open panel answers the
	// application, whose RefsReceived gives each chosen file a window of its own.
	fSavePanel = new BFilePanel(B_SAVE_PANEL, new BMessenger(this));
	fOpenPanel = new BFilePanel(B_OPEN_PANEL, new BMessenger(be_app));
}


EditorWindow::~EditorWindow()
{
	delete fSavePanel;
	delete fOpenPanel;
}


void
EditorWindow::FrameResized(float width, float height)
{
	// Lines wrap at the text rectangle, so it is set again to fit the new size.
	BRect textRect = fTextView->Bounds();
	textRect.InsetBy(3, 3);
	fTextView->SetTextRect(textRect);
	BWindow::FrameResized(width, height);
}


void
EditorWindow::MessageReceived(BMessage *message)
{
	switch (message->what) {
		case MENU_NEW:
		{
			BRect frame = Frame();
			frame.OffsetBy(20, 20);
			(new EditorWindow(frame, "Untitled"))->Show();
			break;
		}
		case MENU_OPEN:
			fOpenPanel->Show();
			break;
		case MENU_SAVE_AS:
			fSavePanel->Show();
			break;
		case B_SAVE_REQUESTED:
			Save(message);
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}


status_t
EditorWindow::Load(entry_ref *ref)
{
	BFile file(ref, B_READ_ONLY);
	status_t err = file.InitCheck();
	if (err != B_OK)
		return err;
	off_t size;
	file.GetSize(&size);
	char *buffer = new char[size];
	ssize_t bytes = file.Read(buffer, size);
	// The length is passed along, so the buffer needs no terminating zero.
	if (bytes >= 0)
		fTextView->SetText(buffer, bytes);
	delete [] buffer;
	SetTitle(ref->name);
	return B_OK;
}


status_t
EditorWindow::Save(BMessage *message)
{
	entry_ref dir;
	const char *name;
	// The panel's message gives the folder and the file name apart; if either is absent nothing is
	// written.
	status_t err = message->FindRef("directory", &dir);
	if (err == B_OK)
		err = message->FindString("name", &name);
	if (err != B_OK)
		return err;

	BPath path(&dir);
	path.Append(name);
	// B_ERASE_FILE empties an existing file first, so a shorter text leaves none of the old one
	// behind it.
	BFile file(path.Path(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
	err = file.InitCheck();
	if (err != B_OK) {
		char text[256];
		sprintf(text, B_TRANSLATE("Could not save %s: %s"), name, strerror(err));
		(new BAlert("Save", text, B_TRANSLATE("OK")))->Go();
		return err;
	}
	file.Write(fTextView->Text(), fTextView->TextLength());
	SetTitle(name);
	return B_OK;
}


bool
EditorWindow::QuitRequested()
{
	// Closing one editor window ends the whole program, with its other windows.
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}


EditorApp::EditorApp()
	: BApplication("application/x-vnd.Sample-TextEditor"),
	  fWindowCount(0)
{
}


void
EditorApp::ReadyToRun()
{
	// Files given at launch reach RefsReceived before this, so the blank window opens only when
	// none came.
	if (fWindowCount == 0) {
		(new EditorWindow(BRect(100, 100, 499, 399), "Untitled"))->Show();
		fWindowCount++;
	}
}


void
EditorApp::RefsReceived(BMessage *message)
{
	entry_ref ref;
	for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
		EditorWindow *window = new EditorWindow(BRect(120, 120, 519, 419), ref.name);
		// Loaded before Show, so the window appears with its text in place.
		window->Load(&ref);
		window->Show();
		fWindowCount++;
	}
}


int
main()
{
	EditorApp app;
	app.Run();
	return 0;
}
