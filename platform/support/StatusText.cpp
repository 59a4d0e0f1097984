// strerror() that knows the kits' status codes: programs of the platform pass
// a status_t to it as readily as an errno value. The C library's own numbers
// keep the C library's texts.
#include <Errors.h>
#include <SupportDefs.h>

#include <stdio.h>
#include <string.h>

namespace {

// One row of the lookup table. The text pointer refers to a string literal, so a pointer handed
// out stays valid for the whole run and nobody has to free it.
struct StatusText {
	status_t code;
	const char* text;
};

// Searched from the top: if two constants have the same value, the earlier row supplies the text
// and the later one is not reached. The order is otherwise free, since nothing relies on sorted
// codes. B_OK has no row, so it gets the C library's text.
const StatusText kTexts[] = {
    {B_ERROR, "General system error"},
    {B_NO_MEMORY, "Out of memory"},
    {B_IO_ERROR, "I/O error"},
    {B_PERMISSION_DENIED, "Permission denied"},
    {B_BAD_INDEX, "Index not in range for the data set"},
    {B_BAD_TYPE, "Bad argument type passed to function"},
    {B_BAD_VALUE, "Invalid Argument"},
    {B_MISMATCHED_VALUES, "Mismatched values passed to function"},
    {B_NAME_NOT_FOUND, "Name not found"},
    {B_NAME_IN_USE, "Name in use"},
    {B_TIMED_OUT, "Operation timed out"},
    {B_INTERRUPTED, "Interrupted system call"},
    {B_WOULD_BLOCK, "Operation would block"},
    {B_CANCELED, "Operation canceled"},
    {B_NO_INIT, "Initialization failed"},
    {B_BUSY, "Device/File/Resource busy"},
    {B_NOT_ALLOWED, "Operation not allowed"},
    {B_BAD_DATA, "Bad data"},
    {B_DONT_DO_THAT, "Operation not permitted"},
    {B_BAD_SEM_ID, "Bad semaphore ID"},
    {B_NO_MORE_SEMS, "No more semaphores"},
    {B_BAD_THREAD_ID, "Bad thread ID"},
    {B_NO_MORE_THREADS, "No more threads"},
    {B_BAD_THREAD_STATE, "Thread is inappropriate state"},
    {B_BAD_TEAM_ID, "Operation on invalid team"},
    {B_NO_MORE_TEAMS, "No more teams"},
    {B_BAD_PORT_ID, "Bad port ID"},
    {B_NO_MORE_PORTS, "No more ports available"},
    {B_BAD_IMAGE_ID, "Bad image ID"},
    {B_BAD_ADDRESS, "Bad address"},
    {B_NOT_AN_EXECUTABLE, "Not an executable"},
    {B_MISSING_LIBRARY, "Missing library"},
    {B_MISSING_SYMBOL, "Symbol not found"},
    {B_UNKNOWN_EXECUTABLE, "Unknown executable format"},
    {B_LEGACY_EXECUTABLE, "Application cannot be run"},
    {B_BAD_REPLY, "Bad reply"},
    {B_DUPLICATE_REPLY, "Duplicate reply"},
    {B_MESSAGE_TO_SELF, "Can't send message to self"},
    {B_BAD_HANDLER, "Bad handler"},
    {B_ALREADY_RUNNING, "Already running"},
    {B_LAUNCH_FAILED, "Launch failed"},
    {B_AMBIGUOUS_APP_LAUNCH, "Ambiguous app launch"},
    {B_UNKNOWN_MIME_TYPE, "Unknown MIME type"},
    {B_BAD_SCRIPT_SYNTAX, "Bad script syntax"},
    {B_LAUNCH_FAILED_NO_RESOLVE_LINK, "Could not resolve a link"},
    {B_LAUNCH_FAILED_EXECUTABLE, "File is mistakenly marked as executable"},
    {B_LAUNCH_FAILED_APP_NOT_FOUND, "Application could not be found"},
    {B_LAUNCH_FAILED_APP_IN_TRASH, "The application is in the trash"},
    {B_LAUNCH_FAILED_NO_PREFERRED_APP, "There is no preferred application for this type of file"},
    {B_LAUNCH_FAILED_FILES_APP_NOT_FOUND,
     "This file has a preferred app, but it could not be found"},
    {B_BAD_MIME_SNIFFER_RULE, "Bad sniffer rule"},
    {B_NOT_A_MESSAGE, "Data is not a message"},
    {B_SHUTDOWN_CANCELLED, "System shutdown cancelled"},
    {B_SHUTTING_DOWN, "System shutting down"},
    {B_FILE_ERROR, "Bad file descriptor"},
    {B_FILE_NOT_FOUND, "File not found"},
    {B_FILE_EXISTS, "File or Directory already exists"},
    {B_ENTRY_NOT_FOUND, "No such file or directory"},
    {B_NAME_TOO_LONG, "File or Directory name too long"},
    {B_NOT_A_DIRECTORY, "Not a directory"},
    {B_DIRECTORY_NOT_EMPTY, "Directory not empty"},
    {B_DEVICE_FULL, "No space left on device"},
    {B_READ_ONLY_DEVICE, "Read-only file system"},
    {B_IS_A_DIRECTORY, "Is a directory"},
    {B_NO_MORE_FDS, "Too many open files"},
    {B_CROSS_DEVICE_LINK, "Cross-device link"},
    {B_LINK_LIMIT, "Too many symbolic links"},
    {B_BUSTED_PIPE, "Broken pipe"},
    {B_UNSUPPORTED, "Operation not supported"},
    {B_PARTITION_TOO_SMALL, "Partition too small to contain filesystem"},
    {B_TOO_MANY_ARGS, "Argument too big"},
    {B_FILE_TOO_LARGE, "File too large"},
    {B_DEVICE_NOT_FOUND, "No such device"},
    {B_RESULT_NOT_REPRESENTABLE, "Result too large"},
    {B_BUFFER_OVERFLOW, "Value too large for defined type"},
    {B_NOT_SUPPORTED, "Not supported"},
    {B_NO_TRANSLATOR, "No translator found"},
    {B_ILLEGAL_DATA, "Illegal data"},
    {B_NOT_INITIALIZED, "Not initialized"},
    {B_BAD_VIEW, "Bad view"},
};

} // namespace

// Defined with C linkage under the standard name, so callers need no special call to get these
// texts. The table is tried first and wins over the C library for the codes it lists; any other
// value goes on to strerror_r().
extern "C" char* strerror(int error)
{
	for (const StatusText& entry : kTexts) {
		// The cast is there because strerror() returns a plain char* by standard. The text is
		// still a literal, so a caller must not write to it.
		if (entry.code == error)
			return const_cast<char*>(entry.text);
	}
	// strerror_r (the GNU form) is the C library's own text.
	static thread_local char buffer[64];
	// Calling strerror() here would re-enter this function without end. The GNU strerror_r() may
	// return a pointer to a fixed text and leave buffer unused, so its result is what must be
	// returned, not buffer. One buffer per thread keeps other threads from overwriting the text,
	// though a later call on the same thread may. A text of more than 63 characters written to it
	// is cut to fit.
	return strerror_r(error, buffer, sizeof(buffer));
}
