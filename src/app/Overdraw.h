#pragma once
// The overdraw measurement's GL side: every fragment drawn while it runs adds one to its
// pixel's stencil value, whether it passes the depth test or not.

#include <cstdint>

void beginOverdrawMeasure();
// Reads the stencil values of the w x h display, ends the stencil test and answers their sum.
uint64_t endOverdrawMeasure(int32_t width, int32_t height);
