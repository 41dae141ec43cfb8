#include "app/ParameterLoader.h"

#include "app/FileAlerts.h"
#include "app/Globals.h"
#include "app/MainComponent.h"
#include "app/SettingsTable.h"
#include "curve/CurveEditorState.h"
#include "files/ParameterUpload.h"
#include "io/FileReplacer.h"
#include "link/CacheFiles.h"

namespace
{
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
        SettingsTable::restore (main, value);

    sendCommand.sendMNCommand (contents.maxNum);
    response.setIsPrepared (false);

    juce::Array<juce::File> failed;
    juce::String reason;

    for (const auto& result : contents.results)
    {
        if (result.number == TraceNumbers::left)
            requestLoad (contents.maxNum);

        writeAndUpload (result, failed, reason);
    }

    requestLoad (TraceNumbers::right);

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
