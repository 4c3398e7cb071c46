// Picture-mask number formatting ("####0.00;####0.00;0").
#pragma once

#include "kit/string.h"

// Up to three sections separated by ";": positive; negative; zero. A section
// is made of "#" (a digit when there is one), "0" (always a digit), "." and
// literal characters. The whole part is never cut and never replaced by "#";
// the negative section prints no sign unless it holds a "-". A missing
// section falls back to the first. Decimals are a fixed-point conversion of
// the value's exact binary value.
String FormatDoubleWithMask(double value, const String& mask);
