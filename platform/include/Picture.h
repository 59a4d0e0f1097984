/*
 * Declares a picture object that keeps its recorded data behind a single pointer, so code
 * including this header depends on PictureData by name and not on its layout.
 */
#ifndef _PICTURE_H
#define _PICTURE_H
#include <KitHeaderBegin.h>

#include <Archivable.h>
#include <InterfaceDefs.h>
#include <Rect.h>

class BDataIO;
class BMessage;
class BView;

namespace kit {
class PictureData;
}

// A recorded sequence of drawing instructions that a view can replay.
class BPicture : public BArchivable {
public:
	BPicture();
	BPicture(const BPicture& other);
	BPicture(BMessage* archive);
	virtual ~BPicture();

	BPicture& operator=(const BPicture& other);

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	status_t Flatten(BDataIO* stream);
	status_t Unflatten(BDataIO* stream);

	// The flattened instructions.
	const void* Data() const;
	int32 DataSize() const;

private:
	// Lets PictureData reach fData directly, since no public method hands that pointer out.
	friend class kit::PictureData;

	kit::PictureData* fData;
};

#include <KitHeaderEnd.h>
#endif
