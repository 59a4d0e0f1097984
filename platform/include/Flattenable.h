/*
 * Declares the contract for flattening: a caller sizes a buffer with FlattenedSize, fills it
 * through Flatten, and later gives the bytes and their type code to Unflatten.
 */
#ifndef _FLATTENABLE_H
#define _FLATTENABLE_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

// An object that can be turned into bytes and back.
class BFlattenable {
public:
	virtual ~BFlattenable();

	virtual bool IsFixedSize() const = 0;
	virtual type_code TypeCode() const = 0;
	virtual ssize_t FlattenedSize() const = 0;
	virtual status_t Flatten(void* buffer, ssize_t numBytes) const = 0;
	virtual bool AllowsTypeCode(type_code code) const;
	virtual status_t Unflatten(type_code code, const void* buffer, ssize_t numBytes) = 0;
};

#include <KitHeaderEnd.h>
#endif
