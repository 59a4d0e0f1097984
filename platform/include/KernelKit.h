#include <OS.h>
