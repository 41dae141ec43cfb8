#include <gtest/gtest.h>

#include "model/DeafReasons.h"

namespace
{
using Reason = DeafReasons::Reason;
using Area = DeafReasons::Area;

// Which parts each reason keeps from the mouse.
TEST (DeafReasons, EachReasonCoversItsParts)
{
    struct
    {
        Reason reason;
        std::initializer_list<Area> deaf;
    } const cases[] = {
        {Reason::levelCheck, {Area::outputPanel, Area::measurePanel, Area::topBar}},
        {Reason::measureModeOff, {Area::measurePanel}},
        {Reason::measuringPhase, {Area::view}},
        {Reason::applyingCrossover, {Area::view}},
        {Reason::upload, {Area::window}},
    };

    for (const auto& c : cases)
    {
        DeafReasons reasons;
        reasons.set (c.reason, true);
        EXPECT_TRUE (reasons.holds (c.reason));

        for (auto area : DeafReasons::areas)
            EXPECT_EQ (reasons.isDeaf (area), std::find (c.deaf.begin(), c.deaf.end(), area) != c.deaf.end())
                << "reason " << (int)c.reason << ", area " << (int)area;

        reasons.set (c.reason, false);

        for (auto area : DeafReasons::areas)
            EXPECT_FALSE (reasons.isDeaf (area)) << "reason " << (int)c.reason << ", area " << (int)area;
    }
}

// A part hears again only when the last reason covering it has ended, in
// whatever order they end; ending a reason twice, or one that never held,
// changes nothing.
TEST (DeafReasons, APartHearsOnlyOnceTheLastReasonEnds)
{
    DeafReasons reasons;
    reasons.set (Reason::applyingCrossover, true);
    reasons.set (Reason::measuringPhase, true);
    reasons.set (Reason::measuringPhase, false);
    EXPECT_TRUE (reasons.isDeaf (Area::view));
    reasons.set (Reason::measuringPhase, false);
    EXPECT_TRUE (reasons.isDeaf (Area::view));
    reasons.set (Reason::applyingCrossover, false);
    EXPECT_FALSE (reasons.isDeaf (Area::view));

    reasons.set (Reason::measureModeOff, true);
    reasons.set (Reason::levelCheck, true);
    reasons.set (Reason::levelCheck, false);
    EXPECT_TRUE (reasons.isDeaf (Area::measurePanel));
    EXPECT_FALSE (reasons.isDeaf (Area::topBar));
    EXPECT_FALSE (reasons.isDeaf (Area::view));
}
} // namespace
