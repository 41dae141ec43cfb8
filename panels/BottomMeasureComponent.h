#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/LookAndFeel101.h"

#include <array>
#include <memory>

// The measurement panel: the five measuring points started one after the
// other by their discs, each given ten seconds of the panel's own clock;
// Compute with its sixty seconds of processing; Reset; the measurement note;
// and the upload of a microphone-calibration file.
class BottomMeasureComponent : public juce::Component, public juce::Button::Listener, public juce::Timer
{
public:
    static constexpr int numPoints = 5;

    // The most characters the note takes. The editor lays out a word wider
    // than its box by measuring what is left of the word again for each of
    // its lines, so the time grows with the square of the word's length: at
    // this length a note of one word of the widest letters still shows, is
    // pasted and typed at in about a tenth of a second.
    static constexpr int maxNoteLength = 2000;

    BottomMeasureComponent();
    ~BottomMeasureComponent() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* b) override;
    void timerCallback() override;

    // Clears the measurement here and on the device.
    void resetMeasureStatus();

    // Starts the sixty seconds of processing.
    void ProcessButtonClicked();

    juce::TextEditor* getTextNote();

    // Shows a note read from a file. One longer than the note takes is cut
    // to its first maxNoteLength characters, and a box says so.
    void setLoadedNote (const juce::String& text);

    static juce::String noteCutTitle();
    static juce::String noteCutMessage();

    int getMaxNum() const;

    // True while a point or the processing runs (the main view is then deaf
    // to the mouse).
    bool isPhaseRunning() const;

    // Sends the file's bytes to the device as framed data blocks, or tells
    // the user why not. "Select Mic Cal" calls it with the chosen file.
    void uploadMicCal (const juce::File& file);

    // Whether point k (1 to 5) has completed since the last reset.
    bool isPointMeasured (int k) const;

    // The disc (1 to 5) under a position of the panel, 0 for none.
    static int discAt (juce::Point<int> position);

private:
    void startPoint (int k);
    void endRunningPhase();
    void setMainViewMouse (bool on);
    void setMainWindowMouse (bool on);
    void setWatchdogLimit (int beats);
    std::unique_ptr<juce::ProgressBar> makeRoundBar (int k);
    std::unique_ptr<juce::ProgressBar> makeLinearBar (double& progress);
    static juce::Rectangle<int> pointBarBounds (int k);

    bool pointMeasured[numPoints] = {};
    std::array<std::unique_ptr<juce::ProgressBar>, numPoints> pointBars;
    std::unique_ptr<juce::ProgressBar> computeBar;
    double pointProgress[numPoints] = {};
    double computeProgress = 0.0;
    LookAndFeel101 roundLook;
    std::unique_ptr<juce::TextButton> computeButton, resetButton, micCalButton;
    juce::Label micCalLabel;
    juce::LookAndFeel_V1 plainButtonLook;
    juce::TextEditor textNote;
    std::unique_ptr<juce::ProgressBar> uploadBar;
    double uploadProgress = 0.0;
    int currentTest = 1;
    int maxNum = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomMeasureComponent)
};
