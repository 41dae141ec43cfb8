#pragma once

#include "curve/CurveComponent.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Drives a component with the real mouse machinery: the component goes on
// the desktop (needs a display: the suite runs under Xvfb) and mouse events
// enter through its peer, so hover, drag and double-click state are the
// framework's own.
class PeerMouse
{
public:
    explicit PeerMouse (juce::Component& c) : component (c)
    {
        // Far from the pointer of a bare X server, so that no real pointer
        // event reaches the window.
        component.setTopLeftPosition (2000, 2000);
        component.addToDesktop (0);
        component.setVisible (true);
        peer = component.getPeer();
    }

    ~PeerMouse()
    {
        up (lastPosition);
        move ({-100.0f, -100.0f});
        component.removeFromDesktop();
    }

    bool ready() const { return peer != nullptr; }

    void move (juce::Point<float> p) { send (p, {}); }
    void down (juce::Point<float> p) { send (p, juce::ModifierKeys::leftButtonModifier); }
    void drag (juce::Point<float> p) { send (p, juce::ModifierKeys::leftButtonModifier); }
    void up (juce::Point<float> p) { send (p, {}); }

    void click (juce::Point<float> p)
    {
        down (p);
        up (p);
    }

    void doubleClick (juce::Point<float> p)
    {
        click (p);
        click (p);
    }

private:
    void send (juce::Point<float> p, juce::ModifierKeys mods)
    {
        lastPosition = p;
        time += 20;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
    }

    juce::Component& component;
    juce::ComponentPeer* peer = nullptr;
    juce::Point<float> lastPosition;
    juce::int64 time = juce::Time::currentTimeMillis();
};

// A synthetic mouse event on a component, for calling its handlers directly.
inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            p,
            juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation,
            juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY,
            &c,
            &c,
            now,
            p,
            now,
            clicks,
            false};
}

// An editor at the fixed window's size, laid out.
struct EditorFixture : public ::testing::Test
{
    EditorFixture() { editor.setBounds (0, 0, 698, 297); }

    // Creates a handle centred at (cx, cy) the way every creator does.
    CornerDragger* addHandle (int cx, int cy)
    {
        auto* d = new CornerDragger();
        editor.addAndMakeVisible (d);
        d->setBounds (cx - 6, cy - 6, 12, 12);
        editor.points.add (d);
        return d;
    }

    using Centres = std::vector<juce::Point<int>>;

    Centres centres()
    {
        const juce::ScopedLock lock (editor.points.getLock());
        Centres result;

        for (auto* d : editor.points)
            result.push_back (d->getCentrePoint());

        return result;
    }

    juce::Image render()
    {
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        return image;
    }

    CurveComponent editor;
};
