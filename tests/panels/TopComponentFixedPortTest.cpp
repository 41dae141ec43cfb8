#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "tests/panels/TopComponentTestHelpers.h"
#include "tests/support/MessagePump.h"
#include "tests/support/UdpListener.h"

// The top bar's unit choice and unit names as a unit on loopback sees them.
namespace
{
class TopBarWire : public ::testing::Test
{
protected:
    TopBarWire()
    {
        EXPECT_TRUE (device.isBound());
        bar.setBounds (1, 1, 1022, 58);
    }

    ~TopBarWire() override { sendCommand.setCurrentIpAddr ({}); }

    // As if discovery had found a unit on loopback as unit k.
    void choose (int k)
    {
        auto* button = unitButtonsOf (bar)[(size_t)k - 1];
        button->setButtonText ("127.0.0.1");
        bar.buttonClicked (button);
    }

    static void edit (juce::Label& label, const juce::String& text)
    {
        label.showEditor();
        ASSERT_NE (label.getCurrentTextEditor(), nullptr);
        label.getCurrentTextEditor()->setText (text, false);
        label.hideEditor (false);
    }

    UdpListener device;
    TopComponent bar;
};
} // namespace

TEST_F (TopBarWire, ChoosingAUnitAsksItForItsStatusEveryTime)
{
    // Once a unit is chosen the watchdog's heartbeats come too.
    const auto statusRequests = [this]
    {
        auto letters = device.drainLetters();
        letters.removeString ("NS");
        return letters;
    };

    choose (2);
    EXPECT_EQ (statusRequests(), juce::StringArray ("SR"));

    choose (2);
    choose (4);
    EXPECT_EQ (statusRequests(), juce::StringArray ("SR", "SR"));
    EXPECT_EQ (sendCommand.getCurrentIpAddr(), "127.0.0.1");
}

TEST_F (TopBarWire, AnEditedNameGoesToTheChosenUnitUnlessItIsEmptyOrUnchanged)
{
    struct Edit
    {
        int chosenUnit; // 0: none yet
        int label;
        juce::String text;
        juce::StringArray sent; // U,N texts that arrive
    };

    const std::vector<Edit> table = {
        {0, 1, "Front", {}}, // no unit chosen: the sender drops it
        {3, 2, "UNIT2", {}}, // the same text: the label reports no change
        {3, 2, "", {}},
        {3, 1, "Stage left", {"Stage left"}}, // any label names the chosen unit
        {3, 3, juce::String::fromUTF8 ("Monitor \xc3\xa9"), {juce::String::fromUTF8 ("Monitor \xc3\xa9")}},
    };

    for (const auto& e : table)
    {
        if (e.chosenUnit != 0 && bar.selectedUnit != e.chosenUnit)
        {
            choose (e.chosenUnit);
            device.drain();
        }

        edit (*namesOf (bar)[(size_t)e.label - 1], e.text);

        juce::StringArray sent;

        for (const auto& m : device.drain())
        {
            if (m.letters() == "NS") // the watchdog's heartbeat
                continue;

            EXPECT_EQ (m.letters(), "UN");
            ASSERT_EQ (m.typeTags, "iis");
            sent.add (m.args[2].s);
        }

        EXPECT_EQ (sent, e.sent) << "label " << e.label << " set to \"" << e.text << "\"";
    }
}

TEST_F (TopBarWire, AUnitNameReplyShowsUnderTheChosenUnitAndSendsNothingBack)
{
    choose (3);
    device.drain();

    bar.setUnitName ("Balcony");
    pumpMessages (20);

    EXPECT_EQ (bar.unitName3.getText(), "Balcony");
    EXPECT_EQ (bar.unitName1.getText(), "UNIT1");
    auto letters = device.drainLetters();
    letters.removeString ("NS"); // the watchdog's heartbeat
    EXPECT_TRUE (letters.isEmpty()) << letters.joinIntoString (" ");
}

// The main view's Receiver binds port 9002.
TEST (TopBarInMainView, ChoosingAUnitClearsTheResponsePageEvenForTheSameUnit)
{
    UdpListener device;
    MainContentComponent view;
    auto& page = view.centerComponent.responsePage;

    for (int round = 0; round < 2; ++round)
    {
        page.setIsPrepared (true);
        {
            const juce::ScopedLock sl (FrequencyResponseAndCrossoverComponent::pathsLock);
            FrequencyResponseAndCrossoverComponent::myPath1.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
        }

        view.topComponent.unitAddress1->setButtonText ("127.0.0.1");
        view.topComponent.buttonClicked (view.topComponent.unitAddress1.get());

        EXPECT_FALSE (page.getIsPrepared());
        const juce::ScopedLock sl (FrequencyResponseAndCrossoverComponent::pathsLock);
        EXPECT_TRUE (FrequencyResponseAndCrossoverComponent::myPath1.isEmpty());
    }

    sendCommand.setCurrentIpAddr ({});
}
