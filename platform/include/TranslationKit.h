#ifndef _TRANSLATION_KIT_H
#define _TRANSLATION_KIT_H
#include <KitHeaderBegin.h>

#include <BitmapStream.h>
#include <TranslationDefs.h>
#include <TranslationErrors.h>
#include <TranslationUtils.h>
#include <Translator.h>
#include <TranslatorFormats.h>
#include <TranslatorRoster.h>

#include <KitHeaderEnd.h>
#endif
