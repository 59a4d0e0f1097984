#ifndef _SUPPORT_KIT_H
#define _SUPPORT_KIT_H
#include <KitHeaderBegin.h>

#include <Archivable.h>
#include <Autolock.h>
#include <ByteOrder.h>
#include <DataIO.h>
#include <Errors.h>
#include <Flattenable.h>
#include <List.h>
#include <Locker.h>
#include <StopWatch.h>
#include <String.h>
#include <SupportDefs.h>
#include <TypeConstants.h>
#include <UTF8.h>

#include <KitHeaderEnd.h>
#endif
