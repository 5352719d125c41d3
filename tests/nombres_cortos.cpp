// The same caller as nombres_cortos.c, compiled as C++.
#include "nombres_cortos.c"
