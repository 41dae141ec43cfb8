#include "app/ParameterLoader.h"

#include "app/FileAlerts.h"
#include "app/Globals.h"
#include "app/MainComponent.h"
#include "curve/CurveEditorState.h"
#include "files/ParameterUpload.h"
#include "io/FileReplacer.h"
#include "link/CacheFiles.h"

namespace
{
using Setting = ParameterFileReader::Setting;

// A level from a file as a float the fader can take.
float levelOf (double value)
{
    return (float)juce::jlimit (-1.0e9, 1.0e9, value);
}

void restore (MainContentComponent& main, const ParameterFileReader::Value& v)
{
    auto& response = main.centerComponent.responsePage;
    auto& left = main.leftComponent;
    auto& right = main.rightComponent;
    auto& system = main.bottomSystemComponent;
    auto& bands = main.bottomPanelComponent;
    const bool on = v.number != 0;

    switch (v.setting)
    {
    case Setting::red:
        response.setCurrentPosRed (v.number);
        break;
    case Setting::green:
        response.setCurrentPosGreen (v.number);
        break;
    case Setting::blue:
        response.setCurrentPosBlue (v.number);
        break;
    case Setting::micGain:
        left.setMlValue ((float)v.number);
        break;
    case Setting::signal:
        left.setNlValue ((float)v.number);
        break;
    case Setting::m48v:
        left.setM48v (on);
        break;
    case Setting::muteStatus:
        right.setMuteStatus1 (on);
        break;
    case Setting::bypassStatus:
        right.setByPassStatus (on);
        break;
    case Setting::masterValue:
        right.setMasterSliderValue ((float)v.number);
        break;
    case Setting::anaAes:
        right.setAnalogComboValue (v.number);
        break;
    case Setting::clockSource:
        system.setComboCSValue (v.number);
        break;
    case Setting::sampleClock:
        system.setLabelSL (v.text);
        break;
    case Setting::stereoFormat:
        system.setComboSFValue (v.number);
        break;
    case Setting::with:
        system.setComboSubValue (v.number);
        break;
    case Setting::amptitude:
        system.setComboFilterValue (v.number);
        break;
    case Setting::m1mute:
        bands.setM1Mute (on);
        break;
    case Setting::m2mute:
        bands.setM2Mute (on);
        break;
    case Setting::m3mute:
        bands.setM3Mute (on);
        break;
    case Setting::m4mute:
        bands.setM4Mute (on);
        break;
    case Setting::freq1:
        bands.setFreq1 (v.number);
        break;
    case Setting::freq2:
        bands.setFreq2 (v.number);
        break;
    case Setting::freq3:
        bands.setFreq3 (v.number);
        break;
    case Setting::level1:
        bands.setSliderValueLevel1 (levelOf (v.real));
        break;
    case Setting::level3:
        bands.setSliderValueLevel3 (levelOf (v.real));
        break;
    case Setting::level5:
        bands.setSliderValueLevel5 (levelOf (v.real));
        break;
    case Setting::level7:
        bands.setSliderValueLevel7 (levelOf (v.real));
        break;
    case Setting::textNote:
        main.bottomMeasureComponent.setLoadedNote (v.text);
        break;
    case Setting::maxNum: // read into Contents::maxNum, never a restored value
        break;
    }
}

void send (std::vector<juce::MemoryBlock> blocks)
{
    for (auto& block : blocks)
        sendCommand.sendBlock (&block);
}

// Rewrites a result's cache file whole (see FileReplacer: a link there is
// replaced, never written through), then uploads the result, so that the
// response page and the device get the same words. Where the folder
// refuses a new file, the file is written in place. A file the user may not
// write, or a name that is not a regular file, is passed over, upload
// included. A write that fails (a full disk) is not uploaded either; the
// file is added to `failed` with the reason.
void writeAndUpload (const ParameterFileReader::Result& result, juce::Array<juce::File>& failed, juce::String& reason)
{
    const juce::File file (CacheFiles::resultPath (result.number));
    const auto bytes = ParameterUpload::resultFileBytes (result);
    const auto written = FileReplacer::replaceOrOverwrite (file,
                                                           [&bytes] (juce::OutputStream& out)
                                                           {
                                                               // A result without words leaves the file empty.
                                                               if (bytes.getSize() > 0)
                                                                   out.write (bytes.getData(), bytes.getSize());

                                                               return juce::Result::ok();
                                                           });

    if (! written.opened)
        return;

    if (written.result.failed())
    {
        if (failed.isEmpty())
            reason = written.result.getErrorMessage();

        failed.add (file);
        return;
    }

    send (ParameterUpload::resultBlocks (result));
}

// The response page reads the result files once the request is published.
void requestLoad (int mode)
{
    FrequencyResponseAndCrossoverComponent::mydisplayMode = mode;
    waitFftEvent.signal();
}
} // namespace

bool ParameterLoader::load (MainContentComponent& main, const juce::File& file)
{
    juce::String error;
    const auto contents = ParameterFileReader::read (file, error);

    if (! contents.has_value())
    {
        FileAlerts::showLoadFailure (file, error);
        return false;
    }

    apply (main, *contents);
    return true;
}

void ParameterLoader::apply (MainContentComponent& main, const ParameterFileReader::Contents& contents)
{
    auto& editor = main.centerComponent.curveDesignPage.curveEditor;
    auto& response = main.centerComponent.responsePage;

    CurveEditorState::restore (editor, CurveFile::fit (contents.curve, editor.getWidth(), editor.getHeight()));

    for (const auto& value : contents.settings)
        restore (main, value);

    sendCommand.sendMNCommand (contents.maxNum);
    response.setIsPrepared (false);

    juce::Array<juce::File> failed;
    juce::String reason;

    for (const auto& result : contents.results)
    {
        if (result.number == ParameterFileReader::leftResult)
            requestLoad (contents.maxNum);

        writeAndUpload (result, failed, reason);
    }

    requestLoad (ParameterFileReader::rightResult);

    editor.repaint();
    response.repaint();

    if (contents.tablesSeen)
    {
        send (ParameterUpload::tableBlocks (contents));
        sendCommand.sendSACommand();
    }

    // One box for the whole load, however many files the disk refused.
    if (! failed.isEmpty())
        FileAlerts::showSaveFailure (failed, reason);
}
