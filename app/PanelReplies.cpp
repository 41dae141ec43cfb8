/*
 * Turns the unit's replies into changes on the main view's panels and into signals for waiting
 * threads. Each reply that touches a panel first checks mainView and does nothing while it is
 * null. Heartbeats and announced results only signal the global events waitAbleEvent and
 * waitFftEvent. Boxes are shown only when a primary display exists, and lost runs are gathered
 * into one LostRunAlert. Once the caches have been sent, the register and curve caches are read
 * back and restored into the panels.
 */
#include "app/PanelReplies.h"
#include "app/SettingsTable.h"

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "curve/CurveComponent.h"
#include "curve/CurveEditorState.h"
#include "curve/FrequencyResponseAndCrossoverComponent.h"
#include "link/CacheFiles.h"
#include "link/DespointCache.h"
#include "link/RegisterCache.h"
#include "link/TraceNumbers.h"

juce::String PanelReplies::connectionErrorMessage (int port)
{
    return "Error: could not connect to UDP port " + juce::String (port) + ".";
}

bool PanelReplies::canShowBoxes()
{
    // Without a primary display no alert can be placed, so the callers below stay silent.
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

void PanelReplies::replyPortRefused (int port)
{
    if (canShowBoxes())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Connection error",
                                                connectionErrorMessage (port), "OK");
}

void PanelReplies::runLost (const LostRun& run)
{
    if (canShowBoxes())
        lostRunAlert.add (run);
}

void PanelReplies::heartbeatAnswered()
{
    waitAbleEvent.signal();
}

void PanelReplies::resultsAnnounced (int count, int lastTrace)
{
    // A count beyond the last trace number asks for every trace.
    if (count > TraceNumbers::lastKept)
        FrequencyResponseAndCrossoverComponent::mydisplayModeAll = count;

    // mydisplayModeAll changes only for a count above TraceNumbers::lastKept, for example lastKept
    // + 1. mydisplayMode becomes lastTrace on every announcement. Both are set before waitFftEvent
    // wakes a waiting thread.
    FrequencyResponseAndCrossoverComponent::mydisplayMode = lastTrace;
    waitFftEvent.signal();
}

//==============================================================================
void PanelReplies::sampleClockChanged (const juce::String& text)
{
    if (mainView != nullptr)
        mainView->bottomSystemComponent.setLabelSL (text);
}

void PanelReplies::statusReported (const Status& status)
{
    if (mainView == nullptr)
        return;

    auto& bottomPanelComponent = mainView->bottomPanelComponent;
    auto& bottomSystemComponent = mainView->bottomSystemComponent;

    bottomPanelComponent.setFreq1 (status.crossover1);
    bottomPanelComponent.setFreq2 (status.crossover2);
    bottomPanelComponent.setFreq3 (status.crossover3);
    mainView->leftComponent.setNlValue (status.noiseLevel);

    // Rate text and clock source are optional in a status and are left as they are when absent.
    // The crossovers, noise level, filter and colour positions are always set.
    if (status.rateText)
        bottomSystemComponent.setLabelSL (*status.rateText);

    if (status.clockSourceComboId)
        bottomSystemComponent.setComboCSValue (*status.clockSourceComboId);

    bottomSystemComponent.setComboFilterValue (status.filter);

    auto& responsePage = mainView->centerComponent.responsePage;
    responsePage.setCurrentPosRed (status.red);
    responsePage.setCurrentPosGreen (status.green);
    responsePage.setCurrentPosBlue (status.blue);
}

void PanelReplies::cachesSent()
{
    // Register first, then curve. Each reads its own cache file, and a read that gives nothing is
    // skipped.
    restoreRegister();
    restoreCurve();
}

void PanelReplies::restoreRegister()
{
    if (mainView == nullptr)
        return;

    if (const auto reg = RegisterCache::read (CacheFiles::cachePath (CacheFiles::regName)))
        SettingsTable::restoreRegister (*mainView, *reg);
}

void PanelReplies::restoreCurve()
{
    if (mainView == nullptr)
        return;

    const auto cache = DespointCache::read (CacheFiles::cachePath (CacheFiles::despointName));

    if (! cache.has_value())
        return;

    auto& editor = mainView->centerComponent.curveDesignPage.curveEditor;
    // When the cache declares no points, nothing from it is copied, and the editor is restored
    // from an empty Stored fitted to its size.
    CurveFile::Stored stored;

    // Kept on the editor as a curve file's values are: a point or marker far
    // off it would give the next A,T an infinite frequency.
    if (cache->declaredPoints > 0)
    {
        // Copies a value only when the cache holds one, converting it to double; absent fields
        // stay empty in stored.
        const auto keep = [] (std::optional<double>& into, auto value)
        {
            if (value.has_value())
                into = (double)*value;
        };

        keep (stored.startY, cache->startY);
        keep (stored.endY, cache->endY);
        keep (stored.currentPos, cache->from);
        keep (stored.currentPosH, cache->to);

        // Each handle's top-left corner becomes one stored corner, in the cache's order.
        for (const auto& bounds : cache->handleBounds)
            stored.corners.emplace_back (bounds.getX(), bounds.getY());
    }

    // The stored values are fitted to the editor's present width and height before restore applies
    // them.
    CurveEditorState::restore (editor, CurveFile::fit (stored, editor.getWidth(), editor.getHeight()));
}

void PanelReplies::settingsAsked()
{
    pushSettingsBack();
}

void PanelReplies::pushSettingsBack()
{
    if (mainView != nullptr)
        SettingsTable::pushBack (*mainView);
}

//==============================================================================
void PanelReplies::inputLevelReported (float level)
{
    if (mainView == nullptr)
        return;

    auto& leftComponent = mainView->leftComponent;
    // The raw level goes through MeterMaths for both the slider position and the label text, and
    // the label also uses LeftComponent's ml value. The slider notifies asynchronously, the label
    // not at all.
    leftComponent.getinputLevelSlider()->setValue (MeterMaths::inputMeterValue (level), juce::sendNotificationAsync);
    leftComponent.getTopLabel()->setText (MeterMaths::inputLevelText (level, LeftComponent::getMlValue()),
                                          juce::dontSendNotification);
}

void PanelReplies::inputLevelCleared()
{
    if (mainView != nullptr)
        mainView->leftComponent.getinputLevelSlider()->setValue (0, juce::sendNotificationAsync);
}

void PanelReplies::outputMetersReported (const MeterMaths::OutputMeterValues& meters)
{
    if (mainView == nullptr)
        return;

    const auto& l = meters.levels;
    const auto& p = meters.peaks;

    // Indices 0 to 7 are the eight bottom-panel meters, levels then peaks; 8 and 9 are the right
    // panel's pair.
    mainView->bottomPanelComponent.setLeftVerticalSlierValue (l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], p[0],
                                                              p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    mainView->rightComponent.setLevelSliderValue (l[8], l[9], p[8], p[9]);
}

void PanelReplies::masterGainReported (float gainDb)
{
    if (mainView != nullptr)
        mainView->rightComponent.setMasterSliderValue (gainDb);
}

void PanelReplies::inputReported (int input)
{
    if (mainView != nullptr)
        mainView->rightComponent.setAnalogComboValue (input);
}

void PanelReplies::processingReported (bool processing)
{
    if (mainView != nullptr)
        mainView->rightComponent.setByPassStatus_1 (processing);
}

void PanelReplies::masterMuteReported (bool muted)
{
    if (mainView != nullptr)
        mainView->rightComponent.setMuteStatus (muted);
}

void PanelReplies::clockSourceReported (int comboId)
{
    if (mainView != nullptr)
        mainView->bottomSystemComponent.setComboCSValue (comboId);
}

void PanelReplies::measureModeReported (bool on)
{
    if (mainView != nullptr)
        mainView->leftComponent.setM48v (on);
}

void PanelReplies::versionReported (const juce::String& version)
{
    if (mainView != nullptr)
        mainView->bottomSaveComponent.setVersion (version);
}

void PanelReplies::unitNameReported (const juce::String& name)
{
    if (mainView != nullptr)
        mainView->topComponent.setUnitName (name);
}

void PanelReplies::bandLevelReported (int band, float level)
{
    if (mainView == nullptr)
        return;

    auto& bottomPanelComponent = mainView->bottomPanelComponent;

    // Bands 1, 3 and 7 have their own slider; every other band number, 5 included, goes to the
    // level 5 slider.
    switch (band)
    {
    case 1:
        bottomPanelComponent.setSliderValueLevel1 (level);
        break;
    case 3:
        bottomPanelComponent.setSliderValueLevel3 (level);
        break;
    case 7:
        bottomPanelComponent.setSliderValueLevel7 (level);
        break;
    default:
        bottomPanelComponent.setSliderValueLevel5 (level);
        break;
    }
}
