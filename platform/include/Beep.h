#ifndef _BEEP_H
#define _BEEP_H
#include <KitHeaderBegin.h>

#include <InterfaceDefs.h>

#include <KitHeaderEnd.h>
#endif
