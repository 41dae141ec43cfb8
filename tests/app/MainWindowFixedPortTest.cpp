#include <gtest/gtest.h>

#include "app/KorvadApplication.h"
#include "app/MainComponent.h"
#include "tests/support/MessagePump.h"

// The application's own window: it needs a display (the suite runs under
// Xvfb), and its main view listens on the reply port as the application's does.
TEST (MainWindow, FixedFramedWindowAtTheCentre)
{
    KorvadApplication::MainWindow window ("QYD");
    pumpMessages (100);

    EXPECT_EQ (window.getName(), " Harmoset Calibration Software");
    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_TRUE (window.isVisible());
    EXPECT_FALSE (window.isUsingNativeTitleBar());
    EXPECT_FALSE (window.isResizable());
    EXPECT_NE (window.getCloseButton(), nullptr);
    EXPECT_NE (window.getMinimiseButton(), nullptr);
    EXPECT_EQ (window.getMaximiseButton(), nullptr);

    auto* content = dynamic_cast<MainContentComponent*> (window.getContentComponent());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getWidth(), 1024);
    EXPECT_EQ (content->getHeight(), 720);

    const auto screen =
        juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds())->userArea;
    const auto centre = window.getScreenBounds().getCentre();
    EXPECT_NEAR (centre.x, screen.getCentreX(), 1);
    EXPECT_NEAR (centre.y, screen.getCentreY(), 1);
}
