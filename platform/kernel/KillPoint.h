// Where a killed or suspended kit thread stops. Kernel calls that wait watch
// the calling thread's stop token; a kill point then ends a killed thread by
// unwinding its stack to where the thread began, so destructors run.
#ifndef KIT_KILL_POINT_H
#define KIT_KILL_POINT_H

#include <stop_token>

namespace kit {

// Thrown by a kill point; caught only where the kit thread began.
struct ThreadKilled {};

// The calling kit thread's stop token; an empty one on other threads.
std::stop_token current_stop_token();

// Ends the calling kit thread if it was killed, unless it is unwinding
// already; waits here while it is suspended.
void kill_point();

} // namespace kit

#endif
