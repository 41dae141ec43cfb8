#pragma once

#include "app/LostRunAlert.h"
#include "link/ReplyListener.h"

class MainContentComponent;

// What the unit's replies do to the window: each reply the Receiver has
// checked and decoded goes to the panel that shows it, reached through the
// main view; the boxes that tell of a refused reply port or a lost run are
// raised here. Without a main view (a receiver on its own) only the events
// and the boxes are served.
class PanelReplies : public ReplyListener
{
public:
    // `view` is not owned; nullptr for none.
    explicit PanelReplies (MainContentComponent* view = nullptr) : mainView (view) {}

    void sampleClockChanged (const juce::String& text) override;
    void statusReported (const Status& status) override;
    void cachesSent() override;
    void settingsAsked() override;
    void heartbeatAnswered() override;
    void inputLevelReported (float level) override;
    void inputLevelCleared() override;
    void outputMetersReported (const MeterMaths::OutputMeterValues& meters) override;
    void masterGainReported (float gainDb) override;
    void inputReported (int input) override;
    void processingReported (bool processing) override;
    void masterMuteReported (bool muted) override;
    void clockSourceReported (int comboId) override;
    void measureModeReported (bool on) override;
    void versionReported (const juce::String& version) override;
    void unitNameReported (const juce::String& name) override;
    void bandLevelReported (int band, float level) override;
    void resultsAnnounced (int count, int lastTrace) override;
    void replyPortRefused (int port) override;
    void runLost (const LostRun& run) override;

    // The text of the box for a reply port that could not be taken.
    static juce::String connectionErrorMessage (int port);

private:
    void restoreRegister();
    void restoreCurve();
    void pushSettingsBack();

    // A box is built only where there is a display to put it on.
    static bool canShowBoxes();

    MainContentComponent* mainView;
    LostRunAlert lostRunAlert;

    JUCE_DECLARE_NON_COPYABLE (PanelReplies)
};
