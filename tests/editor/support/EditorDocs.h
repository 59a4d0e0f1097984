// Documents for editor tests: a document filled with text, read back, and the
// metrics the editor view takes from a font.
#ifndef VORN_TESTS_EDITOR_EDITOR_DOCS_H
#define VORN_TESTS_EDITOR_EDITOR_DOCS_H

#include "core/Buff.h"
#include "core/BuffCodes.h"

#include <Font.h>

#include <math.h>

#include <string>

namespace editortest {

// A document holding text; its looper is not running and the caller holds
// its lock (as a new looper's creator does).
inline Buff* NewDoc(const std::string& text)
{
	Buff* buff = new Buff;
	buff->MoveTo(LOAD_CURSOR, 1);
	if (!text.empty())
		buff->AddCharReal(LOAD_CURSOR, text.data(), (long)text.size());
	buff->MoveTo(DEFAULT_CURSOR, 1);
	return buff;
}

inline void CloseDoc(Buff* buff)
{
	buff->Lock();
	buff->Quit();
}

inline std::string Text(Buff* buff)
{
	buff->Lock();
	std::string text(buff->Size(), '\0');
	long n = buff->Fetch(&text[0], buff->Size(), 0);
	buff->Unlock();
	text.resize(n);
	return text.size() >= 2 ? text.substr(1, text.size() - 2) : text;
}

// The line height and the selection band height of a font.
inline void Metrics(const BFont& font, float* lh, float* fh)
{
	font_height height;
	font.GetHeight(&height);
	*lh = floorf(height.ascent) + 2;
	*fh = ceilf(height.ascent) + ceilf(height.descent);
}

} // namespace editortest

#endif
