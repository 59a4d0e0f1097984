/*
 * Translates C library error numbers into status codes, for a given number or for the calling
 * thread's current errno.
 */
#ifndef KIT_ERRNO_STATUS_H
#define KIT_ERRNO_STATUS_H

#include <Errors.h>
#include <SupportDefs.h>

#include <errno.h>

namespace kit {

// The status code that stands for a C library error number.
inline status_t StatusForErrno(int error)
{
	switch (error) {
		case 0:
			return B_OK;
		case ENOMEM:
			return B_NO_MEMORY;
		case EIO:
			return B_IO_ERROR;
		case EACCES:
		case EPERM:
			return B_PERMISSION_DENIED;
		case EINVAL:
			return B_BAD_VALUE;
		case ETIMEDOUT:
			return B_TIMED_OUT;
		case EINTR:
			return B_INTERRUPTED;
		// On Linux EWOULDBLOCK has the same value, so a separate case for it would not compile.
		case EAGAIN:
			return B_WOULD_BLOCK;
		case ECANCELED:
			return B_CANCELED;
		case EBUSY:
			return B_BUSY;
		case ENOENT:
		// Linux reports a missing extended attribute this way, so it is treated like a missing
		// entry.
		case ENODATA:
			return B_ENTRY_NOT_FOUND;
		case EEXIST:
			return B_FILE_EXISTS;
		case ENAMETOOLONG:
			return B_NAME_TOO_LONG;
		case ENOTDIR:
			return B_NOT_A_DIRECTORY;
		case ENOTEMPTY:
			return B_DIRECTORY_NOT_EMPTY;
		case ENOSPC:
		// A used-up disk quota looks to the caller like a full disk.
		case EDQUOT:
			return B_DEVICE_FULL;
		case EROFS:
			return B_READ_ONLY_DEVICE;
		case EISDIR:
			return B_IS_A_DIRECTORY;
		case EMFILE:
		case ENFILE:
			return B_NO_MORE_FDS;
		case EXDEV:
			return B_CROSS_DEVICE_LINK;
		case ELOOP:
			return B_LINK_LIMIT;
		case EPIPE:
			return B_BUSTED_PIPE;
		case ENOTSUP:
			return B_NOT_SUPPORTED;
		case EBADF:
			return B_FILE_ERROR;
		case E2BIG:
			return B_TOO_MANY_ARGS;
		case EFBIG:
			return B_FILE_TOO_LARGE;
		case ENODEV:
		case ENXIO:
			return B_DEVICE_NOT_FOUND;
		case ERANGE:
			return B_RESULT_NOT_REPRESENTABLE;
		case EOVERFLOW:
			return B_BUFFER_OVERFLOW;
		case ESRCH:
			return B_BAD_THREAD_ID;
		case ENOEXEC:
			return B_NOT_AN_EXECUTABLE;
		case EFAULT:
			return B_BAD_ADDRESS;
		// Numbers not listed become the general error, and the original number is lost.
		default:
			return B_ERROR;
	}
}

// The status code for the current errno.
inline status_t ErrnoStatus()
{
	// Call this straight after the failed call, before another library call can change errno.
	return StatusForErrno(errno);
}

} // namespace kit

#endif
