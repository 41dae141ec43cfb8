#include "app/MainComponent.h"
#include "curve/CurveEditorState.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/FileDialogs.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TempMusicFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

// The file menu's save and load as a user meets them: the chooser's title
// and folder, a typed path and Return.
namespace
{
struct FileMenu : public ::testing::Test
{
    ~FileMenu() override
    {
        closeAllAlerts();
        pumpMessages();
        CurveComponent::setCurrentPos (13.0f);
    }

    // Runs a menu item with `file` typed into its chooser.
    std::unique_ptr<ChooserTyper> choose (int item, const juce::File& file)
    {
        auto typer = std::make_unique<ChooserTyper> (file);
        view.topComponent.menuCallback (item);
        return typer;
    }

    TempMusicFolder music;
    MainContentComponent view{0}; // any free reply port, none of the device's
    CurveComponent& editor = view.centerComponent.curveDesignPage.curveEditor;
};
} // namespace

TEST_F (FileMenu, SavesAndLoadsACurveFileThroughTheChooser)
{
    const auto file = music.file ("room.curve");
    CurveComponent::setCurrentPos (40.0f);

    const auto saved = choose (1, file);
    EXPECT_EQ (saved->title, "Open From");
    EXPECT_EQ (saved->folder, music.music());
    EXPECT_TRUE (saved->takesTheFile);
    EXPECT_FALSE (saved->takesOtherExtensions);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains ("<currentPos currentPos=\"40\"/>"));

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

    for (int i = 0; i < 250 && ! shownAlertTitles().contains (" "); ++i)
        pumpMessages (20);

    EXPECT_TRUE (shownAlertTitles().contains (" "));
    EXPECT_TRUE (file.loadFileAsString().contains ("<micGain ml=\"190\"/>"));
}

TEST_F (FileMenu, LoadsAParameterFileThroughTheChooserAndWarnsOfAMissingOne)
{
    const auto file = music.file ("room.parameter");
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
    view.topComponent.OpenPara (missing);
    pumpMessages();

    EXPECT_EQ (shownAlertTitles(), juce::StringArray ("Failed to open file..."));
    EXPECT_EQ (view.bottomMeasureComponent.getTextNote()->getText(), "typed");
    EXPECT_EQ (view.topComponent.menuTick, 3);
}

// A save whose name lies in a linked folder and is a link that climbs out
// of it with "..": the file the system reaches that way gets the content,
// no file appears where the names alone would lead, and only then is the
// save ok.
TEST_F (FileMenu, ASaveThroughALinkedFolderWritesTheFileTheSystemReaches)
{
    CurveComponent::setCurrentPos (40.0f);

    // Saves `file`; the alerts it showed, as their texts.
    const auto saveCurve = [this] (const juce::File& file)
    {
        EXPECT_TRUE (CurveEditorState::saveFile (editor, file));
        pumpMessages();
        return shownAlertTexts();
    };

    const auto saveParameters = [this] (const juce::File& file)
    {
        view.topComponent.startParameterSave (file);

        for (int i = 0;
             i < 250 && (shownAlertTitles().contains ("busy saving parameters") || shownAlertTitles().isEmpty()); ++i)
            pumpMessages (20);

        return shownAlertTexts();
    };

    struct Case
    {
        const char* extension;
        std::function<juce::StringArray (const juce::File&)> save;
        juce::String saidWhenOk; // the alerts' texts, joined by "|"
        const char* written;
    };

    const Case cases[] = {
        {"curve", saveCurve, {}, "<currentPos currentPos=\"40\"/>"},
        {"parameter", saveParameters, " . save parameter ok!", "<micGain ml=\"190\"/>"},
    };

    for (const auto& c : cases)
    {
        const auto ext = juce::String (".") + c.extension;
        const auto base = music.file (c.extension);
        const auto real = base.getChildFile ("real");
        const auto linkdir = base.getChildFile ("linkdir");
        const auto target = real.getChildFile ("target" + ext);
        ASSERT_TRUE (real.getChildFile ("sub").createDirectory());
        ASSERT_TRUE (linkdir.createDirectory());
        ASSERT_TRUE (target.replaceWithText ("OLD"));
        ASSERT_EQ (::symlink (real.getChildFile ("sub").getFullPathName().toRawUTF8(),
                              linkdir.getChildFile ("s").getFullPathName().toRawUTF8()),
                   0);
        ASSERT_EQ (::symlink (("../target" + ext).toRawUTF8(),
                              real.getChildFile ("sub/rel" + ext).getFullPathName().toRawUTF8()),
                   0);

        EXPECT_EQ (c.save (linkdir.getChildFile ("s/rel" + ext)).joinIntoString ("|"), c.saidWhenOk) << c.extension;
        EXPECT_TRUE (target.loadFileAsString().contains (c.written)) << c.extension;

        const auto names = [] (const juce::File& folder)
        {
            juce::StringArray found;

            for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
                found.add (f.getFileName());

            found.sort (false);
            return found.joinIntoString (" ");
        };

        EXPECT_EQ (names (linkdir), "s") << c.extension;
        EXPECT_EQ (names (real), "sub target" + ext) << c.extension;
        EXPECT_EQ (names (real.getChildFile ("sub")), "rel" + ext) << c.extension;
        EXPECT_TRUE (real.getChildFile ("sub/rel" + ext).isSymbolicLink()) << c.extension;

        closeAllAlerts();
        pumpMessages();
    }
}
