#pragma once

#include "link/CacheFiles.h"

// How many points a target curve has at most, wherever it is held.
namespace CurveLimits
{
// The control points the editor holds; a curve or parameter file restores
// no more.
constexpr int maxHandles = 64;

// The points, ends included, of a D,P point block and so of the device's
// "despoint" cache.
constexpr int maxBlockPoints = CacheFiles::despointPoints;
} // namespace CurveLimits
