/*
 * Declares the editor's window, which edits, loads and saves one text, and the application, which
 * opens such a window for each file it is sent or a blank one at start, along with the codes the
 * File menu sends to the window.
 */
#ifndef TEXT_EDITOR_H
#define TEXT_EDITOR_H

#include <Application.h>
#include <Window.h>

const uint32 MENU_NEW = 'MNew';
const uint32 MENU_OPEN = 'MOpn';
const uint32 MENU_SAVE_AS = 'MSav';

class BTextView;
class BFilePanel;

class EditorWindow : public BWindow {
public:
						EditorWindow(BRect frame, const char *title);
	virtual				~EditorWindow();

	virtual void		MessageReceived(BMessage *message);
	virtual bool		QuitRequested();
	virtual void		FrameResized(float width, float height);

			status_t	Load(entry_ref *ref);
			status_t	Save(BMessage *message);

private:
			BTextView	*fTextView;
			BFilePanel	*fSavePanel;
			BFilePanel	*fOpenPanel;
};

class EditorApp : public BApplication {
public:
						EditorApp();
	virtual void		RefsReceived(BMessage *message);
	virtual void		ReadyToRun();

private:
			int32		fWindowCount;
};

#endif
