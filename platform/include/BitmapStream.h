#ifndef _BITMAP_STREAM_H
#define _BITMAP_STREAM_H
#include <KitHeaderBegin.h>

#include <DataIO.h>
#include <TranslatorFormats.h>

class BBitmap;

// A B_TRANSLATOR_BITMAP stream over a BBitmap: the TranslatorBitmap header
// (big-endian) and then the bitmap's bits. Made from a bitmap, it reads that
// bitmap; made empty, writing a header and bits builds one. The stream
// deletes its bitmap unless DetachBitmap took it.
class BBitmapStream : public BPositionIO {
public:
	BBitmapStream(BBitmap* bitmap = NULL);
	virtual ~BBitmapStream();

	virtual ssize_t ReadAt(off_t position, void* buffer, size_t size);
	virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size);
	virtual off_t Seek(off_t position, uint32 seekMode);
	virtual off_t Position() const;
	virtual off_t Size() const;
	virtual status_t SetSize(off_t size);

	// Hands the bitmap over to the caller; B_ERROR when there is none yet,
	// or it was detached already.
	status_t DetachBitmap(BBitmap** outBitmap);

protected:
	TranslatorBitmap fHeader; // in host order
	BBitmap* fBitmap;
	size_t fSize;
	size_t fPosition;
	bool fDetached;

private:
	BBitmapStream(const BBitmapStream&);
	BBitmapStream& operator=(const BBitmapStream&);

	uint8 fRawHeader[sizeof(TranslatorBitmap)]; // as written, big-endian
};

#include <KitHeaderEnd.h>
#endif
