// A second X client for end-to-end tests, doing what another program would:
// reading and serving the clipboard, dragging files, closing windows.
#ifndef VORN_TESTS_E2E_OTHER_CLIENT_H
#define VORN_TESTS_E2E_OTHER_CLIENT_H

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace e2e {

// One object is one X connection with its own event queue. ServeClipboard() gives that queue to a
// thread until destruction, so use a second object to read the clipboard or drop files meanwhile.
class OtherClient {
public:
	OtherClient() : fDisplay(XOpenDisplay(nullptr)) {}
	~OtherClient()
	{
		// The thread uses the window and the connection, so it has to end before either goes.
		fStop = true;
		if (fServer.joinable())
			fServer.join();
		if (fWindow != 0)
			XDestroyWindow(fDisplay, fWindow);
		if (fDisplay != nullptr)
			XCloseDisplay(fDisplay);
	}

	::Display* XDisplay() const { return fDisplay; }

	Window MakeWindow()
	{
		// The window is never mapped; it only gives selections an owner or a place to arrive.
		// Property changes are selected because INCR chunks are announced that way. fWindow keeps
		// just the latest window, and earlier ones go when the connection closes.
		fWindow = XCreateSimpleWindow(fDisplay, DefaultRootWindow(fDisplay), 0, 0, 1, 1, 0, 0, 0);
		XSelectInput(fDisplay, fWindow, PropertyChangeMask);
		return fWindow;
	}

	// Reads the CLIPBOARD as UTF8_STRING, in INCR chunks when the owner
	// sends it so.
	bool ReadClipboard(std::string* text)
	{
		Window window = MakeWindow();
		Atom clipboard = XInternAtom(fDisplay, "CLIPBOARD", False);
		Atom utf8 = XInternAtom(fDisplay, "UTF8_STRING", False);
		Atom incr = XInternAtom(fDisplay, "INCR", False);
		Atom property = XInternAtom(fDisplay, "E2E_PASTE", False);
		// The owner stores its answer in the property on our window and reports it with
		// SelectionNotify.
		XConvertSelection(fDisplay, clipboard, utf8, property, window, CurrentTime);
		XFlush(fDisplay);
		text->clear();
		bool incremental = false;
		// Sleeps 5 ms whenever no event is waiting, so a silent owner is given up after about 10
		// seconds.
		for (int i = 0; i < 2000; i++) {
			XEvent event;
			Atom type;
			std::string chunk;
			if (!incremental && XCheckTypedWindowEvent(fDisplay, window, SelectionNotify, &event)) {
				// None means that the owner refused or that nobody owns the clipboard.
				if (event.xselection.property == None)
					return false;
				Take(window, property, &type, &chunk);
				// Deleting the INCR property asks for the first chunk.
				incremental = type == incr;
				if (!incremental) {
					*text = chunk;
					return type == utf8;
				}
				continue;
			}
			if (incremental && XCheckTypedWindowEvent(fDisplay, window, PropertyNotify, &event)) {
				// Take() deletes the property, which raises a notice too; only new values carry
				// data.
				if (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue)
					continue;
				Take(window, property, &type, &chunk);
				// A notice of a value already taken finds nothing.
				if (type == None)
					continue;
				// An empty chunk of a real type ends an INCR transfer.
				if (chunk.empty())
					return type == utf8;
				*text += chunk;
				continue;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		return false;
	}

	// Reads a property of 8-bit items whole and deletes it.
	void Take(Window window, Atom property, Atom* type, std::string* data)
	{
		data->clear();
		long offset = 0;
		while (true) {
			int format;
			unsigned long count, remaining;
			unsigned char* bytes = nullptr;
			// The length counts 32-bit units, so one round reads up to 4 MiB. The server deletes
			// the property only when nothing remains, so a long value survives until its last
			// round.
			if (XGetWindowProperty(fDisplay, window, property, offset, 1 << 20, True,
			                       AnyPropertyType, type, &format, &count, &remaining,
			                       &bytes) != Success)
				return;
			// Xlib hands over 32-bit items as longs, which take 8 bytes each on 64-bit systems.
			size_t item = format == 32 ? sizeof(long) : (size_t)format / 8;
			data->append((const char*)bytes, count * item);
			// The offset also counts 32-bit units: 4194304 items of 8 bits move it by 1048576.
			offset += (long)(count * (format / 8) / 4);
			XFree(bytes);
			if (remaining == 0)
				return;
		}
	}

	// Takes the CLIPBOARD and serves the text until destroyed; texts longer
	// than chunkSize go in INCR chunks of that size, as big pastes from other
	// programs do.
	void ServeClipboard(const std::string& text, size_t chunkSize = 1 << 20)
	{
		Window window = MakeWindow();
		Atom clipboard = XInternAtom(fDisplay, "CLIPBOARD", False);
		XSetSelectionOwner(fDisplay, clipboard, window, CurrentTime);
		XFlush(fDisplay);
		// The text is captured by copy because the thread outlives this call. Call this once per
		// object: assigning over a running thread ends the process.
		fServer = std::thread([this, text, chunkSize] {
			Atom utf8 = XInternAtom(fDisplay, "UTF8_STRING", False);
			Atom targets = XInternAtom(fDisplay, "TARGETS", False);
			Atom incr = XInternAtom(fDisplay, "INCR", False);
			// An incremental transfer under way: where, and how far.
			Window requestor = 0;
			Atom property = None;
			size_t sent = 0;
			// True while no transfer is under way. There is one set of these variables, so one
			// INCR transfer is tracked at a time.
			bool finished = true;
			while (!fStop) {
				XEvent event;
				if (!finished && XCheckTypedEvent(fDisplay, PropertyNotify, &event)) {
					XPropertyEvent& change = event.xproperty;
					// The reader deletes the property to ask for the next chunk.
					if (change.window == requestor && change.atom == property &&
					    change.state == PropertyDelete) {
						// With the default chunk size, 2500000 bytes go as 1048576, 1048576,
						// 402848 and then 0; the empty write tells the reader that the text is
						// complete.
						size_t count = std::min(chunkSize, text.size() - sent);
						XChangeProperty(fDisplay, requestor, property, utf8, 8, PropModeReplace,
						                (const unsigned char*)text.data() + sent, (int)count);
						sent += count;
						finished = count == 0;
						XFlush(fDisplay);
					}
					continue;
				}
				if (!XCheckTypedEvent(fDisplay, SelectionRequest, &event)) {
					std::this_thread::sleep_for(std::chrono::milliseconds(2));
					continue;
				}
				XSelectionRequestEvent& request = event.xselectionrequest;
				XEvent reply = {};
				reply.xselection.type = SelectionNotify;
				reply.xselection.requestor = request.requestor;
				reply.xselection.selection = request.selection;
				reply.xselection.target = request.target;
				reply.xselection.time = request.time;
				// None refuses the request, and stays so for targets not handled below.
				reply.xselection.property = None;
				if (request.target == utf8 && text.size() > chunkSize) {
					requestor = request.requestor;
					property = request.property;
					sent = 0;
					finished = false;
					// Selected before the reply goes out, so that the reader's first delete is not
					// missed.
					XSelectInput(fDisplay, requestor, PropertyChangeMask);
					// Format 32 data must be passed as longs; the value announces the total size.
					long size = (long)text.size();
					XChangeProperty(fDisplay, requestor, property, incr, 32, PropModeReplace,
					                (const unsigned char*)&size, 1);
					reply.xselection.property = request.property;
				} else if (request.target == utf8) {
					XChangeProperty(fDisplay, request.requestor, request.property, utf8, 8,
					                PropModeReplace, (const unsigned char*)text.data(),
					                (int)text.size());
					reply.xselection.property = request.property;
				} else if (request.target == targets) {
					Atom list[] = {targets, utf8};
					XChangeProperty(fDisplay, request.requestor, request.property, XA_ATOM, 32,
					                PropModeReplace, (const unsigned char*)list, 2);
					reply.xselection.property = request.property;
				}
				// Sent after the property is written, since the reader fetches it on this notice.
				XSendEvent(fDisplay, request.requestor, False, NoEventMask, &reply);
				XFlush(fDisplay);
			}
		});
	}

	// The top-level window with this title, or 0.
	Window FindWindow(const char* title)
	{
		Window found = 0;
		Window root, parent, *children = nullptr;
		unsigned int count = 0;
		// Looks at direct children of the root only. They come from bottom to top, so of several
		// windows with the same title the topmost wins.
		XQueryTree(fDisplay, DefaultRootWindow(fDisplay), &root, &parent, &children, &count);
		for (unsigned int i = 0; i < count; i++) {
			char* name = nullptr;
			if (XFetchName(fDisplay, children[i], &name) && name != nullptr) {
				if (strcmp(name, title) == 0)
					found = children[i];
				XFree(name);
			}
		}
		if (children != nullptr)
			XFree(children);
		return found;
	}

	// What a window manager sends when the close box is clicked.
	void Close(Window target)
	{
		// This only asks: the program decides what to do, and the call does not wait for it.
		XEvent event = {};
		event.xclient.type = ClientMessage;
		event.xclient.window = target;
		event.xclient.message_type = XInternAtom(fDisplay, "WM_PROTOCOLS", False);
		event.xclient.format = 32;
		event.xclient.data.l[0] = (long)XInternAtom(fDisplay, "WM_DELETE_WINDOW", False);
		event.xclient.data.l[1] = CurrentTime;
		XSendEvent(fDisplay, target, False, NoEventMask, &event);
		XFlush(fDisplay);
	}

	// Drags a text/uri-list onto the target as a file manager does (XDND 5)
	// and drops it at (x, y) on the screen; answers whether the target
	// accepted and finished the drop.
	bool DropUris(Window target, const std::string& uris, int x, int y)
	{
		Window source = MakeWindow();
		Atom selection = XInternAtom(fDisplay, "XdndSelection", False);
		Atom uriList = XInternAtom(fDisplay, "text/uri-list", False);
		Atom copy = XInternAtom(fDisplay, "XdndActionCopy", False);
		// The target fetches the list through this selection, so it is owned before the drag is
		// announced.
		XSetSelectionOwner(fDisplay, selection, source, CurrentTime);
		auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
			XEvent event = {};
			event.xclient.type = ClientMessage;
			event.xclient.window = target;
			event.xclient.message_type = XInternAtom(fDisplay, type, False);
			event.xclient.format = 32;
			// Names the source in each message, so the target knows where to answer.
			event.xclient.data.l[0] = (long)source;
			event.xclient.data.l[1] = l1;
			event.xclient.data.l[2] = l2;
			event.xclient.data.l[3] = l3;
			event.xclient.data.l[4] = l4;
			XSendEvent(fDisplay, target, False, NoEventMask, &event);
			XFlush(fDisplay);
		};
		// The top byte holds protocol version 5; the clear lowest bit says that the types offered
		// are all in this message.
		send("XdndEnter", 5L << 24, (long)uriList, 0, 0);
		// The position packs x above y: (100, 50) becomes 6553650.
		send("XdndPosition", 0, ((long)x << 16) | y, CurrentTime, (long)copy);
		bool accepted = false, finished = false, dropped = false;
		// Gives up after about 5 seconds without events.
		for (int i = 0; i < 500 && !finished; i++) {
			XEvent event;
			if (XCheckTypedEvent(fDisplay, ClientMessage, &event)) {
				char* name = XGetAtomName(fDisplay, event.xclient.message_type);
				std::string type = name != nullptr ? name : "";
				if (name != nullptr)
					XFree(name);
				// The first status decides: a refusal ends the drag, an acceptance sends the drop
				// once, and later statuses are ignored.
				if (type == "XdndStatus" && !dropped) {
					accepted = (event.xclient.data.l[1] & 1) != 0;
					if (!accepted)
						return false;
					send("XdndDrop", 0, CurrentTime, 0, 0);
					dropped = true;
				} else if (type == "XdndFinished") {
					finished = (event.xclient.data.l[1] & 1) != 0;
					if (!finished)
						return false;
				}
				continue;
			}
			// The target may ask for the list before or after the drop, so requests are served in
			// the same loop.
			if (XCheckTypedEvent(fDisplay, SelectionRequest, &event)) {
				XSelectionRequestEvent& request = event.xselectionrequest;
				XEvent reply = {};
				reply.xselection.type = SelectionNotify;
				reply.xselection.requestor = request.requestor;
				reply.xselection.selection = request.selection;
				reply.xselection.target = request.target;
				reply.xselection.time = request.time;
				reply.xselection.property = None;
				if (request.target == uriList) {
					XChangeProperty(fDisplay, request.requestor, request.property, uriList, 8,
					                PropModeReplace, (const unsigned char*)uris.data(),
					                (int)uris.size());
					reply.xselection.property = request.property;
				}
				XSendEvent(fDisplay, request.requestor, False, NoEventMask, &reply);
				XFlush(fDisplay);
				continue;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return accepted && finished;
	}

private:
	::Display* fDisplay;
	Window fWindow = 0;
	std::thread fServer;
	// Atomic because the destructor sets it while the server thread reads it.
	std::atomic<bool> fStop{false};
};

} // namespace e2e

#endif
