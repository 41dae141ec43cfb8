/*
 * Drives the main view's file menu as a user would. Each item runs through menuCallback while a
 * ChooserTyper types a file into the chooser and records the chooser's title and folder and
 * whether it takes that file. The tests then check the file's text or what loading it restored:
 * currentPos, the editor's points, the text note, menuTick and the alerts shown.
 */
#include "app/MainComponent.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/FileDialogs.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TempMusicFolder.h"

#include <gtest/gtest.h>

// The file menu's save and load as a user meets them: the chooser's title
// and folder, a typed path and Return.
namespace
{
struct FileMenu : public ::testing::Test
{
    ~FileMenu() override
    {
        // currentPos is static and outlives the view, so it is reset to 13 here along with any
        // open alert.
        closeAllAlerts();
        pumpMessages();
        CurveComponent::setCurrentPos (13.0f);
    }

    // Runs a menu item with `file` typed into its chooser.
    std::unique_ptr<ChooserTyper> choose (int item, const juce::File& file)
    {
        // Made before the item runs, so it is in place when the chooser opens. It is returned so
        // the test can read what it recorded.
        auto typer = std::make_unique<ChooserTyper> (file);
        view.topComponent.menuCallback (item);
        return typer;
    }

    TempMusicFolder music;
    MainContentComponent view;
    CurveComponent& editor = view.centerComponent.curveDesignPage.curveEditor;
};
} // namespace

TEST_F (FileMenu, SavesAndLoadsACurveFileThroughTheChooser)
{
    const auto file = music.file ("room.curve");
    // Set to 40 so the saved file can be told from the default of 13.
    CurveComponent::setCurrentPos (40.0f);

    const auto saved = choose (1, file);
    EXPECT_EQ (saved->title, "Open From");
    EXPECT_EQ (saved->folder, music.music());
    EXPECT_TRUE (saved->takesTheFile);
    EXPECT_FALSE (saved->takesOtherExtensions);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains ("<currentPos currentPos=\"40\"/>"));

    // Back to 13 with no points, so that only loading the file can bring back 40 and the two
    // points.
    CurveComponent::setCurrentPos (13.0f);
    {
        const juce::ScopedLock lock (editor.points.getLock());
        editor.points.clear();
    }

    const auto loaded = choose (2, file);
    EXPECT_EQ (loaded->title, "Open From");
    EXPECT_TRUE (loaded->takesTheFile);
    EXPECT_FALSE (loaded->takesOtherExtensions);
    EXPECT_EQ (CurveComponent::currentPos, 40.0f);
    EXPECT_EQ (editor.points.size(), 2);
    EXPECT_EQ (view.topComponent.menuTick, 1);
}

TEST_F (FileMenu, SavesAParameterFileThroughTheChooser)
{
    const auto file = music.file ("room.parameter");

    const auto seen = choose (3, file);
    EXPECT_EQ (seen->title, "Open From");
    EXPECT_EQ (seen->folder, music.music());
    EXPECT_TRUE (seen->takesTheFile);
    EXPECT_FALSE (seen->takesOtherExtensions);

    // The parameter save ends in an alert titled with a single space. Messages are pumped until it
    // shows, for up to 250 rounds.
    for (int i = 0; i < 250 && ! shownAlertTitles().contains (" "); ++i)
        pumpMessages (20);

    EXPECT_TRUE (shownAlertTitles().contains (" "));
    EXPECT_TRUE (file.loadFileAsString().contains ("<micGain ml=\"190\"/>"));
}

TEST_F (FileMenu, LoadsAParameterFileThroughTheChooserAndWarnsOfAMissingOne)
{
    const auto file = music.file ("room.parameter");
    // Holds only currentPos and a note, which the load must apply.
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n \n<allValue>"
                          "<currentPos currentPos=\"40\"/><textNote textNote=\"typed\"/></allValue>");

    const auto loaded = choose (4, file);
    EXPECT_EQ (loaded->title, "Open From");
    EXPECT_EQ (loaded->folder, music.music());
    EXPECT_TRUE (loaded->takesTheFile);
    EXPECT_FALSE (loaded->takesOtherExtensions);
    EXPECT_EQ (CurveComponent::currentPos, 40.0f);
    EXPECT_EQ (view.bottomMeasureComponent.getTextNote()->getText(), "typed");
    EXPECT_EQ (view.topComponent.menuTick, 3);
    EXPECT_TRUE (shownAlertTitles().isEmpty());

    // The framework's own chooser does not hand back a file that does not
    // exist, so a file gone by the time it is opened stands for one.
    auto missing = music.file ("gone.parameter");
    // Called directly, because a file gone before it is opened stands for a missing one.
    view.topComponent.OpenPara (missing);
    pumpMessages();

    EXPECT_EQ (shownAlertTitles(), juce::StringArray ("Failed to open file..."));
    // The failed open leaves the note and menuTick as the earlier load set them.
    EXPECT_EQ (view.bottomMeasureComponent.getTextNote()->getText(), "typed");
    EXPECT_EQ (view.topComponent.menuTick, 3);
}
