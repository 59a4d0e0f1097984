/*
 * Builds a list row that carries its element's number beside the text.
 */
#include "designer/vlistitem.h"

vlistitem::vlistitem(const char* text, long number)
    : BStringItem(text, 0, true), elementNumber(number)
{
}
