/*
 * Counts the references to a translator, starting with one for its creator, and supplies
 * configuration methods that fail unless a subclass overrides them.
 */
#include <Translator.h>

#include <OS.h>

BTranslator::BTranslator() : fReferenceCount(1) {}

BTranslator::~BTranslator() {}

BTranslator* BTranslator::Acquire()
{
	atomic_add(&fReferenceCount, 1);
	return this;
}

BTranslator* BTranslator::Release()
{
	// atomic_add returns the old value, so 1 means that this was the last reference.
	if (atomic_add(&fReferenceCount, -1) == 1) {
		delete this;
		return NULL;
	}
	return this;
}

int32 BTranslator::ReferenceCount()
{
	return atomic_get(&fReferenceCount);
}

status_t BTranslator::MakeConfigurationView(BMessage* ioExtension, BView** outView,
                                            BRect* outExtent)
{
	return B_ERROR;
}

status_t BTranslator::GetConfigurationMessage(BMessage* ioExtension)
{
	return B_ERROR;
}
