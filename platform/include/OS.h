/*
 * Declares the kernel-level calls with C linkage, so C and C++ code can share them. Semaphores,
 * ports and threads are named by integer ids that a create, spawn or find call returns and that
 * the other calls take. Calls that can wait often come in pairs, where the _etc form adds flags
 * and, in most cases, a timeout. Details come back through structures or pointers the caller
 * supplies, while the return value carries a status, a size or an id.
 */
#ifndef _OS_H
#define _OS_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

#include <signal.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// Counts the terminating zero, so a name field of this size holds at most 31 bytes of text.
#define B_OS_NAME_LENGTH 32
#define B_PAGE_SIZE 4096
// The largest signed 64-bit value. Adding it to a current time would overflow, so test for it
// before computing a deadline.
#define B_INFINITE_TIMEOUT (9223372036854775807LL)

// Flags of the *_etc calls.
enum {
	// Each value is a single bit, so flags combine with bitwise or.
	B_CAN_INTERRUPT = 0x01,
	B_CHECK_PERMISSION = 0x04,
	B_TIMEOUT = 0x08,
	// Shares its bit with B_TIMEOUT, so the two cannot be told apart and a plain timeout counts
	// from now. An absolute one has its own bit.
	B_RELATIVE_TIMEOUT = 0x08,
	B_ABSOLUTE_TIMEOUT = 0x10,
	B_KILL_CAN_INTERRUPT = 0x20,
	B_DO_NOT_RESCHEDULE = 0x02
};

// Semaphores.
sem_id create_sem(int32 count, const char* name);
status_t delete_sem(sem_id sem);
status_t acquire_sem(sem_id sem);
status_t acquire_sem_etc(sem_id sem, int32 count, uint32 flags, bigtime_t timeout);
status_t release_sem(sem_id sem);
status_t release_sem_etc(sem_id sem, int32 count, uint32 flags);
status_t get_sem_count(sem_id sem, int32* threadCount);

// Ports.
typedef struct port_info {
	port_id port;
	team_id team;
	char name[B_OS_NAME_LENGTH];
	int32 capacity;
	int32 queue_count;
	int32 total_count;
} port_info;

port_id create_port(int32 capacity, const char* name);
port_id find_port(const char* name);
// The signed result carries either a byte count or a negative error, so check the sign before
// using it as a size.
ssize_t read_port(port_id port, int32* code, void* buffer, size_t bufferSize);
ssize_t read_port_etc(port_id port, int32* code, void* buffer, size_t bufferSize, uint32 flags,
                      bigtime_t timeout);
status_t write_port(port_id port, int32 code, const void* buffer, size_t bufferSize);
status_t write_port_etc(port_id port, int32 code, const void* buffer, size_t bufferSize,
                        uint32 flags, bigtime_t timeout);
status_t close_port(port_id port);
status_t delete_port(port_id port);
// Gives the size of the next waiting message, so a reader can allocate a buffer before read_port.
// With several readers, another may take that message in between.
ssize_t port_buffer_size(port_id port);
ssize_t port_buffer_size_etc(port_id port, uint32 flags, bigtime_t timeout);
ssize_t port_count(port_id port);
status_t get_port_info(port_id port, port_info* info);

// Threads.
typedef int32 (*thread_func)(void* data);
#define thread_entry thread_func

// Numbering starts at 1, so a zeroed thread_info holds none of these states.
typedef enum {
	B_THREAD_RUNNING = 1,
	B_THREAD_READY,
	B_THREAD_RECEIVING,
	B_THREAD_ASLEEP,
	B_THREAD_SUSPENDED,
	B_THREAD_WAITING
} thread_state;

#define B_IDLE_PRIORITY 0
#define B_LOWEST_ACTIVE_PRIORITY 1
#define B_LOW_PRIORITY 5
#define B_NORMAL_PRIORITY 10
#define B_DISPLAY_PRIORITY 15
#define B_URGENT_DISPLAY_PRIORITY 20
#define B_REAL_TIME_DISPLAY_PRIORITY 100
#define B_URGENT_PRIORITY 110
#define B_REAL_TIME_PRIORITY 120

#define B_SYSTEM_TEAM 1
#define B_CURRENT_TEAM 0

typedef struct {
	thread_id thread;
	team_id team;
	char name[B_OS_NAME_LENGTH];
	thread_state state;
	int32 priority;
	sem_id sem;
	bigtime_t user_time;
	bigtime_t kernel_time;
	void* stack_base;
	void* stack_end;
} thread_info;

// A spawned thread waits until resume_thread (or wait_for_thread) starts it.
thread_id spawn_thread(thread_func function, const char* name, int32 priority, void* data);
status_t resume_thread(thread_id thread);
status_t wait_for_thread(thread_id thread, status_t* returnValue);
// Ends the calling thread, which must have been made by spawn_thread.
void exit_thread(status_t status);
// A killed or suspended thread stops at its next kernel call that waits.
status_t kill_thread(thread_id thread);
status_t suspend_thread(thread_id thread);
// Runs callback(data) as the calling thread ends; the last added runs first.
status_t on_exit_thread(void (*callback)(void*), void* data);
status_t rename_thread(thread_id thread, const char* newName);
status_t set_thread_priority(thread_id thread, int32 newPriority);
// The calling thread for NULL, else the kit thread of that name.
thread_id find_thread(const char* name);
status_t get_thread_info(thread_id thread, thread_info* info);
// Thread ids are Linux thread ids; a process id signals the whole process.
int send_signal(thread_id thread, unsigned int signal);

// Message passing between threads.
status_t send_data(thread_id thread, int32 code, const void* buffer, size_t bufferSize);
// The result is the code passed to send_data, not a byte count, and the sender's id is written
// through the first pointer.
int32 receive_data(thread_id* sender, void* buffer, size_t bufferSize);
bool has_data(thread_id thread);

// Time.
enum { B_SYSTEM_TIMEBASE = 0 };

bigtime_t system_time(void);
nanotime_t system_time_nsecs(void);
status_t snooze(bigtime_t amount);
status_t snooze_etc(bigtime_t amount, int timeBase, uint32 flags);
// Takes a point in time on the given time base, where snooze takes a duration. A periodic loop
// that adds its interval to the last wake time therefore does not drift.
status_t snooze_until(bigtime_t time, int timeBase);
uint32 real_time_clock(void);
bigtime_t real_time_clock_usecs(void);

// Atomic operations; each returns the previous value.
int32 atomic_add(int32* value, int32 addValue);
int32 atomic_and(int32* value, int32 andValue);
int32 atomic_or(int32* value, int32 orValue);
int32 atomic_set(int32* value, int32 newValue);
// Stores newValue only if the current value equals testAgainst; the new value comes first in the
// arguments. With 5 stored, newValue 9 and testAgainst 5 return 5 and leave 9, while testAgainst 4
// also returns 5 but changes nothing. The swap happened exactly when the result equals
// testAgainst.
int32 atomic_test_and_set(int32* value, int32 newValue, int32 testAgainst);
int32 atomic_get(int32* value);
int64 atomic_add64(int64* value, int64 addValue);
int64 atomic_and64(int64* value, int64 andValue);
int64 atomic_or64(int64* value, int64 orValue);
int64 atomic_set64(int64* value, int64 newValue);
int64 atomic_test_and_set64(int64* value, int64 newValue, int64 testAgainst);
int64 atomic_get64(int64* value);

// System.
typedef struct {
	bigtime_t boot_time;
	uint32 cpu_count;
	uint64 max_pages;
	uint64 used_pages;
	uint32 used_threads;
	uint32 used_teams;
	char kernel_name[B_OS_NAME_LENGTH];
} system_info;

status_t get_system_info(system_info* info);

void debugger(const char* message);

#ifdef __cplusplus
}
#endif

#include <KitHeaderEnd.h>
#endif
