/*
 * Builds the top bar and runs its heartbeat on the component's own thread. Connect runs discovery
 * on the message thread and writes up to four found addresses onto the unit buttons; clicking one
 * stores its index in selectedUnit, makes its address current and sends S,R. While a unit is
 * chosen, run sends N,S, waits on waitAbleEvent for an answer, posts the outcome to showHeartbeat
 * and waits to be notified before pausing. showHeartbeat counts misses in missedBeats, and paint
 * raises the warning when the count reaches timepasted, with again blocking a second box. A
 * parameter save passes its settings through chosenSave and allValue to a save thread.
 */
#include "panels/TopComponent.h"

#include "BinaryData.h"
#include "app/DemoBackgroundThread.h"
#include "app/Globals.h"
#include "app/MainComponent.h"
#include "app/ParameterLoader.h"
#include "app/SettingsTable.h"
#include "app/WindowSystemFlush.h"
#include "curve/CurveEditorState.h"
#include "link/CacheFiles.h"
#include "lookandfeel/PanelFace.h"

// Holds 1 while a "network down" box is showing; paint sets it and alertBoxResultChosen clears it.
int TopComponent::again = 0;
// The number of consecutive missed heartbeats that raises the warning. The constructor sets it to
// 15, setTimePassed changes it, and every bar shares it.
int TopComponent::timepasted = 0;

namespace
{
// Text on an address button that holds no found unit, set at start and again at each Connect.
const juce::String noUnit ("0.0.0.0");
// The program launched by the "update File" menu item.
const juce::String updaterPath ("/Applications/Talquist.app/Contents/MacOS/Talquist");

// The parameter file being saved and its settings, from SavePara until the
// save thread takes them.
juce::File chosenSave;
XmlChildList allValue;

std::unique_ptr<juce::FileChooser> makeChooser (const juce::String& pattern)
{
    // A native chooser that opens in CacheFiles::musicFolder(), shows only files matching pattern
    // and does not browse file packages as folders.
    return std::make_unique<juce::FileChooser> ("Open From", CacheFiles::musicFolder(), pattern, true, false);
}

// How long one heartbeat waits for its answer, and the pause between passes.
constexpr int answerWaitMs = 1000;
// With both at 1000 ms, an unanswered pass takes at least 2 s, so the default 15 misses raise the
// warning after at least 30 s without answers.
constexpr int pauseMs = 1000;

// The answer wait is cut into slices so that a request to stop is seen
// within one slice.
constexpr int answerSliceMs = 20;

std::unique_ptr<juce::ShapeButton> makeShapeButton (const juce::Path& shape, juce::Colour normal, juce::Colour over,
                                                    juce::Colour down)
{
    auto button = std::make_unique<juce::ShapeButton> (juce::String(), normal, over, down);
    // The shape is scaled to the button's size, kept in proportion and drawn with a drop shadow.
    button->setShape (shape, true, true, true);
    return button;
}
} // namespace

juce::Path TopComponent::makeLightIcon()
{
    // Drawn in a unit square: a stroke runs from the top centre down to the middle, and a ring
    // with an inner radius of 0.8 of the outer sweeps clockwise from 18° to 342°. That leaves a
    // 36° gap at the top where the stroke passes.
    juce::Path icon;
    icon.addLineSegment ({0.5f, 0.1f, 0.5f, 0.5f}, 0.05f);
    icon.addPieSegment (0.2f, 0.2f, 0.6f, 0.6f, juce::MathConstants<float>::pi / 10.0f,
                        19.0f * juce::MathConstants<float>::pi / 10.0f, 0.8f);
    return icon;
}

juce::Path TopComponent::makeMenuIcon()
{
    juce::Path icon;
    // Three bars, each 0.8 wide and 0.1 tall, at heights 0.2, 0.5 and 0.8.
    icon.addRectangle (0.2f, 0.2f, 0.8f, 0.1f);
    icon.addRectangle (0.2f, 0.5f, 0.8f, 0.1f);
    icon.addRectangle (0.2f, 0.8f, 0.8f, 0.1f);
    return icon;
}

TopComponent::TopComponent() : juce::Thread ("network status")
{
    const auto logo = juce::ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize);
    // The same logo serves as the normal, hover and pressed image at full opacity, with no overlay
    // tint. The button is sized to the image, rescales it with the button and keeps it in
    // proportion.
    logoButton.setImages (true, true, true, logo, 1.0f, juce::Colours::transparentWhite, logo, 1.0f,
                          juce::Colours::transparentWhite, logo, 1.0f, juce::Colours::transparentWhite, 1.0f);
    addAndMakeVisible (logoButton);

    for (auto* light : {&unitLight1, &unitLight2, &unitLight3, &unitLight4})
    {
        *light =
            makeShapeButton (makeLightIcon(), juce::Colours::white, juce::Colours::whitesmoke, juce::Colours::orange);
        addAndMakeVisible (light->get());
    }

    connectButton = std::make_unique<juce::TextButton> ("Connect");

    for (auto* address : {&unitAddress1, &unitAddress2, &unitAddress3, &unitAddress4})
        *address = std::make_unique<juce::TextButton> (noUnit);

    for (auto* button :
         {connectButton.get(), unitAddress1.get(), unitAddress2.get(), unitAddress3.get(), unitAddress4.get()})
    {
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::black);
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button->addListener (this);
        button->setLookAndFeel (&buttonLook);
        addAndMakeVisible (button);
    }

    int unit = 1;

    for (auto* name : unitNames())
    {
        name->setMinimumHorizontalScale (1.0f);
        name->setJustificationType (juce::Justification::centred);
        // The labels read UNIT1 to UNIT4. Setting them here sends no change notification, so no
        // U,N goes out at start.
        name->setText ("UNIT" + juce::String (unit++), juce::dontSendNotification);
        name->addListener (this);
        // A single click opens the editor, and losing focus keeps the typed text.
        name->setEditable (true, false, false);
        addAndMakeVisible (name);
    }

    menuButton =
        makeShapeButton (makeMenuIcon(), juce::Colours::grey, juce::Colours::whitesmoke, juce::Colours::orange);
    menuButton->addListener (this);
    addAndMakeVisible (menuButton.get());

    missedBeats = 0;
    timepasted = 15;
    selectedUnit = 0;
    // The thread is started last, once the lights it recolours exist. While selectedUnit is 0 it
    // only pauses until a unit is chosen.
    startThread();
}

TopComponent::~TopComponent()
{
    // The thread must be gone before any widget it recolours. The exit
    // request also ends its waits and any pending lock attempt at once.
    signalThreadShouldExit();
    // Wakes run from its wait (-1) for the message thread's notify, or from its pause, so it can
    // see the exit request.
    notify();
    waitForThreadToExit (-1);

    for (auto* button :
         {connectButton.get(), unitAddress1.get(), unitAddress2.get(), unitAddress3.get(), unitAddress4.get()})
        button->setLookAndFeel (nullptr);
}

std::array<juce::ShapeButton*, 4> TopComponent::lights() const
{
    // The array is built fresh on each call; index k holds unit k + 1.
    return {unitLight1.get(), unitLight2.get(), unitLight3.get(), unitLight4.get()};
}

std::array<juce::TextButton*, 4> TopComponent::unitAddresses() const
{
    return {unitAddress1.get(), unitAddress2.get(), unitAddress3.get(), unitAddress4.get()};
}

std::array<juce::Label*, 4> TopComponent::unitNames()
{
    return {&unitName1, &unitName2, &unitName3, &unitName4};
}

void TopComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = (float)getHeight();

    PanelFace::paint (g, getLocalBounds());

    // At a width of 1200 the dividers fall at x = 120, 400, 550, 700, 850 and 1000; the middle
    // four are the unit columns used by resized.
    for (auto x : {w / 10, w / 3, 11 * w / 24, 14 * w / 24, 17 * w / 24, 25 * w / 30})
        g.drawVerticalLine (x, 0.0f, h);

    // showHeartbeat requests the repaint that reaches here once missedBeats hits timepasted. The
    // count is reset so the box is raised once, and again stays 1 until the box is closed.
    if (missedBeats >= timepasted)
    {
        missedBeats = 0;
        again = 1;
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "the network down",
                                                "the network down", "OK", nullptr,
                                                juce::ModalCallbackFunction::forComponent (alertBoxResultChosen, this));
    }
}

void TopComponent::resized()
{
    const auto w = getWidth();
    const int columns[] = {w / 3, 11 * w / 24, 14 * w / 24, 17 * w / 24};
    // At a width of 1200, r is 960, so Connect spans x 1020 to 1100 and the menu button spans 1110
    // to 1150.
    const auto r = 8 * w / 10;

    logoButton.setBounds (8, 3, 90, 54);

    for (int k = 0; k < 4; ++k)
    {
        // The name sits above, the light to the left and the address to the right, all offset from
        // the column's divider.
        unitNames()[(size_t)k]->setBounds (columns[k] + 10, 10, 102, 20);
        lights()[(size_t)k]->setBounds (columns[k] + 5, 30, 20, 20);
        unitAddresses()[(size_t)k]->setBounds (columns[k] + 30, 30, 83, 20);
    }

    connectButton->setBounds (r + 60, 15, 80, 30);
    menuButton->setBounds (r + 150, 20, 40, 20);
}

void TopComponent::buttonClicked (juce::Button* button)
{
    if (button == connectButton.get())
    {
        // Old addresses are cleared first, so units that are no longer found do not stay on show.
        for (auto* address : unitAddresses())
            address->setButtonText (noUnit);

        // Discovery holds the message thread while it listens; the wait
        // cursor says so. The window system gets the new cursor now, not
        // when the loop next runs.
        juce::MouseCursor::showWaitCursor();
        flushWindowSystem();
        sendCommand.FindIpAddr();
        juce::MouseCursor::hideWaitCursor();

        // A count of 0, or one above 4, fills nothing and every button keeps noUnit. With a count
        // of 2, the first two buttons show addresses 1 and 2, because getIpAddr counts from 1.
        const auto found = sendCommand.getIpAddrLen();

        if (found >= 1 && found <= 4)
        {
            for (int k = 1; k <= found; ++k)
                unitAddresses()[(size_t)k - 1]->setButtonText (sendCommand.getIpAddr (k));

            repaint();
        }

        return;
    }

    if (button == menuButton.get())
    {
        // The menu ticks the last item chosen, and none before any choice. The result comes back
        // to this bar through forComponent.
        makeFileMenu (menuTick).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (menuButton.get()),
                                               juce::ModalCallbackFunction::forComponent (menuStaticCallback, this));
        return;
    }

    const auto addresses = unitAddresses();
    // Only the four address buttons go on from here; any other button is ignored.
    const auto chosen = std::find (addresses.begin(), addresses.end(), button);

    if (chosen == addresses.end())
        return;

    // A new choice shows no trace until results of this unit are read.
    if (auto* main = MainContentComponent::of (this))
    {
        main->centerComponent.responsePage.setIsPrepared (false);
        main->centerComponent.responsePage.repaint();
    }

    // Index plus one: the third button selects unit 3, the value that run and showHeartbeat read.
    const auto unit = (int)(chosen - addresses.begin()) + 1;
    selectedUnit = unit;
    // The address is taken from the button's text, so the next command, S,R below, goes to this
    // unit.
    sendCommand.setCurrentIpAddr ((*chosen)->getButtonText());

    // Only the chosen unit's address text and light turn light green; the other three go back to
    // white.
    for (int k = 1; k <= 4; ++k)
    {
        const auto isChosen = k == unit;
        addresses[(size_t)k - 1]->setColour (juce::TextButton::textColourOffId,
                                             isChosen ? juce::Colours::lightgreen : juce::Colours::white);
        lights()[(size_t)k - 1]->setColours (isChosen ? juce::Colours::lightgreen : juce::Colours::white,
                                             juce::Colours::black, juce::Colours::green);
    }

    repaint();
    sendCommand.sendSRCommand();
}

juce::PopupMenu TopComponent::makeFileMenu (int tick)
{
    juce::PopupMenu menu;
    // Item ids run from 1 to 5, and item id tick + 1 is ticked; any other tick ticks none.
    menu.addItem (1, "Save Target Curve File", true, tick == 0);
    menu.addItem (2, "Load Target Curve File", true, tick == 1);
    menu.addItem (3, "Save Parameter File", true, tick == 2);
    menu.addItem (4, "Load Parameter File", true, tick == 3);
    menu.addItem (5, "update File", true, tick == 4);
    return menu;
}

void TopComponent::menuStaticCallback (int result, TopComponent* bar)
{
    // bar is null when the bar has gone before the menu closed. A dismissed menu gives result 0,
    // which falls through to default.
    if (bar != nullptr)
        bar->menuCallback (result);
}

void TopComponent::menuCallback (int result)
{
    switch (result)
    {
    // menuTick follows the item chosen even when its file dialog is cancelled.
    case 1:
        SaveCurveFile();
        menuTick = 0;
        break;
    case 2:
        OpenCurveFile();
        menuTick = 1;
        break;
    case 3:
        SaveParaFile();
        menuTick = 2;
        break;
    case 4:
        // OpenParaFile always returns 3, the tick for item 4.
        menuTick = OpenParaFile();
        break;
    case 5:
        // The updater runs on its own; whether it started is not reported.
        // A missing one is not started at all: that would only leave a dead
        // child process behind.
        if (juce::File (updaterPath).existsAsFile())
            updater.start (updaterPath, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
        menuTick = 4;
        break;
    default:
        break;
    }
}

void TopComponent::labelTextChanged (juce::Label* label)
{
    // Reads the committed text, not an open editor's contents. An empty name is not sent, and a
    // sent name goes to whichever unit sendCommand currently addresses.
    auto text = label->getText (false);

    if (text.isNotEmpty())
        sendCommand.sendUnitName (text);
}

void TopComponent::setUnitName (juce::String name)
{
    // Read once; with no unit chosen (0), the reply is dropped.
    const int unit = selectedUnit;

    if (unit >= 1 && unit <= 4)
        unitNames()[(size_t)unit - 1]->setText (name, juce::dontSendNotification);
}

void TopComponent::setTimePassed (int n)
{
    timepasted = n;
}

void TopComponent::alertBoxResultChosen (int, TopComponent*)
{
    // Lets the next threshold raise a new box.
    again = 0;
}

bool TopComponent::waitForAnswer()
{
    // For example, with 990 ms gone the last slice is min(20, 10) = 10 ms. The unsigned difference
    // is taken only while now is before the deadline.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)answerWaitMs;

    while (! threadShouldExit())
    {
        const auto now = juce::Time::getMillisecondCounter();

        if (now >= deadline)
            return false;

        // Returns true as soon as waitAbleEvent is signalled within the slice; an exit request
        // ends the loop with false.
        if (waitAbleEvent.wait (juce::jmin (answerSliceMs, (int)(deadline - now))))
            return true;
    }

    return false;
}

void TopComponent::run()
{
    while (! threadShouldExit())
    {
        // With no unit chosen, no N,S is sent and only the pause runs.
        if (selectedUnit != 0)
        {
            sendCommand.sendNetStatus();
            const auto answered = waitForAnswer();

            if (threadShouldExit())
                break;

            // Shown by the message thread, which wakes this one once it has:
            // a stalled message thread holds the beats (one outcome for the
            // whole stall, as the answers wait on it too), and a bar that
            // goes meanwhile ends the wait and drops the outcome.
            const auto posted = juce::MessageManager::callAsync (
                [bar = self, answered]
                {
                    if (auto* b = bar.getComponent())
                    {
                        b->showHeartbeat (answered);
                        b->notify();
                    }
                });

            // Waits with no timeout for the notify from the posted call or from the destructor. If
            // nothing could be posted, it goes straight on to the pause.
            if (posted)
                wait (-1);

            if (threadShouldExit())
                break;
        }

        // notify also ends this pause early, so the destructor never waits a full pause.
        wait (pauseMs);
    }
}

void TopComponent::showHeartbeat (bool answered)
{
    const int unit = selectedUnit;

    // An answer turns only the chosen unit's light green and clears the miss count; the other
    // lights keep their colours.
    if (answered)
    {
        if (unit >= 1 && unit <= 4)
            lights()[(size_t)unit - 1]->setColours (juce::Colours::lightgreen, juce::Colours::black,
                                                    juce::Colours::blue);

        missedBeats = 0;
        repaint();
        return;
    }

    // A miss turns all four lights white, the chosen one included.
    for (auto* light : lights())
        light->setColours (juce::Colours::white, juce::Colours::black, juce::Colours::blue);

    repaint();

    // For example, with timepasted at 15, the fifteenth consecutive miss reaches here; if no box
    // is up, the repaint lets paint raise one.
    if (++missedBeats >= timepasted)
    {
        // One alert at a time: while it shows, the count starts again.
        if (again != 0)
            missedBeats = 0;
        else
            repaint();
    }
}

int TopComponent::SaveCurveFile()
{
    auto chooser = makeChooser ("*.curve");
    auto* main = MainContentComponent::of (this);

    // Blocks until the user picks a file and warns before overwriting. A cancelled chooser, or no
    // main view, saves nothing.
    if (main != nullptr && chooser->browseForFileToSave (true))
        CurveEditorState::saveFile (main->centerComponent.curveDesignPage.curveEditor, chooser->getResult());

    // Returns the tick index of its menu item, as the other three file methods do.
    return 0;
}

int TopComponent::OpenCurveFile()
{
    auto chooser = makeChooser ("*.curve");
    auto* main = MainContentComponent::of (this);

    if (main != nullptr && chooser->browseForFileToOpen())
    {
        juce::MouseCursor::showWaitCursor();
        CurveEditorState::loadFile (main->centerComponent.curveDesignPage.curveEditor, chooser->getResult());
    }

    return 1;
}

int TopComponent::SaveParaFile()
{
    auto chooser = makeChooser ("*.parameter");

    if (MainContentComponent::of (this) != nullptr && chooser->browseForFileToSave (true))
        startParameterSave (chooser->getResult());

    return 2;
}

void TopComponent::startParameterSave (juce::File file)
{
    SavePara (file);
    auto* main = MainContentComponent::of (this);
    // Without a main view, the save thread gets a count of 0.
    const auto maxNum = main != nullptr ? main->bottomMeasureComponent.getMaxNum() : 0;

    // The thread deletes itself once it has told the user the outcome.
    (new DemoBackgroundThread (maxNum, chosenSave, std::move (allValue)))->launchThread();
    // Leaves the moved-from list empty and valid for the next save.
    allValue = {};
}

int TopComponent::SavePara (juce::File& file)
{
    // Both are file-scope, so each SavePara call replaces what the previous one gathered.
    chosenSave = file;
    allValue = {};
    auto* main = MainContentComponent::of (this);

    if (main == nullptr)
        return 1;

    // Curve points go in first, then SettingsTable::save adds the panel settings. The method
    // returns 1 whether or not anything was gathered.
    allValue.add (CurveEditorState::of (main->centerComponent.curveDesignPage.curveEditor).children());

    SettingsTable::save (*main, allValue);

    return 1;
}

int TopComponent::OpenParaFile()
{
    auto chooser = makeChooser ("*.parameter");

    if (MainContentComponent::of (this) != nullptr && chooser->browseForFileToOpen())
    {
        juce::MouseCursor::showWaitCursor();
        auto file = chooser->getResult();
        OpenPara (file);
    }

    return 3;
}

void TopComponent::OpenPara (juce::File& file)
{
    // Nothing happens when the bar is not inside a main view.
    if (auto* main = MainContentComponent::of (this))
        ParameterLoader::load (*main, file);
}
