// What fuzz targets share: the input read a byte at a time, and a check that
// stops the run.
#ifndef TESTS_FUZZ_INPUT_H
#define TESTS_FUZZ_INPUT_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

namespace fuzz {

inline void Check(bool condition)
{
	if (!condition)
		abort();
}

// Bytes taken from the front of the input, zero once it is used up.
struct Input {
	const uint8_t* data;
	size_t size;

	uint8_t Next()
	{
		if (size == 0)
			return 0;
		size--;
		return *data++;
	}
};

} // namespace fuzz

#endif
