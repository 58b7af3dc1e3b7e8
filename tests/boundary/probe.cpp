// Compiled by the boundary tests against one library's usage requirements:
// with TALDRIFT_PROBE_PRIVATE it asks for a header of the core's own, which
// only taldrift_core_private may hand out; without it, for the public ones.

#ifdef TALDRIFT_PROBE_PRIVATE
#include "flight/flight.h"
#endif
#include "taldrift/form1.h"

int TaldriftProbe() { return static_cast<int>(taldrift::ControlId::ButOver); }
