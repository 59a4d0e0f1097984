#ifndef VORN_APP_INTERFACE_FONTS_H
#define VORN_APP_INTERFACE_FONTS_H

#include <Font.h>

// The process's copies of the interface fonts, made by the application and
// replaced when the system fonts change; null until the application exists.
extern BFont* be_plain_font2;
extern BFont* be_bold_font2;
extern BFont* be_fixed_font2;

#endif
