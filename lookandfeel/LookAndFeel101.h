#pragma once

#include "lookandfeel/MeterLook.h"

// The input meter and the measurement panel's round progress indicators.
class LookAndFeel101 : public MeterLook
{
};
