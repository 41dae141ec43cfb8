#pragma once

#include "lookandfeel/MeterLook.h"

// The output meters of the output panel and the output-band panel; draws
// exactly as LookAndFeel101, which serves the input side.
class LookAndFeel102 : public MeterLook
{
};
