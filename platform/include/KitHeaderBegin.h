// Marks the outermost kit header being read (with KitHeaderEnd.h), so that
// headers which bring the whole kit along do so only once every class they
// pull in can be complete: never from inside another kit header.
#ifndef _KIT_OUTER_LEVEL
#if __INCLUDE_LEVEL__ == 1
#define _KIT_OUTER_LEVEL 1
#elif __INCLUDE_LEVEL__ == 2
// A source file that includes a kit header directly puts that header at level 1 and this one at
// level 2. KitHeaderEnd.h, read from the same header, is also at level 2 and matches; read from a
// nested kit header it is at level 3 or deeper and leaves the mark alone.
#define _KIT_OUTER_LEVEL 2
#elif __INCLUDE_LEVEL__ == 3
// The number is written out because a macro defined as __INCLUDE_LEVEL__ would be expanded where
// it is tested. The comparison in KitHeaderEnd.h would then hold at each level, and a nested
// header would drop the mark too early.
#define _KIT_OUTER_LEVEL 3
#elif __INCLUDE_LEVEL__ == 4
#define _KIT_OUTER_LEVEL 4
#elif __INCLUDE_LEVEL__ == 5
#define _KIT_OUTER_LEVEL 5
#elif __INCLUDE_LEVEL__ == 6
#define _KIT_OUTER_LEVEL 6
#elif __INCLUDE_LEVEL__ == 7
#define _KIT_OUTER_LEVEL 7
#elif __INCLUDE_LEVEL__ == 8
#define _KIT_OUTER_LEVEL 8
#elif __INCLUDE_LEVEL__ == 9
#define _KIT_OUTER_LEVEL 9
#elif __INCLUDE_LEVEL__ == 10
#define _KIT_OUTER_LEVEL 10
#elif __INCLUDE_LEVEL__ == 11
#define _KIT_OUTER_LEVEL 11
#elif __INCLUDE_LEVEL__ == 12
#define _KIT_OUTER_LEVEL 12
#elif __INCLUDE_LEVEL__ == 13
#define _KIT_OUTER_LEVEL 13
#elif __INCLUDE_LEVEL__ == 14
#define _KIT_OUTER_LEVEL 14
#elif __INCLUDE_LEVEL__ == 15
#define _KIT_OUTER_LEVEL 15
#elif __INCLUDE_LEVEL__ == 16
#define _KIT_OUTER_LEVEL 16
#elif __INCLUDE_LEVEL__ == 17
#define _KIT_OUTER_LEVEL 17
#elif __INCLUDE_LEVEL__ == 18
#define _KIT_OUTER_LEVEL 18
#elif __INCLUDE_LEVEL__ == 19
#define _KIT_OUTER_LEVEL 19
#elif __INCLUDE_LEVEL__ == 20
#define _KIT_OUTER_LEVEL 20
#elif __INCLUDE_LEVEL__ == 21
#define _KIT_OUTER_LEVEL 21
#elif __INCLUDE_LEVEL__ == 22
#define _KIT_OUTER_LEVEL 22
#elif __INCLUDE_LEVEL__ == 23
#define _KIT_OUTER_LEVEL 23
#elif __INCLUDE_LEVEL__ == 24
#define _KIT_OUTER_LEVEL 24
#elif __INCLUDE_LEVEL__ == 25
#define _KIT_OUTER_LEVEL 25
#elif __INCLUDE_LEVEL__ == 26
#define _KIT_OUTER_LEVEL 26
#elif __INCLUDE_LEVEL__ == 27
#define _KIT_OUTER_LEVEL 27
#elif __INCLUDE_LEVEL__ == 28
#define _KIT_OUTER_LEVEL 28
#elif __INCLUDE_LEVEL__ == 29
#define _KIT_OUTER_LEVEL 29
#elif __INCLUDE_LEVEL__ == 30
#define _KIT_OUTER_LEVEL 30
#elif __INCLUDE_LEVEL__ == 31
#define _KIT_OUTER_LEVEL 31
#elif __INCLUDE_LEVEL__ == 32
#define _KIT_OUTER_LEVEL 32
#elif __INCLUDE_LEVEL__ == 33
#define _KIT_OUTER_LEVEL 33
#elif __INCLUDE_LEVEL__ == 34
#define _KIT_OUTER_LEVEL 34
#elif __INCLUDE_LEVEL__ == 35
#define _KIT_OUTER_LEVEL 35
#elif __INCLUDE_LEVEL__ == 36
#define _KIT_OUTER_LEVEL 36
#elif __INCLUDE_LEVEL__ == 37
#define _KIT_OUTER_LEVEL 37
#elif __INCLUDE_LEVEL__ == 38
#define _KIT_OUTER_LEVEL 38
#elif __INCLUDE_LEVEL__ == 39
#define _KIT_OUTER_LEVEL 39
#elif __INCLUDE_LEVEL__ == 40
// The last rung: a kit header at level 39 reads this one at level 40. Deeper than that no branch
// matches, so no mark is set and KitHeaderEnd.h has nothing to undefine.
#define _KIT_OUTER_LEVEL 40
#endif
#endif
