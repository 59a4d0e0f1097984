#ifndef _TRANSLATION_KIT_H
#define _TRANSLATION_KIT_H

#include <TranslationUtils.h>

#endif
