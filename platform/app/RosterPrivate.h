#ifndef KIT_ROSTER_PRIVATE_H
#define KIT_ROSTER_PRIVATE_H

#include <SupportDefs.h>

#include <string>

namespace kit {

// Makes a signature launchable: the executable to run and its app flags
// (B_SINGLE_LAUNCH, B_MULTIPLE_LAUNCH, B_EXCLUSIVE_LAUNCH).
void RegisterApplication(const char* signature, const char* executable, uint32 flags);
void UnregisterApplication(const char* signature);

// Marks this process as running the application until it ends or
// UnmarkRunning is called.
void MarkRunning(const char* signature);
void UnmarkRunning();

// The running program's own executable, resolved.
std::string SelfExecutable();

} // namespace kit

#endif
