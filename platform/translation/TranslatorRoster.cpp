/*
 * Keeps a numbered list of translators and picks the one that fits a stream best. GetTranslators
 * lets each translator identify the source and sorts the matches by score, Identify takes the
 * first, and Translate runs it or goes through the bitmap format in two steps. Translators are
 * reference counted: the roster holds one reference for each entry, and calls into a translator
 * run on an extra reference, outside the lock.
 */
#include <TranslatorRoster.h>

#include <DataIO.h>
#include <Message.h>
#include <Translator.h>

#include "platform/translation/ImageTranslator.h"

#include <string.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace kit {

// Lets a unique_ptr give back a reference where it would normally delete. An empty pointer does
// not call it.
struct Releaser {
	void operator()(BTranslator* translator) const { translator->Release(); }
};
using TranslatorRef = std::unique_ptr<BTranslator, Releaser>;

struct RosterEntry {
	translator_id id;
	BTranslator* translator;
};

// The mutex guards the list, the next id and the built-ins flag. It is not recursive, so code that
// holds it must not call a method that locks it again.
class RosterData {
public:
	~RosterData()
	{
		for (const RosterEntry& entry : entries)
			entry.translator->Release();
	}

	// The translator of an id, acquired; empty when there is none.
	TranslatorRef Find(translator_id id)
	{
		// The reference is acquired while the lock is held, so the translator stays alive after
		// the lock is gone.
		std::lock_guard<std::mutex> guard(lock);
		for (const RosterEntry& entry : entries) {
			if (entry.id == id)
				return TranslatorRef(entry.translator->Acquire());
		}
		return TranslatorRef();
	}

	// A copy of the list, each translator acquired.
	std::vector<RosterEntry> Snapshot()
	{
		// The caller must pass the copy to ReleaseAll, since the entries hold plain pointers that
		// release nothing by themselves.
		std::lock_guard<std::mutex> guard(lock);
		for (const RosterEntry& entry : entries)
			entry.translator->Acquire();
		return entries;
	}

	std::mutex lock;
	std::vector<RosterEntry> entries;
	translator_id nextId = 1;
	bool builtInsAdded = false;
};

namespace {

void ReleaseAll(const std::vector<RosterEntry>& entries)
{
	for (const RosterEntry& entry : entries)
		entry.translator->Release();
}

// The position a stream had, put back when leaving.
class KeepPosition {
public:
	explicit KeepPosition(BPositionIO* stream) : fStream(stream), fAt(stream->Position()) {}
	~KeepPosition() { Restore(); }
	void Restore() { fStream->Seek(fAt, SEEK_SET); }

private:
	BPositionIO* fStream;
	off_t fAt;
};

status_t GetFormats(RosterData* data, translator_id id, bool input,
                    const translation_format** outFormats, int32* outNumFormats)
{
	if (outFormats == NULL || outNumFormats == NULL)
		return B_BAD_VALUE;
	// The array returned belongs to the translator, and this reference ends with the function. For
	// an ImageTranslator the pointer therefore stays good only while the roster or someone else
	// holds a reference.
	TranslatorRef translator = data->Find(id);
	if (!translator)
		return B_NO_TRANSLATOR;
	*outFormats =
	    input ? translator->InputFormats(outNumFormats) : translator->OutputFormats(outNumFormats);
	return B_OK;
}

float Score(const translator_info& info)
{
	return info.quality * info.capability;
}

} // namespace

} // namespace kit

using kit::RosterEntry;

BTranslatorRoster::BTranslatorRoster() : fData(new kit::RosterData) {}

BTranslatorRoster::BTranslatorRoster(BMessage* model) : BTranslatorRoster()
{
	AddTranslators(NULL);
}

BTranslatorRoster::~BTranslatorRoster()
{
	delete fData;
}

BTranslatorRoster* BTranslatorRoster::Default()
{
	// The language runs this initializer once even when several threads make the first call, and
	// the others wait until the translators have been added.
	static BTranslatorRoster* roster = [] {
		BTranslatorRoster* made = new BTranslatorRoster;
		made->AddTranslators(NULL);
		return made;
	}();
	return roster;
}

status_t BTranslatorRoster::Archive(BMessage* into, bool deep) const
{
	// The list of translators is not stored. Instantiate gets the built-in ones anew through the
	// constructor that takes a message.
	return BArchivable::Archive(into, deep);
}

BArchivable* BTranslatorRoster::Instantiate(BMessage* from)
{
	if (!validate_instantiation(from, "BTranslatorRoster"))
		return NULL;
	return new BTranslatorRoster(from);
}

status_t BTranslatorRoster::AddTranslators(const char* loadPath)
{
	if (loadPath != NULL)
		return B_NOT_SUPPORTED;
	{
		std::lock_guard<std::mutex> guard(fData->lock);
		if (fData->builtInsAdded)
			return B_OK;
		// The flag makes repeated calls harmless: they add no second set. The lock must end with
		// this block because AddTranslator takes it again.
		fData->builtInsAdded = true;
	}
	// In a roster still empty these get the ids 1, 2 and 3. The order also decides between equal
	// scores.
	for (const kit::ImageCodec* codec : {&kit::kPNGCodec, &kit::kJPEGCodec, &kit::kBMPCodec}) {
		BTranslator* translator = new kit::ImageTranslator(*codec);
		AddTranslator(translator);
		// The translator starts with one reference and AddTranslator acquires a second, so
		// releasing the first leaves the roster as the owner.
		translator->Release();
	}
	return B_OK;
}

status_t BTranslatorRoster::AddTranslator(BTranslator* translator)
{
	if (translator == NULL)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(fData->lock);
	// The roster takes a reference of its own and the caller keeps theirs. Adding the same
	// translator twice gives two entries with different ids.
	fData->entries.push_back({fData->nextId++, translator->Acquire()});
	return B_OK;
}

status_t BTranslatorRoster::Identify(BPositionIO* source, BMessage* ioExtension,
                                     translator_info* outInfo, uint32 hintType,
                                     const char* hintMIME, uint32 wantType)
{
	if (source == NULL || outInfo == NULL)
		return B_BAD_VALUE;
	translator_info* found = NULL;
	int32 count = 0;
	// On failure the list pointer stays null, so the early return has nothing to free. On success
	// the list has at least one entry, the best match first.
	status_t status =
	    GetTranslators(source, ioExtension, &found, &count, hintType, hintMIME, wantType);
	if (status != B_OK)
		return status;
	*outInfo = found[0];
	delete[] found;
	return B_OK;
}

status_t BTranslatorRoster::GetTranslators(BPositionIO* source, BMessage* ioExtension,
                                           translator_info** outInfo, int32* outNumInfo,
                                           uint32 hintType, const char* hintMIME, uint32 wantType)
{
	if (source == NULL || outInfo == NULL || outNumInfo == NULL)
		return B_BAD_VALUE;
	*outInfo = NULL;
	*outNumInfo = 0;
	translation_format hint;
	// Zeroing the hint also ends the MIME string, since strncpy writes no terminator when it cuts
	// a long one.
	memset(&hint, 0, sizeof(hint));
	hint.type = hintType;
	if (hintMIME != NULL)
		strncpy(hint.MIME, hintMIME, sizeof(hint.MIME) - 1);
	bool hinted = hintType != 0 || hintMIME != NULL;

	// Translators read the stream and may take long or call the roster, so they work from a copy
	// of the list without the lock.
	std::vector<RosterEntry> entries = fData->Snapshot();
	std::vector<translator_info> found;
	{
		kit::KeepPosition position(source);
		for (const RosterEntry& entry : entries) {
			translator_info info;
			memset(&info, 0, sizeof(info));
			// The translator before this one may have moved the stream, and each has to start from
			// the same place. The destructor rewinds once more, so that a following Translate
			// finds the source where it was.
			position.Restore();
			// A failure of any kind only drops this translator. A damaged PNG that its codec
			// refuses with B_ILLEGAL_DATA thus ends as B_NO_TRANSLATOR if no other translator
			// accepts it.
			if (entry.translator->Identify(source, hinted ? &hint : NULL, ioExtension, &info,
			                               wantType) == B_OK) {
				// An ImageTranslator leaves zero here because it does not know its id, and
				// Translate later finds the translator by this field.
				info.translator = entry.id;
				found.push_back(info);
			}
		}
	}
	kit::ReleaseAll(entries);
	if (found.empty())
		return B_NO_TRANSLATOR;
	// The stable sort keeps equal scores in the order of adding. For a bitmap stream with no
	// wanted type the built-in translators all score 0.24, and the one added first wins.
	std::stable_sort(found.begin(), found.end(),
	                 [](const translator_info& a, const translator_info& b) {
		                 return kit::Score(a) > kit::Score(b);
	                 });
	*outInfo = new translator_info[found.size()];
	std::copy(found.begin(), found.end(), *outInfo);
	*outNumInfo = (int32)found.size();
	return B_OK;
}

status_t BTranslatorRoster::GetAllTranslators(translator_id** outList, int32* outCount)
{
	if (outList == NULL || outCount == NULL)
		return B_BAD_VALUE;
	// The list comes from new[] and the caller must delete[] it, even when the count is zero.
	std::lock_guard<std::mutex> guard(fData->lock);
	*outCount = (int32)fData->entries.size();
	*outList = new translator_id[fData->entries.size()];
	for (size_t i = 0; i < fData->entries.size(); i++)
		(*outList)[i] = fData->entries[i].id;
	return B_OK;
}

status_t BTranslatorRoster::GetTranslatorInfo(translator_id id, const char** outName,
                                              const char** outInfo, int32* outVersion)
{
	kit::TranslatorRef translator = fData->Find(id);
	if (!translator)
		return B_NO_TRANSLATOR;
	if (outName != NULL)
		*outName = translator->TranslatorName();
	if (outInfo != NULL)
		*outInfo = translator->TranslatorInfo();
	if (outVersion != NULL)
		*outVersion = translator->TranslatorVersion();
	return B_OK;
}

status_t BTranslatorRoster::GetInputFormats(translator_id id, const translation_format** outFormats,
                                            int32* outNumFormats)
{
	return kit::GetFormats(fData, id, true, outFormats, outNumFormats);
}

status_t BTranslatorRoster::GetOutputFormats(translator_id id,
                                             const translation_format** outFormats,
                                             int32* outNumFormats)
{
	return kit::GetFormats(fData, id, false, outFormats, outNumFormats);
}

status_t BTranslatorRoster::Translate(BPositionIO* source, const translator_info* info,
                                      BMessage* ioExtension, BPositionIO* destination,
                                      uint32 wantOutType, uint32 hintType, const char* hintMIME)
{
	if (source == NULL || destination == NULL)
		return B_BAD_VALUE;
	// A given info is taken at its word: its translator runs directly, without identifying the
	// source or trying two steps.
	if (info != NULL) {
		kit::TranslatorRef translator = fData->Find(info->translator);
		if (!translator)
			return B_NO_TRANSLATOR;
		return translator->Translate(source, info, ioExtension, wantOutType, destination);
	}
	translator_info found;
	status_t status = Identify(source, ioExtension, &found, hintType, hintMIME, wantOutType);
	if (status == B_OK)
		return Translate(source, &found, ioExtension, destination, wantOutType);
	// Two steps help only when no single translator matched and the goal is a specific format
	// other than the bitmap. PNG to JPEG is such a case: the PNG translator refuses the type, and
	// the JPEG translator does not know the data.
	if (status != B_NO_TRANSLATOR || wantOutType == 0 || wantOutType == B_TRANSLATOR_BITMAP)
		return status;
	// No one translator does it: read the source into the bitmap format,
	// then write that.
	status = Identify(source, ioExtension, &found, hintType, hintMIME, B_TRANSLATOR_BITMAP);
	if (status != B_OK)
		return status;
	BMallocIO bits;
	// The intermediate bitmap is held in memory, and ioExtension is kept from this conversion and
	// passed to the final one.
	status = Translate(source, &found, NULL, &bits, B_TRANSLATOR_BITMAP);
	if (status != B_OK)
		return status;
	// Writing left the position at the end, and the second step has to read from the beginning.
	// The hints describe the original source, so they are not used for the bitmap.
	bits.Seek(0, SEEK_SET);
	status = Identify(&bits, ioExtension, &found, 0, NULL, wantOutType);
	if (status != B_OK)
		return status;
	return Translate(&bits, &found, ioExtension, destination, wantOutType);
}

status_t BTranslatorRoster::Translate(translator_id id, BPositionIO* source, BMessage* ioExtension,
                                      BPositionIO* destination, uint32 wantOutType)
{
	if (source == NULL || destination == NULL)
		return B_BAD_VALUE;
	kit::TranslatorRef translator = fData->Find(id);
	if (!translator)
		return B_NO_TRANSLATOR;
	translator_info info;
	off_t start = source->Position();
	// The translator gets an info that it made itself for this source, and a source it does not
	// recognize is refused here. Unlike the overload above, this one does not fall back to two
	// steps.
	status_t status = translator->Identify(source, NULL, ioExtension, &info, wantOutType);
	// The position is put back before the status is checked, so a refused source is also left
	// where it was.
	source->Seek(start, SEEK_SET);
	if (status != B_OK)
		return status;
	info.translator = id;
	return translator->Translate(source, &info, ioExtension, wantOutType, destination);
}

status_t BTranslatorRoster::MakeConfigurationView(translator_id id, BMessage* ioExtension,
                                                  BView** outView, BRect* outExtent)
{
	// The reference keeps the translator alive during the call. A translator without an override
	// answers B_ERROR.
	kit::TranslatorRef translator = fData->Find(id);
	if (!translator)
		return B_NO_TRANSLATOR;
	return translator->MakeConfigurationView(ioExtension, outView, outExtent);
}

status_t BTranslatorRoster::GetConfigurationMessage(translator_id id, BMessage* ioExtension)
{
	kit::TranslatorRef translator = fData->Find(id);
	if (!translator)
		return B_NO_TRANSLATOR;
	return translator->GetConfigurationMessage(ioExtension);
}

status_t BTranslatorRoster::GetRefFor(translator_id id, entry_ref* ref)
{
	// Entries are objects in memory and record no file they came from, so there is no ref to give,
	// and the argument stays untouched.
	return B_ERROR;
}
