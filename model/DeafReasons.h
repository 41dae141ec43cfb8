#pragma once

// Why parts of the window take no mouse input just now. Several reasons can
// hold at once (a point may end during Apply CrossOver's busy period), so a
// part hears again only once the last reason that covers it has ended.
class DeafReasons
{
public:
    enum class Reason
    {
        levelCheck,        // the output panel, the measurement panel and the top bar
        measureModeOff,    // the measurement panel
        measuringPhase,    // a point or the processing: the whole main view
        applyingCrossover, // Apply CrossOver's busy period: the whole main view
        upload             // a calibration upload: the whole main window
    };

    enum class Area
    {
        window,
        view,
        outputPanel,
        measurePanel,
        topBar
    };

    static constexpr Area areas[] = {Area::window, Area::view, Area::outputPanel, Area::measurePanel, Area::topBar};

    void set (Reason reason, bool on);
    bool holds (Reason reason) const;
    bool isDeaf (Area area) const;

private:
    unsigned held = 0;
};
