#ifndef _CATALOG_H
#define _CATALOG_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

// Catalogs are not built on this system (the engine ignores LOCALES), so
// every text is its own translation: a program marked for translation shows
// the texts it was written with.
class BCatalog {
public:
	BCatalog() {}
	explicit BCatalog(const char* signature, const char* language = NULL)
	{
		(void)signature;
		(void)language;
	}

	const char* GetString(const char* string, const char* context = NULL,
	                      const char* comment = NULL) const
	{
		(void)context;
		(void)comment;
		return string;
	}

	status_t InitCheck() const { return B_OK; }
	int32 CountItems() const { return 0; }
};

#ifndef B_TRANSLATION_CONTEXT
#define B_TRANSLATION_CONTEXT "Default"
#endif

#define B_TRANSLATE(string) BCatalog().GetString((string), B_TRANSLATION_CONTEXT)
#define B_TRANSLATE_CONTEXT(string, context) BCatalog().GetString((string), (context))
#define B_TRANSLATE_COMMENT(string, comment)                                                       \
	BCatalog().GetString((string), B_TRANSLATION_CONTEXT, (comment))
#define B_TRANSLATE_ALL(string, context, comment)                                                  \
	BCatalog().GetString((string), (context), (comment))
#define B_TRANSLATE_SYSTEM_NAME(string) BCatalog().GetString((string), "System name")

// Marked for collection only; the program translates them later.
#define B_TRANSLATE_MARK(string) (string)
#define B_TRANSLATE_MARK_CONTEXT(string, context) (string)
#define B_TRANSLATE_MARK_COMMENT(string, comment) (string)
#define B_TRANSLATE_MARK_ALL(string, context, comment) (string)
#define B_TRANSLATE_MARK_SYSTEM_NAME(string) (string)

// Translated, but not collected.
#define B_TRANSLATE_NOCOLLECT(string) B_TRANSLATE(string)
#define B_TRANSLATE_NOCOLLECT_CONTEXT(string, context) B_TRANSLATE_CONTEXT(string, context)
#define B_TRANSLATE_NOCOLLECT_COMMENT(string, comment) B_TRANSLATE_COMMENT(string, comment)
#define B_TRANSLATE_NOCOLLECT_ALL(string, context, comment)                                        \
	B_TRANSLATE_ALL(string, context, comment)
#define B_TRANSLATE_NOCOLLECT_SYSTEM_NAME(string) B_TRANSLATE_SYSTEM_NAME(string)

#include <KitHeaderEnd.h>
#endif
