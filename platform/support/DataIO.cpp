/*
 * Provides byte streams in layers: BDataIO has plain reads and writes, BPositionIO builds these on
 * ReadAt and WriteAt, and two classes store the bytes in memory. BMemoryIO works in a fixed buffer
 * supplied by the caller, while BMallocIO owns a heap block that grows on demand. The Exactly
 * methods repeat short transfers until the whole size is done. In both memory classes the position
 * is separate from the length and may lie beyond the end.
 */
#include <DataIO.h>

#include <stdlib.h>
#include <string.h>

#include <algorithm>

BDataIO::BDataIO() {}

BDataIO::~BDataIO() {}

// Subclasses override the directions they support; the others keep this refusal.
ssize_t BDataIO::Read(void* buffer, size_t size)
{
	return B_NOT_SUPPORTED;
}

ssize_t BDataIO::Write(const void* buffer, size_t size)
{
	return B_NOT_SUPPORTED;
}

status_t BDataIO::Flush()
{
	return B_OK;
}

status_t BDataIO::ReadExactly(void* buffer, size_t size, size_t* bytesRead)
{
	char* out = static_cast<char*>(buffer);
	size_t done = 0;
	status_t status = B_OK;
	while (done < size) {
		// Read may return less than asked, so each round asks for the rest only.
		ssize_t read = Read(out + done, size - done);
		if (read < 0) {
			status = status_t(read);
			break;
		}
		// No progress before the full size is reached counts as an error; otherwise the loop would
		// never end.
		if (read == 0) {
			status = B_IO_ERROR;
			break;
		}
		done += size_t(read);
	}
	// The count is stored on failure too, so the caller knows how much of the buffer is filled.
	if (bytesRead != NULL)
		*bytesRead = done;
	return status;
}

status_t BDataIO::WriteExactly(const void* buffer, size_t size, size_t* bytesWritten)
{
	const char* in = static_cast<const char*>(buffer);
	size_t done = 0;
	status_t status = B_OK;
	while (done < size) {
		ssize_t written = Write(in + done, size - done);
		if (written < 0) {
			status = status_t(written);
			break;
		}
		// A write that takes nothing ends the loop with an error, as in ReadExactly.
		if (written == 0) {
			status = B_IO_ERROR;
			break;
		}
		done += size_t(written);
	}
	if (bytesWritten != NULL)
		*bytesWritten = done;
	return status;
}

BPositionIO::BPositionIO() {}

BPositionIO::~BPositionIO() {}

ssize_t BPositionIO::Read(void* buffer, size_t size)
{
	off_t position = Position();
	ssize_t read = ReadAt(position, buffer, size);
	// The position moves by what was really read: from 10, a read of 4 bytes leads to 14. At the
	// end of the data or on an error it stays.
	if (read > 0)
		Seek(position + read, SEEK_SET);
	return read;
}

ssize_t BPositionIO::Write(const void* buffer, size_t size)
{
	off_t position = Position();
	ssize_t written = WriteAt(position, buffer, size);
	if (written > 0)
		Seek(position + written, SEEK_SET);
	return written;
}

status_t BPositionIO::ReadAtExactly(off_t position, void* buffer, size_t size, size_t* bytesRead)
{
	char* out = static_cast<char*>(buffer);
	size_t done = 0;
	status_t status = B_OK;
	while (done < size) {
		// The offset is passed along with each call, so the stream's own position is not used
		// here.
		ssize_t read = ReadAt(position + off_t(done), out + done, size - done);
		if (read <= 0) {
			status = read < 0 ? status_t(read) : B_IO_ERROR;
			break;
		}
		done += size_t(read);
	}
	if (bytesRead != NULL)
		*bytesRead = done;
	return status;
}

status_t BPositionIO::WriteAtExactly(off_t position, const void* buffer, size_t size,
                                     size_t* bytesWritten)
{
	const char* in = static_cast<const char*>(buffer);
	size_t done = 0;
	status_t status = B_OK;
	while (done < size) {
		ssize_t written = WriteAt(position + off_t(done), in + done, size - done);
		if (written <= 0) {
			status = written < 0 ? status_t(written) : B_IO_ERROR;
			break;
		}
		done += size_t(written);
	}
	if (bytesWritten != NULL)
		*bytesWritten = done;
	return status;
}

status_t BPositionIO::SetSize(off_t size)
{
	return B_ERROR;
}

status_t BPositionIO::GetSize(off_t* size) const
{
	if (size == NULL)
		return B_BAD_VALUE;
	// Seek is not const, so the size is found by moving to the end and back. The old position is
	// restored before the error check so that a failure does not skip it.
	BPositionIO* self = const_cast<BPositionIO*>(this);
	off_t position = Position();
	off_t end = self->Seek(0, SEEK_END);
	self->Seek(position, SEEK_SET);
	if (end < 0)
		return status_t(end);
	*size = end;
	return B_OK;
}

// A new position from (position, mode), or a negative status.
static off_t NewPosition(off_t position, uint32 seekMode, off_t current, off_t end)
{
	off_t result;
	switch (seekMode) {
		case SEEK_SET:
			result = position;
			break;
		case SEEK_CUR:
			result = current + position;
			break;
		case SEEK_END:
			result = end + position;
			break;
		default:
			return B_BAD_VALUE;
	}
	// With an end of 10, SEEK_END and -4 give 6, while -11 gives B_BAD_VALUE. There is no upper
	// limit.
	return result < 0 ? off_t(B_BAD_VALUE) : result;
}

// The buffer stays the caller's: it is not copied or freed and must outlive this object. All of it
// counts as content from the start.
BMemoryIO::BMemoryIO(void* data, size_t length)
    : fReadOnly(false), fBuffer(static_cast<char*>(data)), fLength(length), fBufferSize(length),
      fPosition(0)
{
}

// The const is cast away only to share one field; fReadOnly makes WriteAt and SetSize refuse.
BMemoryIO::BMemoryIO(const void* data, size_t length)
    : fReadOnly(true), fBuffer(static_cast<char*>(const_cast<void*>(data))), fLength(length),
      fBufferSize(length), fPosition(0)
{
}

BMemoryIO::~BMemoryIO() {}

ssize_t BMemoryIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (buffer == NULL || position < 0)
		return B_BAD_VALUE;
	// Returning here also keeps the subtraction below from wrapping around.
	if (size_t(position) >= fLength)
		return 0;
	size_t count = std::min(size, fLength - size_t(position));
	memcpy(buffer, fBuffer + position, count);
	return ssize_t(count);
}

ssize_t BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (buffer == NULL || position < 0)
		return B_BAD_VALUE;
	if (size_t(position) >= fBufferSize)
		return 0;
	// The limit is the buffer, not the current length, so writing can extend content that SetSize
	// cut short. With a buffer of 16 and a length of 4, writing 8 bytes at 10 stores 6 and makes
	// the length 16.
	size_t count = std::min(size, fBufferSize - size_t(position));
	memcpy(fBuffer + position, buffer, count);
	if (size_t(position) + count > fLength)
		fLength = size_t(position) + count;
	return ssize_t(count);
}

off_t BMemoryIO::Seek(off_t position, uint32 seekMode)
{
	off_t result = NewPosition(position, seekMode, off_t(fPosition), off_t(fLength));
	if (result >= 0)
		fPosition = size_t(result);
	return result;
}

off_t BMemoryIO::Position() const
{
	return off_t(fPosition);
}

status_t BMemoryIO::SetSize(off_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	// The memory is not ours to enlarge, so the length can only move within the given buffer.
	if (size < 0 || size_t(size) > fBufferSize)
		return B_ERROR;
	fLength = size_t(size);
	return B_OK;
}

BMallocIO::BMallocIO() : fBlockSize(256), fMallocSize(0), fLength(0), fData(NULL), fPosition(0) {}

BMallocIO::~BMallocIO()
{
	free(fData);
}

ssize_t BMallocIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (buffer == NULL || position < 0)
		return B_BAD_VALUE;
	if (size_t(position) >= fLength)
		return 0;
	size_t count = std::min(size, fLength - size_t(position));
	memcpy(buffer, fData + position, count);
	return ssize_t(count);
}

ssize_t BMallocIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (buffer == NULL || position < 0)
		return B_BAD_VALUE;
	size_t end = size_t(position) + size;
	// Writing beyond the end grows the block first, and SetSize zeroes the gap: with length 10,
	// writing 4 bytes at 20 clears bytes 10 to 19.
	if (end > fLength) {
		status_t status = SetSize(off_t(end));
		if (status != B_OK)
			return status;
	}
	memcpy(fData + position, buffer, size);
	return ssize_t(size);
}

off_t BMallocIO::Seek(off_t position, uint32 seekMode)
{
	off_t result = NewPosition(position, seekMode, fPosition, off_t(fLength));
	if (result >= 0)
		fPosition = result;
	return result;
}

off_t BMallocIO::Position() const
{
	return fPosition;
}

status_t BMallocIO::SetSize(off_t size)
{
	if (size < 0)
		return B_BAD_VALUE;
	if (size == 0) {
		free(fData);
		fData = NULL;
		fMallocSize = 0;
		fLength = 0;
		return B_OK;
	}
	// The size is rounded up to whole blocks, so 300 bytes with blocks of 256 take 512. Small
	// changes then often need no realloc.
	size_t newSize = (size_t(size) + fBlockSize - 1) / fBlockSize * fBlockSize;
	if (newSize != fMallocSize) {
		char* data = static_cast<char*>(realloc(fData, newSize));
		// The old block is still valid and still held in fData, so the content survives a failed
		// resize.
		if (data == NULL)
			return B_NO_MEMORY;
		fData = data;
		fMallocSize = newSize;
	}
	// Clearing the added part also hides old bytes that were left over from an earlier shrink.
	if (size_t(size) > fLength)
		memset(fData + fLength, 0, size_t(size) - fLength);
	fLength = size_t(size);
	return B_OK;
}

void BMallocIO::SetBlockSize(size_t blockSize)
{
	// A block size of 0 would make SetSize divide by zero.
	fBlockSize = blockSize > 0 ? blockSize : 1;
}
