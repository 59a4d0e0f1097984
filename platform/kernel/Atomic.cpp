/*
 * Implements the atomic calls for 32 and 64 bit integers on the compiler's __atomic builtins, with
 * one macro producing both sets. The operations are sequentially consistent, and those that change
 * a value return what it held before.
 */
#include <OS.h>

namespace {

// A failed exchange writes the value it found into testAgainst, and after a successful one
// testAgainst equals the old value anyway, so returning it gives the old value both ways. With 5
// stored, (9, 5) stores 9 and returns 5; with 7 stored it changes nothing and returns 7. The
// caller detects success by comparing the result with testAgainst.
template <typename T>
T TestAndSet(T* value, T newValue, T testAgainst)
{
	__atomic_compare_exchange_n(value, &testAgainst, newValue, false, __ATOMIC_SEQ_CST,
	                            __ATOMIC_SEQ_CST);
	return testAgainst;
}

} // namespace

// The suffix is pasted onto each name. The fetch builtins return the value before the operation:
// adding 3 to 4 leaves 7 and returns 4.
#define KIT_ATOMIC(suffix, Type)                                                                   \
	Type atomic_add##suffix(Type* value, Type addValue)                                            \
	{                                                                                              \
		return __atomic_fetch_add(value, addValue, __ATOMIC_SEQ_CST);                              \
	}                                                                                              \
	Type atomic_and##suffix(Type* value, Type andValue)                                            \
	{                                                                                              \
		return __atomic_fetch_and(value, andValue, __ATOMIC_SEQ_CST);                              \
	}                                                                                              \
	Type atomic_or##suffix(Type* value, Type orValue)                                              \
	{                                                                                              \
		return __atomic_fetch_or(value, orValue, __ATOMIC_SEQ_CST);                                \
	}                                                                                              \
	Type atomic_set##suffix(Type* value, Type newValue)                                            \
	{                                                                                              \
		return __atomic_exchange_n(value, newValue, __ATOMIC_SEQ_CST);                             \
	}                                                                                              \
	Type atomic_test_and_set##suffix(Type* value, Type newValue, Type testAgainst)                 \
	{                                                                                              \
		return TestAndSet(value, newValue, testAgainst);                                           \
	}                                                                                              \
	Type atomic_get##suffix(Type* value)                                                           \
	{                                                                                              \
		return __atomic_load_n(value, __ATOMIC_SEQ_CST);                                           \
	}

// The empty suffix gives the plain names, such as atomic_add, for int32.
KIT_ATOMIC(, int32)
KIT_ATOMIC(64, int64)

#undef KIT_ATOMIC
