/*
 * Walks the whole default main view and checks that every non-blank label and button text fits the
 * width it is drawn in. collectCuts recurses through the children and measures each widget with
 * the font and box its look-and-feel uses. It counts every text it checks and records each one
 * that TextFit reports as not kept whole. The test then adds one failure per recorded cut, and it
 * requires more than 30 checks so that an empty walk cannot pass.
 */
#include <gtest/gtest.h>

#include "app/MainComponent.h"
#include "lookandfeel/ButtonEx.h"
#include "panels/CustomButton.h"
#include "tests/support/MessagePump.h"
#include "tools/shared/TextFit.h"

namespace
{
// One text that did not fit: the kind of widget, its text, its measured width and the width it
// had.
struct Cut
{
    juce::String what;
    juce::String text;
    float width;
    float box;
};

// Each label and button of the view, measured in the font and the box its
// look draws it with, shown or on a page behind.
void collectCuts (juce::Component& c, std::vector<Cut>& cuts, int& checked)
{
    // A widget without a size is not laid out and never shows.
    if (c.getWidth() <= 0 || c.getHeight() <= 0)
        return;

    // Blank texts are neither counted nor recorded; whole is TextFit's verdict on whether the text
    // shows in full.
    const auto check = [&] (const char* what, const juce::String& text, const juce::Font& font, float box, bool whole)
    {
        if (text.trim().isEmpty())
            return;

        ++checked;

        if (! whole)
            cuts.push_back ({what, text, font.getStringWidthFloat (text), box});
    };

    auto& look = c.getLookAndFeel();

    if (auto* label = dynamic_cast<juce::Label*> (&c))
    {
        const auto font = look.getLabelFont (*label);
        // The label's text area is its bounds less the border its look-and-feel reports, and the
        // label's minimum horizontal scale lets TextFit squeeze the text before it counts as cut.
        const auto area = look.getLabelBorderSize (*label).subtractedFrom (label->getLocalBounds());
        check ("label", label->getText(), font, (float)area.getWidth(),
               TextFit::fittedTextKeepsWhole (font, label->getText(), (float)area.getWidth(),
                                              label->getMinimumHorizontalScale()));
    }
    else if (auto* button = dynamic_cast<juce::TextButton*> (&c))
    {
        const auto font = look.getTextButtonFont (*button, button->getHeight());
        const auto width =
            (float)TextFit::textButtonTextWidth (button->getWidth(), button->getHeight(), font.getHeight());
        check ("text button", button->getButtonText(), font, width,
               TextFit::fittedTextKeepsWhole (font, button->getButtonText(), width));
    }
    else if (dynamic_cast<CustomButton*> (&c) != nullptr || dynamic_cast<ButtonEx*> (&c) != nullptr)
    {
        // CustomButton and ButtonEx texts are measured in a font of height 15 across the button's
        // full width.
        const juce::Font font (15.0f);
        auto& b = static_cast<juce::Button&> (c);
        const auto width = (float)b.getWidth();
        check ("button", b.getButtonText(), font, width, TextFit::drawTextKeepsWhole (font, b.getButtonText(), width));
    }

    for (auto* child : c.getChildren())
        collectCuts (*child, cuts, checked);
}
} // namespace

TEST (MainViewTextFit, EveryLabelAndButtonOfTheDefaultViewFits)
{
    MainContentComponent view{0}; // any free reply port, none of the device's
    pumpMessages();               // the panels' start-up selections

    std::vector<Cut> cuts;
    int checked = 0;
    collectCuts (view, cuts, checked);

    EXPECT_GT (checked, 30);

    for (const auto& cut : cuts)
        ADD_FAILURE() << cut.what << " \"" << cut.text << "\" is " << cut.width << " wide, its box " << cut.box;
}
