/*
 * Loads bitmaps from resources, files and streams, moves text between a BTextView and a stream,
 * and fills menus with possible translations. The bitmap loaders narrow down to the GetBitmap that
 * takes a BPositionIO, which has a roster translate the stream into a BBitmapStream and detaches
 * the result. Text bypasses the roster: the styled text records are parsed and written here, in
 * big-endian order. The one piece of shared state is the test resources pointer, guarded by a
 * mutex.
 */
#include <TranslationUtils.h>

#include <Application.h>
#include <Bitmap.h>
#include <BitmapStream.h>
#include <DataIO.h>
#include <Entry.h>
#include <File.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <Resources.h>
#include <TextView.h>
#include <TranslatorRoster.h>

#include "platform/translation/BigEndian.h"
#include "platform/translation/Image.h"
#include "platform/translation/TranslationTesting.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace kit {

namespace {

std::mutex sResourcesLock;
BResources* sTestResources = nullptr;

// The lock covers only the reading of the pointer, not the use of the resources, so test resources
// must stay alive until they are replaced and no load still uses them.
BResources* AppResources()
{
	{
		std::lock_guard<std::mutex> lock(sResourcesLock);
		if (sTestResources != nullptr)
			return sTestResources;
	}
	return BApplication::AppResources();
}

// A name takes precedence, and the id counts only when the name is null. The result is null for a
// missing resource as well as for data that no translator can read.
BBitmap* FromResource(BResources* resources, type_code type, int32 id, const char* name,
                      BTranslatorRoster* roster)
{
	if (resources == nullptr)
		return nullptr;
	size_t length = 0;
	const void* data = name != nullptr ? resources->LoadResource(type, name, &length)
	                                   : resources->LoadResource(type, id, &length);
	if (data == nullptr)
		return nullptr;
	// The stream reads the resource's bytes in place, so the resources must stay loaded until the
	// bitmap is made.
	BMemoryIO stream(data, length);
	return BTranslationUtils::GetBitmap(&stream, roster);
}

const size_t kRecordHeaderSize = 12;                    // magic, header size, data size
const size_t kStreamHeaderSize = kRecordHeaderSize + 4; // and the version
const int32 kStyledTextVersion = 100;

// The text of a B_STYLED_TEXT_FORMAT stream: the stream header, then the
// text record (a header with a character set, and the bytes). False when
// the bytes are no such stream or its records lie about their sizes.
bool StyledText(const std::vector<uint8>& bytes, size_t* start, size_t* length)
{
	if (bytes.size() < kStreamHeaderSize ||
	    BigEndian32(bytes.data()) != TranslatorStyledTextStreamHeader::STREAM_HEADER_MAGIC) {
		return false;
	}
	// The stream header gives its own size, and the text record begins right after it. For the
	// three letters "abc" as PutStyledText writes them, at is 16, the text header size is 16 and
	// the data size 3, so start becomes 32 and length 3 in a stream of 35 bytes.
	size_t at = BigEndian32(bytes.data() + 4);
	// The order matters: at is known to lie within the bytes before it is subtracted from their
	// size, so the unsigned difference cannot wrap around.
	if (at < kStreamHeaderSize || at > bytes.size() || bytes.size() - at < kRecordHeaderSize ||
	    BigEndian32(bytes.data() + at) != TranslatorStyledTextTextHeader::TEXT_HEADER_MAGIC) {
		return false;
	}
	size_t headerSize = BigEndian32(bytes.data() + at + 4);
	size_t dataSize = BigEndian32(bytes.data() + at + 8);
	// The sizes are compared by subtraction, since adding large values from the stream could
	// overflow where size_t has 32 bits.
	if (headerSize < kRecordHeaderSize || headerSize > bytes.size() - at ||
	    dataSize > bytes.size() - at - headerSize) {
		return false;
	}
	*start = at + headerSize;
	*length = dataSize;
	return true;
}

void PutRecordHeader(uint8* out, uint32 magic, uint32 headerSize, uint32 dataSize)
{
	PutBigEndian32(out, magic);
	PutBigEndian32(out + 4, headerSize);
	PutBigEndian32(out + 8, dataSize);
}

} // namespace

// The pointer is only borrowed: nothing here deletes the resources.
void SetAppResourcesForTesting(BResources* resources)
{
	std::lock_guard<std::mutex> lock(sResourcesLock);
	sTestResources = resources;
}

} // namespace kit

BBitmap* BTranslationUtils::GetBitmap(const char* name, BTranslatorRoster* roster)
{
	if (name == NULL)
		return NULL;
	// A resource of that name, whatever its type; else a file of that path.
	BResources* resources = kit::AppResources();
	if (resources != NULL) {
		type_code type;
		int32 id;
		const char* found;
		size_t length;
		for (int32 i = 0; resources->GetResourceInfo(i, &type, &id, &found, &length); i++) {
			// Resources of different types may share a name, so a match that is no readable image
			// does not end the search.
			if (found != NULL && strcmp(found, name) == 0) {
				BBitmap* bitmap = kit::FromResource(resources, type, id, NULL, roster);
				if (bitmap != NULL)
					return bitmap;
			}
		}
	}
	return GetBitmapFile(name, roster);
}

BBitmap* BTranslationUtils::GetBitmap(uint32 type, int32 id, BTranslatorRoster* roster)
{
	return kit::FromResource(kit::AppResources(), type, id, NULL, roster);
}

BBitmap* BTranslationUtils::GetBitmap(uint32 type, const char* name, BTranslatorRoster* roster)
{
	// FromResource takes a null name as a request to look up the id, so without this test a null
	// name would load resource 0.
	if (name == NULL)
		return NULL;
	return kit::FromResource(kit::AppResources(), type, 0, name, roster);
}

BBitmap* BTranslationUtils::GetBitmap(const entry_ref* ref, BTranslatorRoster* roster)
{
	if (ref == NULL)
		return NULL;
	BFile file(ref, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return NULL;
	return GetBitmap(&file, roster);
}

BBitmap* BTranslationUtils::GetBitmapFile(const char* path, BTranslatorRoster* roster)
{
	if (path == NULL)
		return NULL;
	BFile file(path, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return NULL;
	return GetBitmap(&file, roster);
}

BBitmap* BTranslationUtils::GetBitmap(BPositionIO* stream, BTranslatorRoster* roster)
{
	if (stream == NULL)
		return NULL;
	if (roster == NULL)
		roster = BTranslatorRoster::Default();
	BBitmapStream bits;
	// With neither a translator nor a hint given, the roster identifies the data by its content.
	if (roster->Translate(stream, NULL, NULL, &bits, B_TRANSLATOR_BITMAP) != B_OK)
		return NULL;
	// Detaching hands the bitmap over to the caller, who must delete it. Otherwise the stream
	// would take it along when it goes out of scope.
	BBitmap* bitmap = NULL;
	if (bits.DetachBitmap(&bitmap) != B_OK)
		return NULL;
	return bitmap;
}

status_t BTranslationUtils::GetStyledText(BPositionIO* fromStream, BTextView* intoView,
                                          BTranslatorRoster* roster)
{
	if (fromStream == NULL || intoView == NULL)
		return B_BAD_VALUE;
	std::vector<uint8> bytes;
	status_t status = kit::ReadAll(fromStream, &bytes);
	if (status != B_OK)
		return status;
	size_t start = 0, length = bytes.size();
	// Only the text record is used, so the text arrives without its styles. Bytes that fail the
	// record checks are tried as plain text, and a damaged styled stream usually stops at the NUL
	// test because its sizes contain zero bytes.
	if (!kit::StyledText(bytes, &start, &length)) {
		// Plain text only: bytes with a NUL are something else.
		if (memchr(bytes.data(), 0, bytes.size()) != NULL)
			return B_NO_TRANSLATOR;
		start = 0;
		length = bytes.size();
	}
	// Insert takes an int32 length, and a larger value would not survive the cast.
	if (length > (size_t)INT32_MAX)
		return B_FILE_TOO_LARGE;
	int32 from, to;
	intoView->GetSelection(&from, &to);
	// Inserting at the end of the selection leaves the selected text in place.
	intoView->Insert(to, (const char*)bytes.data() + start, (int32)length);
	return B_OK;
}

status_t BTranslationUtils::PutStyledText(BTextView* fromView, BPositionIO* intoStream,
                                          BTranslatorRoster* roster)
{
	if (fromView == NULL || intoStream == NULL)
		return B_BAD_VALUE;
	int32 length = fromView->TextLength();
	// Both headers have the same size, 12 bytes of record header and 4 bytes for the version or
	// the character set, so 32 bytes precede the text.
	uint8 headers[kit::kStreamHeaderSize * 2];
	// The stream header has no data of its own, hence the data size of zero. The text is counted
	// in the second record.
	kit::PutRecordHeader(headers, TranslatorStyledTextStreamHeader::STREAM_HEADER_MAGIC,
	                     kit::kStreamHeaderSize, 0);
	kit::PutBigEndian32(headers + kit::kRecordHeaderSize, kit::kStyledTextVersion);
	uint8* text = headers + kit::kStreamHeaderSize;
	kit::PutRecordHeader(text, TranslatorStyledTextTextHeader::TEXT_HEADER_MAGIC,
	                     kit::kStreamHeaderSize, (uint32)length);
	kit::PutBigEndian32(text + kit::kRecordHeaderSize, 0); // UTF-8
	status_t status = kit::WriteAll(intoStream, headers, sizeof(headers));
	if (status != B_OK)
		return status;
	return kit::WriteAll(intoStream, fromView->Text(), (size_t)length);
}

status_t BTranslationUtils::AddTranslationItems(BMenu* intoMenu, uint32 fromType,
                                                const BMessage* model, const char* idName,
                                                const char* typeName, BTranslatorRoster* roster)
{
	if (intoMenu == NULL)
		return B_BAD_VALUE;
	if (roster == NULL)
		roster = BTranslatorRoster::Default();
	if (idName == NULL)
		idName = "be:translator";
	if (typeName == NULL)
		typeName = "be:type";
	translator_id* ids = NULL;
	int32 count = 0;
	status_t status = roster->GetAllTranslators(&ids, &count);
	if (status != B_OK)
		return status;
	for (int32 i = 0; i < count; i++) {
		const translation_format* formats = NULL;
		int32 formatCount = 0;
		bool reads = false;
		// The formats array belongs to the translator and is not freed here, unlike the list of
		// ids.
		if (roster->GetInputFormats(ids[i], &formats, &formatCount) == B_OK) {
			for (int32 j = 0; j < formatCount; j++)
				reads = reads || formats[j].type == fromType;
		}
		if (!reads || roster->GetOutputFormats(ids[i], &formats, &formatCount) != B_OK)
			continue;
		// Each remaining output format becomes an item. From B_TRANSLATOR_BITMAP the built-in PNG
		// translator yields "PNG image"; from B_PNG_FORMAT it yields "Be Bitmap Format".
		for (int32 j = 0; j < formatCount; j++) {
			if (formats[j].type == fromType)
				continue;
			// Each item needs its own message because BMenuItem takes ownership, so the caller's
			// model is copied and stays unchanged.
			BMessage* message =
			    model != NULL ? new BMessage(*model) : new BMessage(B_TRANSLATION_MENU);
			message->AddInt32(idName, (int32)ids[i]);
			message->AddInt32(typeName, (int32)formats[j].type);
			intoMenu->AddItem(new BMenuItem(formats[j].name, message));
		}
	}
	delete[] ids;
	return B_OK;
}
