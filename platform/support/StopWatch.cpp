/*
 * Measures elapsed microseconds as the clock minus a start time; suspending freezes the end time,
 * and resuming moves the start forward by the pause.
 */
#include <StopWatch.h>

#include <stdio.h>
#include <string.h>

BStopWatch::BStopWatch(const char* name, bool silent)
    : fName(name != NULL ? name : ""), fSilent(silent)
{
	Reset();
}

BStopWatch::~BStopWatch()
{
	if (!fSilent)
		printf("StopWatch \"%s\": %" B_PRId64 " usecs.\n", fName, ElapsedTime());
}

void BStopWatch::Suspend()
{
	if (fSuspendTime == 0)
		fSuspendTime = system_time();
}

void BStopWatch::Resume()
{
	if (fSuspendTime != 0) {
		// Started at 100, suspended at 150, resumed at 180: fStart becomes 130, so 50 have still
		// elapsed.
		fStart += system_time() - fSuspendTime;
		fSuspendTime = 0;
	}
}

bigtime_t BStopWatch::Lap()
{
	bigtime_t now = ElapsedTime();
	// The index wraps, so the eleventh lap overwrites the first.
	fLaps[fLap % 10] = now;
	fLap++;
	return now;
}

bigtime_t BStopWatch::ElapsedTime() const
{
	bigtime_t end = fSuspendTime != 0 ? fSuspendTime : system_time();
	return end - fStart;
}

void BStopWatch::Reset()
{
	fStart = system_time();
	fSuspendTime = 0;
	memset(fLaps, 0, sizeof(fLaps));
	fLap = 0;
}

const char* BStopWatch::Name() const
{
	return fName;
}
