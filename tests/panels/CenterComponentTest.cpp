/*
 * Tests the centre host, which holds two pages behind two tabs. It checks which page is in front,
 * the tabs' text colours, the layout, the host's own painting, and how a ButtonEx tab draws. Both
 * pages stay visible; the page in front is the later of the two among the host's children, and a
 * click in the page area confirms it takes the mouse. Tab drawing is checked by painting single
 * button states and comparing images pixel by pixel.
 */
#include <gtest/gtest.h>

#include "tests/support/PixelChecks.h"

#include "panels/CenterComponent.h"
#include "tests/support/MessagePump.h"

namespace
{
// The host at its size in the main view.
class CentreHost : public ::testing::Test
{
protected:
    CentreHost()
    {
        // The bounds the host has in the main view. It is made visible because getComponentAt
        // skips invisible components.
        host.setBounds (171, 61, 723, 358);
        host.setVisible (true);
    }

    // The page that lies in front among the host's children.
    juce::Component* pageInFront()
    {
        const auto& children = host.getChildren();

        // Walks the children from last to first, since a later child is drawn above and hit first.
        // Returns the first of the two pages met, or nullptr if neither is a child.
        for (int i = children.size(); --i >= 0;)
            if (children[i] == &host.curveDesignPage || children[i] == &host.responsePage)
                return children[i];

        return nullptr;
    }

    // Which component takes a click in the middle of the page area.
    juce::Component* clickedAt (juce::Point<int> p) { return host.getComponentAt (p); }

    CenterComponent host;
};

juce::Image paintButton (ButtonEx& button, bool over, bool down)
{
    return PixelChecks::paintButtonState (button, over, down);
}

using PixelChecks::sameImages;

bool hasColour (const juce::Image& image, juce::Colour colour)
{
    // Matches the full ARGB value, alpha included; an empty image gives false.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) == colour)
                return true;
    return false;
}

bool isAll (const juce::Image& image, juce::Colour colour)
{
    // An empty image gives true, as the loops never run.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != colour)
                return false;
    return true;
}
} // namespace

TEST_F (CentreHost, StartsWithTheResponsePageInFrontAndItsTabOrange)
{
    EXPECT_EQ (host.curveDesignTab->getButtonText(), "Curve Design");
    EXPECT_EQ (host.responseTab->getButtonText(), "Frequency Response & CrossOver");
    EXPECT_EQ (host.responseTab->textColour, juce::Colours::orange);
    EXPECT_EQ (host.curveDesignTab->textColour, juce::Colours::white);

    // Both tabs share the face fill, are visible, and are children of the host itself.
    for (auto* tab : {host.curveDesignTab.get(), host.responseTab.get()})
    {
        EXPECT_EQ (tab->backgroundColour, PixelChecks::face);
        EXPECT_TRUE (tab->isVisible());
        EXPECT_EQ (tab->getParentComponent(), &host);
    }

    EXPECT_EQ (pageInFront(), &host.responsePage);
    EXPECT_TRUE (host.curveDesignPage.isVisible());
    // Both pages stay visible, so only their order among the children decides which one takes the
    // click.
    EXPECT_TRUE (host.responsePage.isVisible());
    auto* hit = clickedAt ({300, 200});
    EXPECT_TRUE (hit == &host.responsePage || host.responsePage.isParentOf (hit));
}

TEST_F (CentreHost, ATabBringsItsPageToTheFrontAndColoursItself)
{
    struct Click
    {
        ButtonEx* tab;
        juce::Component* front;
    };

    // Repeated clicks check that the tab of the page already in front keeps that page in front and
    // leaves the colours unchanged.
    const std::vector<Click> clicks = {
        {host.curveDesignTab.get(), &host.curveDesignPage},
        {host.curveDesignTab.get(), &host.curveDesignPage}, // again: nothing changes
        {host.responseTab.get(), &host.responsePage},
        {host.responseTab.get(), &host.responsePage},
        {host.curveDesignTab.get(), &host.curveDesignPage},
    };

    for (const auto& click : clicks)
    {
        click.tab->triggerClick();
        // triggerClick is handled asynchronously, so the message loop must run before checking.
        pumpMessages (20);

        const auto curveInFront = click.front == &host.curveDesignPage;
        EXPECT_EQ (pageInFront(), click.front);
        EXPECT_EQ (host.curveDesignTab->textColour, curveInFront ? juce::Colours::orange : juce::Colours::white);
        EXPECT_EQ (host.responseTab->textColour, curveInFront ? juce::Colours::white : juce::Colours::orange);

        // The page in front takes the mouse; the other still lies beneath.
        auto* hit = clickedAt ({300, 200});
        EXPECT_TRUE (hit == click.front || click.front->isParentOf (hit));
        EXPECT_TRUE (host.curveDesignPage.isVisible() && host.responsePage.isVisible());
    }
}

TEST_F (CentreHost, PlacesTabsAndBothPages)
{
    EXPECT_EQ (host.curveDesignTab->getBounds(), juce::Rectangle<int> (20, 5, 100, 20));
    EXPECT_EQ (host.responseTab->getBounds(), juce::Rectangle<int> (160, 5, 210, 20));
    // Both pages fill the host below the tabs: height 358 - 31 = 327, full width 723.
    EXPECT_EQ (host.curveDesignPage.getBounds(), juce::Rectangle<int> (0, 31, 723, 327));
    EXPECT_EQ (host.responsePage.getBounds(), juce::Rectangle<int> (0, 31, 723, 327));

    host.setSize (20, 10);
    // When the host is shorter than the 31-pixel tab strip, the page height comes out as 0 rather
    // than negative.
    EXPECT_EQ (host.responsePage.getHeight(), 0);
}

TEST_F (CentreHost, PaintsTheFaceTheTabRuleAndTheTabDivider)
{
    // Starts fully transparent, and calling paint directly draws the host alone without its
    // children.
    juce::Image image (juce::Image::ARGB, host.getWidth(), host.getHeight(), true);
    {
        juce::Graphics g (image);
        host.paint (g);
    }

    // Grey points lie on the outline edges, the rule at y 30 across the width, and the divider at
    // x 140 from y 0 to 29.
    for (auto p : {juce::Point<int> (0, 100), juce::Point<int> (722, 100), juce::Point<int> (300, 0),
                   juce::Point<int> (300, 357), juce::Point<int> (5, 30), juce::Point<int> (700, 30),
                   juce::Point<int> (140, 0), juce::Point<int> (140, 15), juce::Point<int> (140, 29)})
        EXPECT_EQ (image.getPixelAt (p.x, p.y), juce::Colours::grey) << p.toString();

    // Face points lie just off the rule and the divider. At x 140 below the rule is face, so the
    // divider stops at y 29.
    for (auto p : {juce::Point<int> (300, 29), juce::Point<int> (300, 31), juce::Point<int> (139, 15),
                   juce::Point<int> (141, 15), juce::Point<int> (140, 31), juce::Point<int> (300, 200)})
        EXPECT_EQ (image.getPixelAt (p.x, p.y), PixelChecks::face) << p.toString();
}

TEST (TabButton, DrawsFillAndCentredTextTheSameInEveryState)
{
    ButtonEx tab ("Curve Design");
    // A new tab starts with grey text and a transparent fill.
    EXPECT_EQ (tab.textColour, juce::Colours::grey);
    EXPECT_EQ (tab.backgroundColour, juce::Colour());

    tab.setSize (100, 20);
    tab.textColour = juce::Colours::orange;
    tab.backgroundColour = PixelChecks::face;

    const auto idle = paintButton (tab, false, false);
    EXPECT_TRUE (sameImages (idle, paintButton (tab, true, false)));
    EXPECT_TRUE (sameImages (idle, paintButton (tab, true, true)));
    tab.setToggleState (true, juce::dontSendNotification);
    // Hovered, pressed and toggled states all give the same image as idle.
    EXPECT_TRUE (sameImages (idle, paintButton (tab, false, false)));

    // The corners show the fill, as the centred text does not reach them.
    EXPECT_EQ (idle.getPixelAt (0, 0), PixelChecks::face);
    EXPECT_EQ (idle.getPixelAt (99, 19), PixelChecks::face);
    EXPECT_TRUE (hasColour (idle, juce::Colours::orange));
}

TEST (TabButton, TheDefaultFillIsTransparentAndAnEmptyTextDrawsOnlyTheFill)
{
    ButtonEx tab ("");
    tab.setSize (100, 20);
    // With empty text and the default fill, nothing opaque is drawn.
    EXPECT_TRUE (isAll (paintButton (tab, false, false), juce::Colour()));

    tab.backgroundColour = juce::Colours::black;
    EXPECT_TRUE (isAll (paintButton (tab, false, false), juce::Colours::black));

    ButtonEx text ("Tab");
    text.setSize (100, 20);
    text.textColour = juce::Colours::white;
    const auto image = paintButton (text, false, false);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour());
    EXPECT_FALSE (isAll (image, juce::Colour()));
}

TEST (TabButton, ATextTooWideEndsInAnEllipsis)
{
    // The framework's own drawing of the text, shortened with an ellipsis,
    // differs from the unshortened one; the tab must match the shortened.
    const juce::String longText ("Frequency Response & CrossOver and much more than fits");
    ButtonEx tab (longText);
    tab.setSize (100, 20);
    tab.textColour = juce::Colours::white;
    const auto drawn = paintButton (tab, false, false);

    // Drawn the way the tab must draw, with font 15, centred, and an ellipsis allowed by the last
    // argument. The unshortened copy differs only in that argument, so matching one and not the
    // other proves the text was shortened.
    juce::Image expected (juce::Image::ARGB, 100, 20, true);
    {
        juce::Graphics g (expected);
        g.setColour (juce::Colours::white);
        g.setFont (15.0f);
        g.drawText (longText, 0, 0, 100, 20, juce::Justification::centred, true);
    }

    EXPECT_TRUE (sameImages (drawn, expected));

    juce::Image unshortened (juce::Image::ARGB, 100, 20, true);
    {
        juce::Graphics g (unshortened);
        g.setColour (juce::Colours::white);
        g.setFont (15.0f);
        g.drawText (longText, 0, 0, 100, 20, juce::Justification::centred, false);
    }

    EXPECT_FALSE (sameImages (drawn, unshortened));
}
