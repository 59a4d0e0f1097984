#ifndef _TRANSLATION_KIT_H
#define _TRANSLATION_KIT_H
#include <KitHeaderBegin.h>

#include <TranslationUtils.h>

#include <KitHeaderEnd.h>
#endif
