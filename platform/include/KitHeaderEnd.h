// Ends what KitHeaderBegin.h marked, at the outermost kit header.
#if defined(_KIT_OUTER_LEVEL) && __INCLUDE_LEVEL__ == _KIT_OUTER_LEVEL
#undef _KIT_OUTER_LEVEL
#endif
