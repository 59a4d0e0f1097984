#ifndef _STOP_WATCH_H
#define _STOP_WATCH_H
#include <KitHeaderBegin.h>

#include <OS.h>
#include <SupportDefs.h>

// Measures time from its creation; unless silent, prints the elapsed time
// when it is destroyed.
class BStopWatch {
public:
	BStopWatch(const char* name, bool silent = false);
	virtual ~BStopWatch();

	void Suspend();
	void Resume();
	// The time up to now, remembered as one of the last ten laps.
	bigtime_t Lap();
	bigtime_t ElapsedTime() const;
	void Reset();
	const char* Name() const;

private:
	BStopWatch(const BStopWatch&);
	BStopWatch& operator=(const BStopWatch&);

	bigtime_t fStart;
	bigtime_t fSuspendTime;
	bigtime_t fLaps[10];
	int32 fLap;
	const char* fName;
	bool fSilent;
};

#include <KitHeaderEnd.h>
#endif
