#ifndef _TRANSLATION_ERRORS_H
#define _TRANSLATION_ERRORS_H
#include <KitHeaderBegin.h>

// B_NO_TRANSLATOR, B_ILLEGAL_DATA and B_NOT_INITIALIZED.
#include <Errors.h>

#include <KitHeaderEnd.h>
#endif
