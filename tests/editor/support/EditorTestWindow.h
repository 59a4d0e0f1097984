// A stand-in for the editor window: it builds the editor view with its scroll
// bars, render port and render thread, a status bar and a hint list, shows
// one document, and reports the cursor to the status bar.
#ifndef VORN_TESTS_EDITOR_EDITOR_TEST_WINDOW_H
#define VORN_TESTS_EDITOR_EDITOR_TEST_WINDOW_H

#include "RecordingWindow.h"
#include "core/Buff.h"
#include "editor/BMapView.h"
#include "editor/BSBar.h"
#include "editor/EditorCodes.h"
#include "editor/StatusView.h"

#include <AppDefs.h>
#include <ListView.h>
#include <Message.h>
#include <OS.h>

#include <stdint.h>

class EditorTestWindow : public RecordingWindow {
public:
	// The editor view covers (0, 0) to (585, 480) of the window.
	EditorTestWindow(Buff* document, BRect frame = BRect(100, 100, 900, 620))
	    : RecordingWindow(frame)
	{
		SetPulseRate(0);
		port = create_port(RENDER_PORT_CAPACITY, "#1 DrawPort");
		scrollV = new BSBar(BRect(586, 0, 600, 480), "ScrV", port, 0, 100, B_VERTICAL);
		scrollH = new BSBar(BRect(0, 481, 585, 495), "ScrH", port, 0, 600, B_HORIZONTAL);
		mapView = new BMapView(this, document, BRect(0, 0, 585, 480), "VORN:BMView", scrollV,
		                       scrollH, port);
		statusBar = new StatusView(BRect(0, 497, 800, 515), "StView", port);
		hintList = new BListView(BRect(610, 10, 790, 300), "lstHints");
		editorView = mapView;
		mapView->ChangeCursor(DEFAULT_CURSOR);
		ChangeBuff(document);
		AddChild(mapView);
		AddChild(scrollH);
		AddChild(scrollV);
		AddChild(statusBar);
		AddChild(hintList);
		mapView->MakeFocus(true);
		renderThread =
		    spawn_thread(BMapView::DrawThread, "#1 Renderer", B_DISPLAY_PRIORITY, mapView);
		resume_thread(renderThread);
	}

	void ChangeBuff(Buff* document)
	{
		if (document == nullptr)
			return;
		if (current != nullptr) {
			current->Lock();
			current->DeRegister(mapView->stats);
			current->Unlock();
		}
		current = document;
		document->Lock();
		long slot = document->Register(mapView->stats);
		document->Unlock();
		mapView->trackingSlot = slot;
		mapView->ChangeBuff(document);
		write_port(port, REDRAW_MSG, nullptr, 0);
	}

	// The wheel scrolls the focused editor view 20 pixels a step.
	void MessageReceived(BMessage* message) override
	{
		if (message->what == B_MOUSE_WHEEL_CHANGED && mapView->IsFocus()) {
			float delta = 0;
			message->FindFloat("be:wheel_delta_y", &delta);
			mapView->FlickTo(scrollH->Value(), scrollV->Value() + 20 * delta);
		}
		RecordingWindow::MessageReceived(message);
	}

	// Ends the render thread, then the window.
	void Close()
	{
		delete_port(port);
		status_t result;
		wait_for_thread(renderThread, &result);
		Lock();
		// A list does not own its items.
		while (hintList->CountItems() > 0)
			delete hintList->RemoveItem(hintList->CountItems() - 1);
		Quit();
	}

	// Waits until the render thread has handled everything written to its
	// port and sits on an empty port.
	bool Settle(bigtime_t timeout = 10000000)
	{
		bigtime_t end = system_time() + timeout;
		int32 calm = 0, seen = -1;
		while (system_time() < end) {
			kit::test::Sync(this);
			int32 done = mapView->passes;
			if (port_count(port) == 0 && mapView->waiting && done == seen)
				calm++;
			else
				calm = 0;
			if (calm >= 3)
				return true;
			seen = done;
			snooze(3000);
		}
		return false;
	}

	// Writes a notice as a document would.
	void Notice(int32 code, int32 from, int32 to, int32 slot)
	{
		uint8 payload[12];
		int32 values[3] = {from, to, slot};
		for (int v = 0; v < 3; v++)
			for (int b = 0; b < 4; b++)
				payload[v * 4 + b] = uint8(uint32(values[v]) >> (8 * b));
		write_port(port, code, payload, sizeof(payload));
	}

	port_id port = -1;
	thread_id renderThread = -1;
	BSBar* scrollV = nullptr;
	BSBar* scrollH = nullptr;
	BMapView* mapView = nullptr;
	StatusView* statusBar = nullptr;
	Buff* current = nullptr;

protected:
	void CursorMoved(long column, long line) override { statusBar->SetPos(column, line); }
};

#endif
