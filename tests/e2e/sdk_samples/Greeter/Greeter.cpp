// Greeter: shows the signature and version its resource script gave it.
#include <be/app/Application.h>
#include <be/interface/Window.h>
#include <interface/Button.h>
#include <interface/StringView.h>
#include <interface/View.h>
#include <storage/Resources.h>
#include <support/String.h>

#include <stdio.h>

// Looks up two of the program's own resources by type and name and shows them in a window of fixed
// size. A failed lookup gives the text "(none)" instead of NULL, and callers don't free what they
// get. Both lookups happen while the window is constructed, before Run starts the application's
// message loop.
static const char* resource_text(type_code type, const char* name)
{
	size_t size = 0;
	const void* data = BApplication::AppResources()->LoadResource(type, name, &size);
	return data != NULL ? (const char*)data : "(none)";
}

class GreeterWindow : public BWindow {
public:
	GreeterWindow()
		:
		BWindow(BRect(80, 80, 379, 199), "Greeter", B_TITLED_WINDOW,
			B_NOT_RESIZABLE | B_QUIT_ON_WINDOW_CLOSE)
	{
		BView* back = new BView(Bounds(), "back", B_FOLLOW_ALL, B_WILL_DRAW);
		back->SetViewColor(216, 216, 216);
		AddChild(back);

		BString signature("Signature: ");
		signature << resource_text('MIMS', "BEOS:APP_SIG");
		back->AddChild(new BStringView(BRect(10, 10, 290, 30), "signature", signature.String()));

		// The short version text follows the five numbers of the version.
		const char* version = resource_text('APPV', "BEOS:APP_VERSION");
		BString text("Version: ");
		// Five 4-byte numbers take 20 bytes, so the text starts at offset 20. The fallback is
		// shown whole: "(none)" has only 7 bytes, and the offset would point past its end.
		text << (strcmp(version, "(none)") == 0 ? version : version + 20);
		back->AddChild(new BStringView(BRect(10, 35, 290, 55), "version", text.String()));

		// With no target set, the message goes to the button's own window, which closes and so
		// quits the application.
		BButton* close = new BButton(BRect(200, 80, 290, 105), "close", "Close",
			new BMessage(B_QUIT_REQUESTED));
		back->AddChild(close);
	}
};

class GreeterApp : public BApplication {
public:
	GreeterApp()
		:
		BApplication("application/x-vnd.Sample-Greeter")
	{
		(new GreeterWindow())->Show();
	}
};

int main()
{
	GreeterApp app;
	app.Run();
	return 0;
}
