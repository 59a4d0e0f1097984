// Tabs: a preferences-style window with a BTabView of three tabs.

#include <Application.h>
#include <Window.h>
#include <TabView.h>
#include <CheckBox.h>
#include <RadioButton.h>
#include <TextControl.h>
#include <StringView.h>
#include <Box.h>

class TabWindow : public BWindow {
public:
	TabWindow(BRect frame)
		: BWindow(frame, "Tabs", B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
	{
		BRect r = Bounds();
		BTabView *tabView = new BTabView(r, "tabs");
		tabView->SetViewColor(216, 216, 216, 0);

		// The pages lie inside the tab view, so r is taken in its coordinates and shortened by the
		// height of the tab row. All three pages share it.
		r = tabView->Bounds();
		r.InsetBy(5, 5);
		r.bottom -= tabView->TabHeight();

		BView *general = new BView(r, "General", B_FOLLOW_ALL, B_WILL_DRAW);
		general->SetViewColor(216, 216, 216);
		BTextControl *name = new BTextControl(BRect(10, 10, 260, 30), "name", "Name:",
			"Untitled", NULL);
		name->SetDivider(50);
		general->AddChild(name);
		BCheckBox *check = new BCheckBox(BRect(10, 40, 260, 60), "autosave",
			"Save automatically", NULL);
		check->SetValue(B_CONTROL_ON);
		general->AddChild(check);
		// A tab's label is the name of its view, so SetLabel has to follow AddTab, which gives the
		// tab that view.
		BTab *tab = new BTab();
		tabView->AddTab(general, tab);
		tab->SetLabel("General");

		BView *colors = new BView(r, "Colors", B_FOLLOW_ALL, B_WILL_DRAW);
		colors->SetViewColor(216, 216, 216);
		BBox *box = new BBox(BRect(10, 10, 260, 110), "scheme");
		box->SetLabel("Scheme");
		// Radio buttons exclude each other among the children of one parent, here the box. Neither
		// is on at first.
		box->AddChild(new BRadioButton(BRect(10, 20, 200, 40), "light", "Light", NULL));
		box->AddChild(new BRadioButton(BRect(10, 45, 200, 65), "dark", "Dark", NULL));
		colors->AddChild(box);
		// Without a BTab, AddTab makes one itself; its label is the view's name, Colors.
		tabView->AddTab(colors);

		BView *about = new BView(r, "About", B_FOLLOW_ALL, B_WILL_DRAW);
		about->SetViewColor(216, 216, 216);
		about->AddChild(new BStringView(BRect(10, 10, 260, 30), "about",
			"Tabs 1.0 by a sample writer"));
		tabView->AddTab(about);

		AddChild(tabView);
		tabView->Select(0);
	}

	bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

class TabApp : public BApplication {
public:
	TabApp() : BApplication("application/x-vnd.Sample-Tabs") {}
	void ReadyToRun() { (new TabWindow(BRect(100, 100, 389, 299)))->Show(); }
};

int
main()
{
	// The BApplication constructor sets be_app, so the pointer needs no other home; be_app->Run
	// returns once the application quits.
	new TabApp();
	be_app->Run();
	delete be_app;
	return 0;
}
