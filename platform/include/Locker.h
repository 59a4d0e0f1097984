#ifndef _LOCKER_H
#define _LOCKER_H
#include <KitHeaderBegin.h>

#include <OS.h>
#include <SupportDefs.h>

// A recursive lock owned by a thread; nested Lock calls by the owner succeed.
class BLocker {
public:
	BLocker();
	BLocker(const char* name);
	BLocker(bool benaphoreStyle);
	BLocker(const char* name, bool benaphoreStyle);
	virtual ~BLocker();

	status_t InitCheck() const;

	bool Lock();
	status_t LockWithTimeout(bigtime_t timeout);
	void Unlock();

	thread_id LockingThread() const;
	// True when the calling thread holds the lock.
	bool IsLocked() const;
	int32 CountLocks() const;
	int32 CountLockRequests() const;
	sem_id Sem() const;
	const char* Name() const;

private:
	BLocker(const BLocker&);
	BLocker& operator=(const BLocker&);

	struct Data;
	Data* fData;
};

#include <KitHeaderEnd.h>
#endif
