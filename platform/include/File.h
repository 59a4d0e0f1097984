/*
 * Joins two bases in one object: BNode for the node and its attributes, BPositionIO for reading,
 * writing and seeking in the bytes. A constructor or SetTo names the file in one of four ways and
 * takes the open mode along with it.
 */
#ifndef _FILE_H
#define _FILE_H
#include <KitHeaderBegin.h>

#include <DataIO.h>
#include <Node.h>
#include <StorageDefs.h>

// An open regular file: a positioned byte stream with the node's attributes.
class BFile : public BNode, public BPositionIO {
public:
	BFile();
	BFile(const BFile& file);
	BFile(const entry_ref* ref, uint32 openMode);
	BFile(const BEntry* entry, uint32 openMode);
	BFile(const char* path, uint32 openMode);
	BFile(const BDirectory* dir, const char* path, uint32 openMode);
	virtual ~BFile();

	// Hands its status straight back, which a constructor can't do.
	status_t SetTo(const entry_ref* ref, uint32 openMode);
	status_t SetTo(const BEntry* entry, uint32 openMode);
	status_t SetTo(const char* path, uint32 openMode);
	status_t SetTo(const BDirectory* dir, const char* path, uint32 openMode);
	void Unset();

	bool IsReadable() const;
	bool IsWritable() const;

	virtual ssize_t Read(void* buffer, size_t size);
	// Names its own offset, while Read takes none and works from the current position that Seek
	// moves.
	virtual ssize_t ReadAt(off_t location, void* buffer, size_t size);
	virtual ssize_t Write(const void* buffer, size_t size);
	virtual ssize_t WriteAt(off_t location, const void* buffer, size_t size);

	virtual off_t Seek(off_t offset, uint32 seekMode);
	virtual off_t Position() const;

	virtual status_t SetSize(off_t size);
	virtual status_t GetSize(off_t* size) const;

	BFile& operator=(const BFile& file);

private:
	uint32 fMode;
};

#include <KitHeaderEnd.h>
#endif
