/*
 * Passes data between threads, reports on the machine and ends the process on a debugger call.
 * Thread data travels through a port per receiving thread, made by whichever side asks first, with
 * the sender's id packed in front of the payload. System figures come from Linux's sysinfo,
 * sysconf and uname.
 */
#include <OS.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <vector>

namespace {

// Each thread's mailbox for send_data is a port made on first use.
class Mailboxes {
public:
	// Lookup and creation share one lock, so two first users get the same port. A failed creation
	// is not stored, and the next call tries again.
	port_id For(thread_id thread)
	{
		std::lock_guard<std::mutex> guard(fLock);
		auto found = fPorts.find(thread);
		if (found != fPorts.end())
			return found->second;
		port_id port = create_port(1, "thread mailbox");
		if (port >= 0)
			fPorts[thread] = port;
		return port;
	}

	// Creates no mailbox: a thread without one simply has no data.
	bool Has(thread_id thread)
	{
		std::lock_guard<std::mutex> guard(fLock);
		auto found = fPorts.find(thread);
		return found != fPorts.end() && port_count(found->second) > 0;
	}

private:
	std::mutex fLock;
	std::map<thread_id, port_id> fPorts;
};

Mailboxes& TheMailboxes()
{
	static Mailboxes* mailboxes = new Mailboxes;
	return *mailboxes;
}

} // namespace

status_t send_data(thread_id thread, int32 code, const void* buffer, size_t bufferSize)
{
	if (thread <= 0)
		return B_BAD_THREAD_ID;
	if (buffer == NULL && bufferSize > 0)
		return B_BAD_VALUE;
	thread_info info;
	if (get_thread_info(thread, &info) != B_OK)
		return B_BAD_THREAD_ID;
	// The record is the sender's id followed by the payload: 6 bytes of data make a record of 10,
	// as a thread_id takes 4.
	std::vector<char> record(sizeof(thread_id) + bufferSize);
	thread_id sender = find_thread(NULL);
	memcpy(record.data(), &sender, sizeof(sender));
	if (bufferSize > 0)
		memcpy(record.data() + sizeof(sender), buffer, bufferSize);
	return write_port(TheMailboxes().For(thread), code, record.data(), record.size());
}

int32 receive_data(thread_id* sender, void* buffer, size_t bufferSize)
{
	port_id port = TheMailboxes().For(find_thread(NULL));
	// Waits until something has been sent, without removing it, to learn how much room the record
	// needs.
	ssize_t size = port_buffer_size(port);
	if (size < 0)
		return int32(size);
	std::vector<char> record(size_t(size) + sizeof(thread_id));
	int32 code = 0;
	ssize_t read = read_port(port, &code, record.data(), record.size());
	if (read < ssize_t(sizeof(thread_id)))
		return B_ERROR;
	if (sender != NULL)
		memcpy(sender, record.data(), sizeof(thread_id));
	// The id is not part of the payload. Bytes beyond the caller's buffer are lost with the
	// record.
	size_t payload = std::min(bufferSize, size_t(read) - sizeof(thread_id));
	if (payload > 0)
		memcpy(buffer, record.data() + sizeof(thread_id), payload);
	return code;
}

bool has_data(thread_id thread)
{
	return TheMailboxes().Has(thread);
}

status_t get_system_info(system_info* info)
{
	if (info == NULL)
		return B_BAD_VALUE;
	memset(info, 0, sizeof(*info));
	struct sysinfo system;
	if (sysinfo(&system) == 0) {
		// The uptime is in seconds, the clock in microseconds.
		info->boot_time = real_time_clock_usecs() - bigtime_t(system.uptime) * 1000000;
		// Memory is counted in mem_unit bytes; 0 is taken as single bytes. With units and pages
		// both of 4096 bytes, 1000 units are 1000 pages.
		uint64 unit = system.mem_unit != 0 ? system.mem_unit : 1;
		info->max_pages = uint64(system.totalram) * unit / B_PAGE_SIZE;
		info->used_pages = uint64(system.totalram - system.freeram) * unit / B_PAGE_SIZE;
		info->used_teams = system.procs;
	}
	long cpus = sysconf(_SC_NPROCESSORS_ONLN);
	info->cpu_count = cpus > 0 ? uint32(cpus) : 1;
	struct utsname names;
	if (uname(&names) == 0)
		snprintf(info->kernel_name, sizeof(info->kernel_name), "%.31s", names.sysname);
	return B_OK;
}

void debugger(const char* message)
{
	fprintf(stderr, "debugger() called: %s\n", message != NULL ? message : "");
	abort();
}
