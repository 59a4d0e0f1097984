/*
 * Fills the process-wide keyword tables, either from the application's resources or from texts
 * handed in. Both entry points share one once flag, so whichever runs first decides the contents
 * and the other leaves them as they are. The tables are created before any text is read and are
 * then kept for the life of the process.
 */
#include "syntax/Hash.h"

#include <Application.h>
#include <File.h>
#include <Resources.h>
#include <Roster.h>

#include <atomic>
#include <mutex>
#include <stdio.h>
#include <stdlib.h>

Hash* cpphash = NULL;
Hash* behash = NULL;
Hash* consthash = NULL;

namespace {

std::once_flag sTablesOnce;
// Set once the tables are loaded: the scanner asks for every token.
std::atomic<bool> sTablesReady(false);
// The list texts the entries point into; they live as long as the process.
char* sListTexts[3];

void CreateTables()
{
	// Creating the tables first means they are not null even when loading fails; ComparePart uses
	// them without a check.
	cpphash = new Hash;
	behash = new Hash;
	consthash = new Hash;
}

Hash* TableFor(int32 id)
{
	switch (id) {
		case CPP_TOKENS_ID:
			return cpphash;
		case BE_TOKENS_ID:
			return behash;
		default:
			return consthash;
	}
}

// The text of resource ('TOKE', id) in a new buffer with a zero byte after it.
char* ReadTokenResource(BResources& resources, int32 id, size_t* size)
{
	const char* name = NULL;
	*size = 0;
	if (!resources.GetResourceInfo(TOKEN_RESOURCE_TYPE, id, &name, size) || *size == 0)
		return NULL;
	char* text = (char*)malloc(*size + 1);
	if (text == NULL)
		return NULL;
	if (resources.ReadResource(TOKEN_RESOURCE_TYPE, id, text, 0, *size) != B_OK) {
		free(text);
		return NULL;
	}
	text[*size] = '\0';
	return text;
}

void LoadFromResources()
{
	app_info info;
	// Needs a BApplication. Without one the tables stay empty for good, since the once flag is
	// used up even when nothing was loaded.
	if (be_app == NULL || be_app->GetAppInfo(&info) != B_OK)
		return;
	BFile file(&info.ref, B_READ_ONLY);
	if (file.InitCheck() != B_OK || !file.IsReadable())
		return;
	BResources resources;
	if (resources.SetTo(&file) != B_OK)
		return;

	for (int32 id = CPP_TOKENS_ID; id <= CONST_TOKENS_ID; id++) {
		size_t size;
		char* text = ReadTokenResource(resources, id, &size);
		int32 words = 0;
		if (text != NULL) {
			// The ids start at 1 and the array at 0, so CONST_TOKENS_ID, 3, is kept in
			// sListTexts[2].
			sListTexts[id - 1] = text;
			words = TableFor(id)->ReadDat(text, size);
		}
		if (id == CPP_TOKENS_ID && text == NULL)
			printf("Couldn't locate Resources.. (%d)\n", 10);
		else if (id == CPP_TOKENS_ID && words == 0)
			printf("Couldn't locate Resources.. (%d)\n", 2);
	}
}

} // namespace

void InitHashTable()
{
	// The acquire load pairs with the release store made after loading: a thread that reads true
	// here also sees the filled tables.
	if (sTablesReady.load(std::memory_order_acquire))
		return;
	std::call_once(sTablesOnce, [] {
		CreateTables();
		LoadFromResources();
		sTablesReady.store(true, std::memory_order_release);
	});
}

bool InitHashTableFrom(char* const texts[3], const size_t sizes[3])
{
	bool done = false;
	std::call_once(sTablesOnce, [&] {
		CreateTables();
		for (int32 id = CPP_TOKENS_ID; id <= CONST_TOKENS_ID; id++)
			TableFor(id)->ReadDat(texts[id - 1], sizes[id - 1]);
		sTablesReady.store(true, std::memory_order_release);
		// call_once skips the lambda when the flag is already used up, so done then stays false.
		done = true;
	});
	return done;
}
