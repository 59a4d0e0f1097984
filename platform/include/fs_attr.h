/*
 * Pairs an attribute's type code with its size in bytes.
 */
#ifndef _FS_ATTR_H
#define _FS_ATTR_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

#include <sys/types.h>

typedef struct attr_info {
	uint32 type;
	off_t size;
} attr_info;

#include <KitHeaderEnd.h>
#endif
