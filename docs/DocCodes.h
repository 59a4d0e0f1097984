#ifndef VORN_DOCS_DOC_CODES_H
#define VORN_DOCS_DOC_CODES_H

// Messages of the documentation and about windows.
enum {
	DOC_SELECTED_MSG = 0x3232,  // the page list's selection changed
	ABOUT_CLOSE_MSG = 'CLAB',   // the about window's button
	ABOUT_SET_TEXT_MSG = 'SABT' // "text": replaces the about text with the credits
};

#endif
