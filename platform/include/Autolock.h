/*
 * Ties a lock to a scope: each constructor takes it, the destructor gives it back, and Unlock can
 * do so earlier.
 */
#ifndef _AUTOLOCK_H
#define _AUTOLOCK_H
#include <KitHeaderBegin.h>

#include <Locker.h>
#include <Looper.h>

// Locks a BLocker or a BLooper for the lifetime of the object.
class BAutolock {
public:
	BAutolock(BLooper* looper) : fLocker(NULL), fLooper(looper), fIsLocked(looper->Lock()) {}
	BAutolock(BLocker* locker) : fLocker(locker), fLooper(NULL), fIsLocked(locker->Lock()) {}
	BAutolock(BLocker& locker) : fLocker(&locker), fLooper(NULL), fIsLocked(locker.Lock()) {}
	~BAutolock() { Unlock(); }

	bool IsLocked() const { return fIsLocked; }

	void Unlock()
	{
		// True after a failed Lock as well as after an earlier Unlock, so the destructor does not
		// release a lock it does not hold.
		if (!fIsLocked)
			return;
		fIsLocked = false;
		if (fLooper != NULL)
			fLooper->Unlock();
		else
			fLocker->Unlock();
	}

private:
	BAutolock(const BAutolock&);
	BAutolock& operator=(const BAutolock&);

	BLocker* fLocker;
	BLooper* fLooper;
	bool fIsLocked;
};

#include <KitHeaderEnd.h>
#endif
