#pragma once

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TempMusicFolder.h"
#include "tests/support/UdpListener.h"

// The whole main view with a unit on loopback that records what the view
// sends. It binds the device's fixed ports (the unit's command port and the
// view's reply port), so its tests live in *FixedPortTest.cpp files.
//
// A fresh Music folder comes first, so that whatever the view reads or
// writes there is the test's own. The panels' start-up notifications run in
// SetUp, while no unit is chosen; connect() chooses the unit. TearDown
// leaves no unit chosen: the command sender outlives the test.
class MainViewWithUnit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (device.isBound());
        pumpMessages (50);
    }

    void TearDown() override { sendCommand.setCurrentIpAddr ({}); }

    // Chooses the unit on loopback; what the choice itself sent is dropped.
    void connect()
    {
        sendCommand.setCurrentIpAddr ("127.0.0.1");
        device.drain (20);
    }

    TempMusicFolder music;
    UdpListener device;
    MainContentComponent view;
};
