#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

// The strip across the top of the main view: Connect runs discovery and
// shows up to four found units; a click on one makes it the current unit.
// Each unit has an editable name and a status light. The bar is also the
// "network status" thread that heartbeats the chosen unit and raises
// "the network down" when the unit stops answering.
class TopComponent : public juce::Component,
                     public juce::Button::Listener,
                     public juce::Label::Listener,
                     public juce::Thread
{
public:
    TopComponent();
    ~TopComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void run() override;
    void labelTextChanged (juce::Label* label) override;

    // The file menu with item (tick + 1) ticked; none while tick is -1.
    static juce::PopupMenu makeFileMenu (int tick);
    void menuCallback (int result);
    static void menuStaticCallback (int result, TopComponent* bar);

    // A U,N reply: shows the name under the chosen unit, sending nothing back.
    void setUnitName (juce::String name);

    void setTimePassed (int n);
    static void alertBoxResultChosen (int result, TopComponent* bar);

    // Shows the outcome of one heartbeat on the lights and counts the
    // misses. Runs on the message thread.
    void showHeartbeat (bool answered);

    int SaveCurveFile();
    int OpenCurveFile();
    int SaveParaFile();
    int OpenParaFile();

    // Gathers the settings of the panels and the curve for a parameter file
    // to be written into `file`.
    int SavePara (juce::File& file);

    // Loads a parameter file into the panels, the curve, the result files
    // and the device (see ParameterLoader); a missing or unreadable file is
    // shown in a warning box and changes nothing.
    void OpenPara (juce::File& file);

    // What "Save Parameter File" does once the file is chosen: gathers the
    // settings, then collects the cache files and writes on a save thread.
    void startParameterSave (juce::File file);

    static juce::Path makeLightIcon();
    static juce::Path makeMenuIcon();

    static int again;
    static int timepasted;

    juce::ImageButton logoButton;
    std::unique_ptr<juce::ShapeButton> unitLight1, unitLight2, unitLight3, unitLight4;
    std::unique_ptr<juce::ShapeButton> menuButton;
    std::unique_ptr<juce::TextButton> connectButton;
    juce::LookAndFeel_V1 buttonLook;
    std::unique_ptr<juce::TextButton> unitAddress1, unitAddress2, unitAddress3, unitAddress4;
    juce::Label unitName1, unitName2, unitName3, unitName4;
    std::atomic<int> missedBeats{0};
    std::atomic<int> selectedUnit{0};
    int menuTick = -1; // nothing ticked before the first choice
    juce::ChildProcess updater;

private:
    std::array<juce::ShapeButton*, 4> lights() const;
    std::array<juce::TextButton*, 4> unitAddresses() const;
    std::array<juce::Label*, 4> unitNames();

    bool waitForAnswer();

    // Made on the message thread, copied by the thread for what it posts.
    const juce::Component::SafePointer<TopComponent> self{this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopComponent)
};
