#ifndef _BEEP_H
#define _BEEP_H

#include <InterfaceDefs.h>

#endif
