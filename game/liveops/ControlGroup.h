#pragma once
// The player's group in an A/B test.

#include "engine/core/EnumNames.h"

// The list's macro parameter is not named X: one member is.
#define THORNVALE_CONTROL_GROUPS(M_)                                                                             \
    M_(A, 0) M_(B, 1) M_(C, 2) M_(D, 3) M_(E, 4) M_(F, 5) M_(G, 6) M_(H, 7) M_(I, 8) M_(J, 9) M_(K, 10)           \
    M_(L, 11) M_(M, 12) M_(N, 13) M_(O, 14) M_(P, 15) M_(Q, 16) M_(R, 17) M_(S, 18) M_(T, 19) M_(U, 20)           \
    M_(V, 21) M_(W, 22) M_(X, 23) M_(Y, 24) M_(Z, 25)
THORNVALE_ENUM(ControlGroup, int, THORNVALE_CONTROL_GROUPS)
