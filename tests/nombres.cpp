// The same caller as nombres.c, compiled as C++.
#include "nombres.c"
