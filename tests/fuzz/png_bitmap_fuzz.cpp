// Reads arbitrary bytes as a PNG picture through the translation kit: every
// input gives a bitmap of the picture's size or none, never a crash.
#include <Bitmap.h>
#include <DataIO.h>
#include <TranslationUtils.h>

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMemoryIO stream(data, size);
	BBitmap* bitmap = BTranslationUtils::GetBitmap(&stream);
	if (bitmap != NULL) {
		BRect bounds = bitmap->Bounds();
		if (!bounds.IsValid() || bitmap->Bits() == NULL ||
		    bitmap->BitsLength() < (bounds.IntegerHeight() + 1) * bitmap->BytesPerRow())
			abort();
		delete bitmap;
	}
	return 0;
}
