#ifndef _KERNEL_KIT_H
#define _KERNEL_KIT_H
#include <KitHeaderBegin.h>

#include <OS.h>

#include <KitHeaderEnd.h>
#endif
