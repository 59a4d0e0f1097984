// HexView: the first bytes of a file (its own executable unless one is
// given) in hexadecimal, with the ELF header's fields read in the file's
// byte order.

#include <Application.h>
#include <ByteOrder.h>
#include <Roster.h>
#include <View.h>
#include <Window.h>

#include <ctype.h>
#include <stdio.h>
#include <string.h>

// Reads up to 192 bytes of a file once at start and draws them in rows of 16, as hex and as
// characters. HexApp picks the file in ReadyToRun(), after any arguments have arrived, and HexView
// keeps its own copy of the bytes for every redraw. Above the rows it shows values converted from
// the file's byte order to the host's.
#define BYTES 192

class HexView : public BView {
public:
	HexView(BRect frame, const uint8 *data, ssize_t size)
		: BView(frame, "hex", B_FOLLOW_ALL, B_WILL_DRAW), fSize(size)
	{
		SetViewColor(255, 255, 240);
		// The size must lie between 0 and BYTES, which the caller sees to. The copy is needed
		// because the caller's buffer is a local that is gone at the next redraw.
		memcpy(fData, data, size);
	}

	void AttachedToWindow()
	{
		SetFont(be_fixed_font);
		SetFontSize(11);
	}

	void Draw(BRect)
	{
		font_height height;
		GetFontHeight(&height);
		float line = height.ascent + height.descent + height.leading + 1;
		float y = 5 + height.ascent;

		char text[128];
		uint32 magic;
		memcpy(&magic, fData, sizeof(magic));
		// Read as big-endian, the bytes 7f 45 4c 46 show as 0x7f454c46 on either kind of host.
		sprintf(text, "magic 0x%08lx (big-endian read), host is %s", B_BENDIAN_TO_HOST_INT32(magic),
			B_HOST_IS_LENDIAN ? "little-endian" : "big-endian");
		SetHighColor(0, 0, 160);
		DrawString(text, BPoint(5, y));
		y += line;

		if (fSize > 20) {
			uint16 machine;
			memcpy(&machine, fData + 18, sizeof(machine));
			// Byte 5 of an ELF header gives the byte order, 1 being little-endian, and the machine
			// is at bytes 18 and 19. There 3e 00 reads as 62, shown swapped as 0x3e00.
			bool little = fData[5] == 1;
			machine = little ? B_LENDIAN_TO_HOST_INT16(machine) : B_BENDIAN_TO_HOST_INT16(machine);
			sprintf(text, "machine %u, swapped 0x%04x", machine, B_SWAP_INT16(machine));
			DrawString(text, BPoint(5, y));
			y += line;
		}

		SetHighColor(0, 0, 0);
		// A full row needs 6 + 48 + 1 + 16 characters and the final zero, 72 in all, which fits in
		// text.
		for (int32 offset = 0; offset < fSize; offset += 16) {
			char *out = text + sprintf(text, "%04lx  ", offset);
			for (int32 i = 0; i < 16 && offset + i < fSize; i++)
				out += sprintf(out, "%02x ", fData[offset + i]);
			*out++ = ' ';
			for (int32 i = 0; i < 16 && offset + i < fSize; i++)
				*out++ = isprint(fData[offset + i]) ? fData[offset + i] : '.';
			*out = '\0';
			DrawString(text, BPoint(5, y));
			y += line;
		}
	}

private:
	uint8 fData[BYTES];
	ssize_t fSize;
};

class HexApp : public BApplication {
public:
	HexApp() : BApplication("application/x-vnd.Sample-HexView"), fGiven(NULL) {}

	void ArgvReceived(int32 argc, char **argv)
	{
		if (argc > 1)
			fGiven = argv[1];
	}

	void ReadyToRun()
	{
		BFile file;
		if (fGiven != NULL)
			file.SetTo(fGiven, B_READ_ONLY);
		else {
			app_info info;
			GetAppInfo(&info);
			file.SetTo(&info.ref, B_READ_ONLY);
		}
		uint8 data[BYTES];
		ssize_t size = file.Read(data, sizeof(data));
		// A failed open or read gives a negative size, which memcpy() would take as a huge one; 0
		// draws no rows.
		if (size < 0)
			size = 0;

		// The flag makes closing the window quit the application, so a plain BWindow will do here.
		BWindow *window = new BWindow(BRect(60, 60, 579, 279), "Hex View", B_TITLED_WINDOW,
			B_QUIT_ON_WINDOW_CLOSE);
		window->AddChild(new HexView(window->Bounds(), data, size));
		window->Show();
	}

private:
	const char *fGiven;
};

int
main()
{
	HexApp app;
	app.Run();
	return 0;
}
