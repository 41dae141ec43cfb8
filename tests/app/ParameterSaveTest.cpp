#include "app/DemoBackgroundThread.h"
#include "app/MainComponent.h"
#include "link/BlockMarkers.h"
#include "link/CacheFiles.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/CurveTestHelpers.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempMusicFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// "Save Parameter File" once the file is chosen: the settings of the main
// view's panels, then the caches collected on the save thread.
namespace
{
// A save held at its start until its window has gone: the save must then
// see that it was stopped.
struct HeldSave : public DemoBackgroundThread
{
    using DemoBackgroundThread::DemoBackgroundThread;

    void run() override
    {
        while (! threadShouldExit())
            wait (10);

        DemoBackgroundThread::run();
    }
};

// A save held at its start until it is released (or stopped).
struct GatedSave : public DemoBackgroundThread
{
    using DemoBackgroundThread::DemoBackgroundThread;

    static inline std::atomic<bool> released{false};

    void run() override
    {
        while (! released && ! threadShouldExit())
            wait (10);

        DemoBackgroundThread::run();
    }
};

struct ParameterSave : public ::testing::Test
{
    ~ParameterSave() override
    {
        closeAllAlerts();
        pumpMessages();
    }

    // Saves and waits for the outcome; the titles of the alerts shown.
    juce::StringArray save (const juce::File& target)
    {
        view.topComponent.startParameterSave (target);
        return outcome();
    }

    // The alerts shown once the progress window has gone; what they say is
    // kept in `texts`.
    juce::StringArray outcome()
    {
        const auto progressShown = [] { return shownAlertTitles().contains ("busy saving parameters"); };
        EXPECT_TRUE (progressShown());

        for (int i = 0; i < 250 && (progressShown() || shownAlertTitles().isEmpty()); ++i)
            pumpMessages (20);

        auto titles = shownAlertTitles();
        texts = shownAlertTexts();
        closeAllAlerts();
        pumpMessages();
        return titles;
    }

    static juce::MemoryBlock word (juce::int32 w)
    {
        juce::MemoryOutputStream out;
        out.writeInt (w);
        return out.getMemoryBlock();
    }

    std::unique_ptr<juce::XmlElement> parse (const juce::File& saved)
    {
        auto root = juce::parseXML (saved);
        EXPECT_NE (root, nullptr);
        return root;
    }

    static juce::StringArray tagsOf (const juce::XmlElement& root)
    {
        juce::StringArray tags;

        for (auto* e : root.getChildIterator())
            tags.add (e->getTagName());

        return tags;
    }

    TempMusicFolder music;
    MainContentComponent view{0}; // any free reply port, none of the device's
    juce::File file = music.file ("room.parameter");
    juce::StringArray texts;
};
} // namespace

TEST_F (ParameterSave, WritesTheSettingsInOrderAndSaysSo)
{
    // A press on the measurement panel outside its discs counts result 1.
    auto& measure = view.bottomMeasureComponent;
    measure.mouseDown (mouseAt (measure, {2.0f, 2.0f}));
    measure.getTextNote()->setText ({}, false);

    EXPECT_EQ (save (file), juce::StringArray (" "));
    EXPECT_EQ (texts, juce::StringArray (" . save parameter ok!"));
    const auto root = parse (file);
    ASSERT_NE (root, nullptr);

    EXPECT_EQ (tagsOf (*root).joinIntoString (" "),
               "circle0 circle1 p1 p2 currentPos currentPosH micGain signal m48v muteStatus bypassStatus "
               "masterValue anaAes clockSource sampleClock stereoFormat with amptitude red green blue m1mute m2mute "
               "m3mute m4mute freq1 freq2 freq3 level1 level3 level5 level7 maxNum textNote");

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("<micGain ml=\"190\"/>"));
    EXPECT_TRUE (text.contains ("<signal nl=\"-80\"/>"));
    EXPECT_TRUE (text.contains ("<maxNum maxNum=\"1\"/>"));
    EXPECT_TRUE (text.contains ("<textNote textNote=\"\"/>"));
    EXPECT_TRUE (text.contains ("<circle0 x=\"294\" y=\"106\"/>"));

    // A second save holds every element once.
    measure.getTextNote()->setText ("second \"room\"", false);
    EXPECT_EQ (save (file), juce::StringArray (" "));
    const auto again = parse (file);
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (tagsOf (*again), tagsOf (*root));
    EXPECT_EQ (again->getChildByName ("textNote")->getStringAttribute ("textNote"), "second \"room\"");
}

TEST_F (ParameterSave, AFailedWriteIsReportedNotOk)
{
    ASSERT_TRUE (file.replaceWithText ("an earlier save"));

    EXPECT_EQ (save (file.getChildFile ("under-a-file.parameter")), juce::StringArray ("Failed to save file..."));
    EXPECT_EQ (file.loadFileAsString(), "an earlier save");
}

TEST_F (ParameterSave, TakesTheLastCompleteFilesWhileARunIsOpen)
{
    // The unit has sent its registers and a left spectrum, and is sending a
    // new spectrum when the save starts: the save takes the files as they
    // were completed, without waiting for the run, which may never end.
    juce::MemoryOutputStream registers, spectrum;
    for (int i = 0; i < 14; ++i)
        registers.writeInt (100 + i);

    for (int i = 5; i < 8; ++i)
        spectrum.writeInt (i);

    for (const auto& block : {word (BlockMarkers::reg), registers.getMemoryBlock(), word (BlockMarkers::leftSpectrum),
                              spectrum.getMemoryBlock(), word (BlockMarkers::endOfRun)})
        Receiver::blockWriter.write (block);

    Receiver::blockWriter.write (word (BlockMarkers::leftSpectrum));
    Receiver::blockWriter.write (registers.getMemoryBlock());
    Receiver::blockWriter.write (registers.getMemoryBlock());

    EXPECT_EQ (save (file), juce::StringArray (" "));
    EXPECT_EQ (texts, juce::StringArray (" . save parameter ok!"));
    EXPECT_TRUE (Receiver::blockWriter.hasOpenRun());
    Receiver::blockWriter.write (word (BlockMarkers::endOfRun));

    const auto root = parse (file);
    ASSERT_NE (root, nullptr);
    ASSERT_NE (root->getChildByName ("reg13"), nullptr);
    EXPECT_EQ (root->getChildByName ("reg0")->getIntAttribute ("regValue"), 100);
    EXPECT_EQ (root->getChildByName ("reg13")->getIntAttribute ("regValue"), 113);
    ASSERT_NE (root->getChildByName ("psdl2"), nullptr);
    EXPECT_EQ (root->getChildByName ("psdl2")->getIntAttribute ("psdlValue"), 7);
    EXPECT_EQ (root->getChildByName ("psdl3"), nullptr);
}

TEST_F (ParameterSave, AFileThatBlocksItsReaderNeverFreezesTheWindow)
{
    // A FIFO in place of a spectrum: a reader that opens it may wait for a
    // writer. The save must neither wait for one nor lock the message thread
    // out, so the window keeps running. A helper opens the FIFO's other end
    // after a while, so that a blocked save would end either way.
    const auto fifo = CacheFiles::cachePath ("psd_L.bin");
    ASSERT_EQ (::mkfifo (fifo.toRawUTF8(), 0600), 0);

    std::atomic<bool> done{false};
    std::thread releaser (
        [&]
        {
            juce::Thread::sleep (1500);

            for (int i = 0; i < 200 && ! done; ++i, juce::Thread::sleep (50))
            {
                const auto fd = ::open (fifo.toRawUTF8(), O_WRONLY | O_NONBLOCK);

                if (fd >= 0)
                {
                    ::close (fd);
                    break;
                }
            }
        });

    view.topComponent.startParameterSave (file);

    // The longest the message loop was kept from running, over a second.
    juce::uint32 longestStall = 0;
    for (auto end = juce::Time::getMillisecondCounter() + 1000; juce::Time::getMillisecondCounter() < end;)
    {
        const auto before = juce::Time::getMillisecondCounter();
        pumpMessages (10);
        longestStall = juce::jmax (longestStall, juce::Time::getMillisecondCounter() - before);
    }

    // A FIFO is no regular file: it counts as a cache that cannot be opened,
    // so the save was over before the helper ever opened the other end.
    const auto titles = shownAlertTitles();
    texts = shownAlertTexts();
    closeAllAlerts();
    done = true;
    releaser.join();

    EXPECT_LT (longestStall, 500u);
    EXPECT_EQ (titles, juce::StringArray (" "));
    EXPECT_EQ (texts, juce::StringArray (" . save parameter ok!"));
    const auto root = parse (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getChildByName ("psdl0"), nullptr);
}

TEST_F (ParameterSave, ASaveStoppedBeforeItsEndNeverSaysOk)
{
    // The progress window goes away while the save still runs: the thread
    // is stopped, the file stays as it was, and the user is not told it was
    // saved.
    ASSERT_TRUE (file.replaceWithText ("an earlier save"));
    (new HeldSave (0, file, XmlChildList().add ("s", "v", "1")))->launchThread();
    pumpMessages (200);
    closeAllAlerts();

    const auto settled = []
    {
        const auto titles = shownAlertTitles();
        return ! titles.isEmpty() && ! titles.contains ("busy saving parameters");
    };

    for (int i = 0; i < 250 && ! settled(); ++i)
        pumpMessages (20);

    const auto shown = shownAlertTexts();

    EXPECT_FALSE (shown.contains (" . save parameter ok!"));
    EXPECT_EQ (shown, juce::StringArray (" . You pressed cancel!")) << shown.joinIntoString ("|");
    EXPECT_EQ (file.loadFileAsString(), "an earlier save");
}

// A save into a folder where no new file can be made, over a file the user
// may write, writes the file in place.
TEST_F (ParameterSave, WhereNoNewFileCanBeMadeTheFileIsWrittenInPlace)
{
    const auto folder = music.music().getSiblingFile ("chosen");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("room.parameter");
    ASSERT_TRUE (target.replaceWithText ("an earlier save"));

    {
        const ReadOnlyFolder readOnly (folder);

        if (! readOnly.isReadOnly())
            GTEST_SKIP() << "no folder can be made read-only here";

        EXPECT_EQ (save (target), juce::StringArray (" "));
    }

    EXPECT_EQ (texts, juce::StringArray (" . save parameter ok!"));
    const auto root = parse (target);
    ASSERT_NE (root, nullptr);
    EXPECT_NE (root->getChildByName ("textNote"), nullptr);
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*").size(), 1);
    folder.deleteRecursively();
}

// A quit asked for while a save runs (a signal, the close button) waits for
// the save to end, then quits; no box is left to show over a closing
// window, and nothing but the saved file is left.
TEST_F (ParameterSave, AQuitDuringASaveWaitsForItsEnd)
{
    ASSERT_TRUE (file.replaceWithText ("an earlier save"));
    EXPECT_FALSE (DemoBackgroundThread::quitAfterSave ([] {}));

    GatedSave::released = false;
    (new GatedSave (0, file, XmlChildList().add ("s", "v", "1")))->launchThread();
    pumpMessages (100);

    int quits = 0;
    EXPECT_TRUE (DemoBackgroundThread::quitAfterSave ([&quits] { ++quits; }));
    EXPECT_TRUE (DemoBackgroundThread::quitAfterSave ([&quits] { quits += 10; }));
    pumpMessages (300);
    EXPECT_EQ (quits, 0);
    EXPECT_EQ (file.loadFileAsString(), "an earlier save");

    GatedSave::released = true;

    for (int i = 0; i < 250 && quits == 0; ++i)
        pumpMessages (20);

    EXPECT_EQ (quits, 1);
    EXPECT_FALSE (DemoBackgroundThread::isSaving());
    const auto root = parse (file);
    ASSERT_NE (root, nullptr);
    EXPECT_NE (root->getChildByName ("s"), nullptr);
    EXPECT_EQ (music.music().findChildFiles (juce::File::findFiles, false, "*.saving").size(), 0);
    EXPECT_FALSE (shownAlertTitles().contains (" "));
    EXPECT_FALSE (DemoBackgroundThread::quitAfterSave ([] {}));
}

// A save still running when the quit's wait is over is stopped: its new
// file goes, the file keeps its earlier content, and the quit follows.
TEST_F (ParameterSave, ASaveThatOutlastsTheQuitsWaitIsStoppedAndLeavesNothing)
{
    ASSERT_TRUE (file.replaceWithText ("an earlier save"));
    GatedSave::released = false;
    (new GatedSave (0, file, XmlChildList().add ("s", "v", "1")))->launchThread();
    pumpMessages (100);

    int quits = 0;
    const auto asked = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (DemoBackgroundThread::quitAfterSave ([&quits] { ++quits; }, 400));

    for (int i = 0; i < 250 && quits == 0; ++i)
        pumpMessages (20);

    EXPECT_EQ (quits, 1);
    EXPECT_GE (juce::Time::getMillisecondCounter() - asked, 400u);
    EXPECT_FALSE (DemoBackgroundThread::isSaving());

    // Stopped, not merely left behind: let go now, it would still write.
    GatedSave::released = true;
    pumpMessages (500);
    EXPECT_EQ (file.loadFileAsString(), "an earlier save");
    EXPECT_EQ (music.music().findChildFiles (juce::File::findFiles, false, "*.saving").size(), 0);
    EXPECT_EQ (music.music().findChildFiles (juce::File::findFiles, false, "*").size(), 1);
}
