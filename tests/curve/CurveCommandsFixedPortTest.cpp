/*
 * Checks the UDP messages that the curve editor's apply and reset buttons send. CurveWire points
 * the global sendCommand at the loopback address and paints the editor once. It then clicks a
 * button and keeps only the DP and AT messages that a UdpListener receives. expectCurveMessage
 * checks each message's count, From, To, flag and leading block entries, and requires the rest of
 * the 128-float block to be zero.
 */
#include "app/Globals.h"
#include "tests/support/CurveTestHelpers.h"
#include "tests/support/MessagePump.h"
#include "tests/support/UdpListener.h"

namespace
{
// The editor of the fixed window, painted once, sending to a loopback device.
struct CurveWire : public EditorFixture
{
    CurveWire()
    {
        // Without an address nothing is sent, as NothingLeavesWithoutAUnit shows.
        sendCommand.setCurrentIpAddr ("127.0.0.1");
        // One paint stores the editor's size and curve, as a first display would.
        render();
    }

    // Clears the global address so that it does not carry over into later tests.
    ~CurveWire() override { sendCommand.setCurrentIpAddr ({}); }

    // The curve commands that a click sends. Other test programs on this
    // machine may send to the loopback device port at the same time, so
    // only D,P and A,T count.
    std::vector<DecodedMessage> click (juce::Button& button)
    {
        button.triggerClick();
        pumpMessages();

        std::vector<DecodedMessage> curve;

        for (auto& m : device.drain())
            if (m.letters() == "DP" || m.letters() == "AT")
                curve.push_back (std::move (m));

        return curve;
    }

    UdpListener device;
};

// Args 0 and 1 are ints left unchecked here, then n, From, To, the flag, and 128 floats. The
// floats hold n x values, then n y values, then zeros.
const juce::String curveTypeTags = "iiiffi" + juce::String::repeatedString ("f", 128);

// n, From, To, flag and the first entries of the block; the rest must be 0.
void expectCurveMessage (const DecodedMessage& m, const char* letters, int n, float from, float to,
                         std::initializer_list<float> data)
{
    ASSERT_EQ (m.letters(), letters);
    ASSERT_EQ (m.typeTags, curveTypeTags);
    EXPECT_EQ (m.args[2].i, n);
    EXPECT_EQ (m.args[3].f, from);
    EXPECT_EQ (m.args[4].f, to);
    EXPECT_EQ (m.args[5].i, 1);

    size_t i = 6;

    for (auto v : data)
    {
        EXPECT_EQ (m.args[i].f, v) << letters << " entry " << i - 6;
        ++i;
    }

    for (; i < m.args.size(); ++i)
        EXPECT_EQ (m.args[i].f, 0.0f) << letters << " entry " << i - 6;
}
} // namespace

TEST_F (CurveWire, ApplySendsTheStartLayout)
{
    ASSERT_TRUE (device.isBound());
    const auto sent = click (*editor.applyButton);

    ASSERT_EQ (sent.size(), 2u);
    // The DP block holds x 1, the handles 300 and 500, and 24000, then y 112 four times. AT holds
    // the same points converted, with rest-line y 112 becoming -0.7421875.
    expectCurveMessage (sent[0], "DP", 4, 13.0f, 688.0f, {1, 300, 500, 24000, 112, 112, 112, 112});
    expectCurveMessage (sent[1], "AT", 4, 19.583008f, 24000.0f,
                        {1, 419.97021f, 3428.2512f, 24000, -0.7421875f, -0.7421875f, -0.7421875f, -0.7421875f});
}

TEST_F (CurveWire, ResetToFlatSendsGainsOfExactlyZero)
{
    ASSERT_TRUE (device.isBound());

    for (auto x : {100, 200, 600})
        addHandle (x, 40);

    const auto sent = click (*editor.resetButton);

    ASSERT_EQ (sent.size(), 2u);
    expectCurveMessage (sent[0], "DP", 4, 13.0f, 688.0f, {1, 300, 500, 24000, 112, 112, 112, 112});
    // After a reset, AT gains are exactly 0 while DP keeps y 112, and the three added handles are
    // gone.
    expectCurveMessage (sent[1], "AT", 4, 19.583008f, 24000.0f, {1, 419.97021f, 3428.2512f, 24000, 0, 0, 0, 0});
    EXPECT_EQ (editor.points.size(), 2);
}

TEST_F (CurveWire, ApplyWithoutControlPoints)
{
    ASSERT_TRUE (device.isBound());

    {
        const juce::ScopedLock lock (editor.points.getLock());
        editor.points.clear (true);
    }

    const auto sent = click (*editor.applyButton);

    ASSERT_EQ (sent.size(), 2u);
    // With no handles, only the two end entries are left, so n is 2.
    expectCurveMessage (sent[0], "DP", 2, 13.0f, 688.0f, {1, 24000, 112, 112});
    expectCurveMessage (sent[1], "AT", 2, 19.583008f, 24000.0f, {1, 24000, -0.7421875f, -0.7421875f});
}

TEST_F (CurveWire, SixtyFourPointsSendTheSixtyTwoLeftmost)
{
    ASSERT_TRUE (device.isBound());

    {
        const juce::ScopedLock lock (editor.points.getLock());
        editor.points.clear (true);
    }

    // Added from right to left; sent from left to right, the two rightmost cut.
    for (int i = 63; i >= 0; --i)
        addHandle (20 + 10 * i, 20 + i);

    ASSERT_EQ (editor.points.size(), 64);

    const auto sent = click (*editor.applyButton);

    ASSERT_EQ (sent.size(), 2u);
    const auto& dp = sent[0];
    ASSERT_EQ (dp.typeTags, curveTypeTags);
    // n is 64: the 62 handles plus the ends at 1 and 24000, which take block slots 0 and 63.
    EXPECT_EQ (dp.args[2].i, 64);

    for (int i = 0; i < 62; ++i)
    {
        EXPECT_EQ (dp.args[(size_t)(6 + 1 + i)].f, (float)(20 + 10 * i));
        EXPECT_EQ (dp.args[(size_t)(6 + 65 + i)].f, (float)(20 + i));
    }

    EXPECT_EQ (dp.args[6 + 63].f, 24000.0f);
    EXPECT_EQ (dp.args[6 + 127].f, 112.0f);
    // num counts only the handles that were sent.
    EXPECT_EQ (CurveComponent::num, 62);
}

TEST_F (CurveWire, NothingLeavesWithoutAUnit)
{
    ASSERT_TRUE (device.isBound());
    // With the address cleared, neither button sends anything.
    sendCommand.setCurrentIpAddr ({});

    EXPECT_TRUE (click (*editor.applyButton).empty());
    EXPECT_TRUE (click (*editor.resetButton).empty());
}
