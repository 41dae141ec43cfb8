/*
 * Keeps each active reason as one bit of an unsigned mask, indexed by the enum's value. For each
 * area it answers whether any reason covering that area is set.
 */
#include "model/DeafReasons.h"

namespace
{
unsigned bit (DeafReasons::Reason reason)
{
    return 1u << (unsigned)reason;
}
} // namespace

void DeafReasons::set (Reason reason, bool on)
{
    // Setting a reason twice, or clearing one that is not set, leaves the mask unchanged.
    held = on ? (held | bit (reason)) : (held & ~bit (reason));
}

bool DeafReasons::holds (Reason reason) const
{
    return (held & bit (reason)) != 0;
}

bool DeafReasons::isDeaf (Area area) const
{
    switch (area)
    {
    case Area::window:
        return holds (Reason::upload);
    case Area::view:
        return holds (Reason::measuringPhase) || holds (Reason::applyingCrossover);
    case Area::outputPanel:
    case Area::topBar:
        return holds (Reason::levelCheck);
    case Area::measurePanel:
        return holds (Reason::levelCheck) || holds (Reason::measureModeOff);
    }

    return false;
}
