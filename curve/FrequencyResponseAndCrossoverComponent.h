#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/CustomizeLookAndFeel.h"
#include "model/LoadRequest.h"
#include "model/ResponseLoader.h"

#include <atomic>

class BottomPanelComponent;

// The response page: the measured responses that the device sends as result
// files, and the crossover markers with "Apply CrossOver". Its worker, the
// "fft thread", turns the result files into traces whenever new results are
// announced through waitFftEvent, so the message thread only strokes them.
class FrequencyResponseAndCrossoverComponent : public juce::Component,
                                               public juce::Button::Listener,
                                               public juce::ComboBox::Listener,
                                               public juce::Timer,
                                               private juce::Thread
{
public:
    FrequencyResponseAndCrossoverComponent();
    ~FrequencyResponseAndCrossoverComponent() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;
    void timerCallback() override;

    // false also empties the traces until the next load; callers repaint.
    void setIsPrepared (bool prepared);
    bool getIsPrepared() const { return isPrepared.load(); }

    // Marker positions in page pixels, stored as given.
    void setCurrentPosBlue (int x) { currentPosBlue = x; }
    void setCurrentPosGreen (int x) { currentPosGreen = x; }
    void setCurrentPosRed (int x) { currentPosRed = x; }
    int getCurrentPosBlue() const { return currentPosBlue; }
    int getCurrentPosGreen() const { return currentPosGreen; }
    int getCurrentPosRed() const { return currentPosRed; }

    // What the next load pass reads: 1 to 5 the point traces 1 up to that
    // number, 11 or 12 the channel traces 11 up to that number. Writers
    // store it, then signal waitFftEvent.
    static LoadRequest mydisplayMode;
    // 13 asks for a full reload; the pass sets it back to 0.
    static std::atomic<int> mydisplayModeAll;

    // The traces in page pixels: measuring points 1 to 5, left and right
    // channel. Read and written only under pathsLock.
    static juce::Path myPath1, myPath2, myPath3, myPath4, myPath5, myPathL, myPathR;
    static juce::CriticalSection pathsLock;

private:
    void drawMarker (juce::Graphics& g, int x, juce::Colour colour) const;
    // A drawn marker's band names and frequency box.
    void labelMarker (juce::Graphics& g, int p, juce::Colour colour, bool moved, const char* bandLeft,
                      const char* bandRight);
    // A shown marker's frequency, handed to the output-band panel's label.
    void publish (int p, juce::Label BottomPanelComponent::*label);
    void drawTraces (juce::Graphics& g);
    void applyCrossOver();

    void run() override;
    void prepareData();

    std::unique_ptr<juce::TextButton> applyCrossOverButton;
    int currentPosBlue = 34;
    int currentPosGreen = 400;
    int currentPosRed = 600;
    bool blueMoved = false, greenMoved = false, redMoved = false;
    juce::ComboBox slopeComboBox;
    CustomizeLookAndFeel comboLook;
    juce::LookAndFeel_V1 plainButtonLook;
    bool draggingBlue = false, draggingGreen = false, draggingRed = false;
    std::atomic<bool> isPrepared{false};
    std::unique_ptr<juce::ProgressBar> progressBar;
    double progress = 0.0;

    // The worker never reads the component's bounds; it uses these copies,
    // taken at each layout.
    std::atomic<int> layoutWidth{0}, layoutHeight{0};
    // The worker's load pass, filling the page's traces.
    ResponseLoader loader{
        {&myPath1, &myPath2, &myPath3, &myPath4, &myPath5, &myPathL, &myPathR}, pathsLock, layoutWidth, layoutHeight};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyResponseAndCrossoverComponent)
};
