#ifndef _TRANSLATION_DEFS_H
#define _TRANSLATION_DEFS_H
#include <KitHeaderBegin.h>

#include <Errors.h>
#include <SupportDefs.h>

typedef uint32 translator_id;

// What a translator reads or writes.
struct translation_format {
	uint32 type;      // B_PNG_FORMAT, B_TRANSLATOR_BITMAP ...
	uint32 group;     // B_TRANSLATOR_BITMAP, B_TRANSLATOR_TEXT ...
	float quality;    // how much of the format's content it keeps, 0 to 1
	float capability; // how much of the format it handles, 0 to 1
	char MIME[251];
	char name[251];
};

// What a translator found in a stream (Identify), and who found it.
struct translator_info {
	uint32 type;
	translator_id translator;
	uint32 group;
	float quality;
	float capability;
	char name[251];
	char MIME[251];
};

#include <KitHeaderEnd.h>
#endif
