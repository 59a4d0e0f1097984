// Ports: named queues of (code, bytes) records. A write never waits for the
// reader and never drops a record; the capacity is only reported.
#include <OS.h>

#include "platform/kernel/Deadline.h"
#include "platform/kernel/IdTable.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Record {
	int32 code;
	std::vector<char> bytes;
};

// The lock guards the fields below it. A closed port refuses writes but still hands out the
// records it holds; a deleted one gives out nothing.
struct Port {
	std::mutex lock;
	std::condition_variable_any changed;
	std::deque<Record> records;
	std::string name;
	int32 capacity = 0;
	int32 totalCount = 0;
	bool closed = false;
	bool deleted = false;
};

using PortTable = kit::IdTable<Port>;

// Allocated once and not freed, so threads still running while the process exits can go on using
// it.
PortTable& Ports()
{
	static PortTable* table = new PortTable;
	return *table;
}

// Waits for a record; B_BAD_PORT_ID once the port is deleted, or closed and
// empty.
status_t WaitForRecord(Port& port, std::unique_lock<std::mutex>& lock, uint32 flags,
                       bigtime_t timeout)
{
	// A closed port counts as ready so that its readers wake up; whether a record is left is
	// sorted out after the wait.
	auto ready = [&] { return port.deleted || !port.records.empty() || port.closed; };
	kit::Deadline deadline(flags, timeout);
	if (!deadline.Wait(port.changed, lock, ready)) {
		// The wait failed through a timeout or because this thread was killed. The port's lock
		// goes first, since kill_point may hold the thread here while it is suspended, and writers
		// would then be stuck.
		lock.unlock();
		kit::kill_point();
		// Reached by a killed thread that kill_point let go on, because it is unwinding or running
		// its exit callbacks.
		if (kit::current_stop_token().stop_requested())
			return B_INTERRUPTED;
		// A relative timeout of 0 is a poll and gives B_WOULD_BLOCK; a relative 1000 that runs
		// out, or an absolute time already past, gives B_TIMED_OUT.
		return deadline.IsImmediate(flags, timeout) ? B_WOULD_BLOCK : B_TIMED_OUT;
	}
	if (port.deleted || port.records.empty())
		return B_BAD_PORT_ID;
	return B_OK;
}

} // namespace

port_id create_port(int32 capacity, const char* name)
{
	if (capacity < 1)
		return B_BAD_VALUE;
	auto port = std::make_shared<Port>();
	port->capacity = capacity;
	// strnlen bounds the read, so a longer name is cut to B_OS_NAME_LENGTH - 1 characters.
	port->name = name != NULL ? std::string(name, strnlen(name, B_OS_NAME_LENGTH - 1)) : "";
	return Ports().Add(std::move(port));
}

port_id find_port(const char* name)
{
	if (name == NULL)
		return B_BAD_VALUE;
	// When several ports share the name, the lowest id wins, which is the oldest port.
	port_id port = Ports().Find([&](Port& candidate) { return candidate.name == name; });
	return port >= 0 ? port : port_id(B_NAME_NOT_FOUND);
}

status_t write_port_etc(port_id id, int32 code, const void* buffer, size_t bufferSize, uint32 flags,
                        bigtime_t timeout)
{
	if (buffer == NULL && bufferSize > 0)
		return B_BAD_VALUE;
	std::shared_ptr<Port> port = Ports().Get(id);
	if (port == nullptr)
		return B_BAD_PORT_ID;
	// The bytes are copied before the lock is taken, which keeps the locked part short and lets
	// the caller reuse its buffer on return.
	Record record{code, std::vector<char>(static_cast<const char*>(buffer),
	                                      static_cast<const char*>(buffer) + bufferSize)};
	{
		std::lock_guard<std::mutex> guard(port->lock);
		// Checked again under the lock, as the port may have been deleted since Get.
		if (port->closed || port->deleted)
			return B_BAD_PORT_ID;
		port->records.push_back(std::move(record));
		port->totalCount++;
	}
	port->changed.notify_all();
	return B_OK;
}

status_t write_port(port_id port, int32 code, const void* buffer, size_t bufferSize)
{
	return write_port_etc(port, code, buffer, bufferSize, 0, 0);
}

// Takes the oldest record off the queue. A buffer that is too small loses the rest: reading a 10
// byte record into 4 bytes returns 4 and drops the other 6. Call port_buffer_size_etc first to
// learn the size.
ssize_t read_port_etc(port_id id, int32* code, void* buffer, size_t bufferSize, uint32 flags,
                      bigtime_t timeout)
{
	if (code == NULL || (buffer == NULL && bufferSize > 0))
		return B_BAD_VALUE;
	kit::kill_point();
	std::shared_ptr<Port> port = Ports().Get(id);
	if (port == nullptr)
		return B_BAD_PORT_ID;
	std::unique_lock<std::mutex> lock(port->lock);
	status_t status = WaitForRecord(*port, lock, flags, timeout);
	if (status != B_OK)
		return status;
	// Moved out under the lock, so the copy to the caller's buffer can run without it.
	Record record = std::move(port->records.front());
	port->records.pop_front();
	lock.unlock();
	*code = record.code;
	size_t size = std::min(bufferSize, record.bytes.size());
	if (size > 0)
		memcpy(buffer, record.bytes.data(), size);
	return ssize_t(size);
}

ssize_t read_port(port_id port, int32* code, void* buffer, size_t bufferSize)
{
	return read_port_etc(port, code, buffer, bufferSize, 0, 0);
}

// Waits like a read but leaves the record queued. With several readers, another one may take that
// record before the caller reads it.
ssize_t port_buffer_size_etc(port_id id, uint32 flags, bigtime_t timeout)
{
	kit::kill_point();
	std::shared_ptr<Port> port = Ports().Get(id);
	if (port == nullptr)
		return B_BAD_PORT_ID;
	std::unique_lock<std::mutex> lock(port->lock);
	status_t status = WaitForRecord(*port, lock, flags, timeout);
	if (status != B_OK)
		return status;
	return ssize_t(port->records.front().bytes.size());
}

ssize_t port_buffer_size(port_id port)
{
	return port_buffer_size_etc(port, 0, 0);
}

ssize_t port_count(port_id id)
{
	std::shared_ptr<Port> port = Ports().Get(id);
	if (port == nullptr)
		return B_BAD_PORT_ID;
	std::lock_guard<std::mutex> guard(port->lock);
	return ssize_t(port->records.size());
}

status_t close_port(port_id id)
{
	std::shared_ptr<Port> port = Ports().Get(id);
	if (port == nullptr)
		return B_BAD_PORT_ID;
	{
		std::lock_guard<std::mutex> guard(port->lock);
		port->closed = true;
	}
	// Wakes every reader: those finding the queue empty return B_BAD_PORT_ID.
	port->changed.notify_all();
	return B_OK;
}

status_t delete_port(port_id id)
{
	// Leaving the table stops new lookups; threads already holding the port learn of it from the
	// deleted flag.
	std::shared_ptr<Port> port = Ports().Remove(id);
	if (port == nullptr)
		return B_BAD_PORT_ID;
	{
		std::lock_guard<std::mutex> guard(port->lock);
		port->deleted = true;
		port->records.clear();
	}
	port->changed.notify_all();
	return B_OK;
}

status_t get_port_info(port_id id, port_info* info)
{
	if (info == NULL)
		return B_BAD_VALUE;
	std::shared_ptr<Port> port = Ports().Get(id);
	if (port == nullptr)
		return B_BAD_PORT_ID;
	std::lock_guard<std::mutex> guard(port->lock);
	info->port = id;
	info->team = getpid();
	snprintf(info->name, sizeof(info->name), "%s", port->name.c_str());
	info->capacity = port->capacity;
	info->queue_count = int32(port->records.size());
	// Counts the records ever written, and reading does not lower it; queue_count is what waits
	// now.
	info->total_count = port->totalCount;
	return B_OK;
}
