#pragma once

#include "app/MainComponent.h"
#include "files/ParameterFileReader.h"
#include "files/XmlChildList.h"
#include "link/RegisterCache.h"

#include <array>
#include <optional>
#include <tuple>

// The settings a parameter file holds and the panel controls that show
// them, in one place: what a save reads, what a load restores, and what
// the device's caches give back (R,K) or ask for again (R,F). The file's
// tags, order and number formats are ParameterFormat's; this table only
// says where each value lives in the main view.
class SettingsTable
{
public:
    using Setting = ParameterFormat::Setting;

    struct Row
    {
        Setting setting;

        // The value the panels show now, as the save writes it (see
        // ParameterFormat::textOf for how each kind is written).
        juce::var (*read) (MainContentComponent&);

        // The restoring setter, which sends the setting's command as the
        // panel does; none for maxNum, which the load handles itself.
        void (*restore) (MainContentComponent&, const juce::var&);

        // The register restore of R,K: this row's place in it (1 first, 0
        // for a setting the register does not hold) and the value the
        // register gives, none when it gives no usable one.
        struct FromRegister
        {
            int step = 0;
            std::optional<juce::var> (*value) (const RegisterCache&) = nullptr;
        } fromRegister;

        // The push-back of R,F: this row's place in it (0 for a setting not
        // pushed) and the command it sends.
        struct PushBack
        {
            int step = 0;
            void (*send) (MainContentComponent&) = nullptr;
        } pushBack;
    };

    // One row for each setting of a parameter file.
    static const std::array<Row, std::tuple_size_v<decltype (ParameterFormat::settings)>> rows;

    // The row of a setting.
    static const Row& rowOf (Setting setting);

    // The settings children of a parameter file, appended in the file's order.
    static void save (MainContentComponent& view, XmlChildList& into);

    // One setting as a load read it, through its restoring setter.
    static void restore (MainContentComponent& view, const ParameterFileReader::Value& value);

    // What R,K restores from the device's register cache, in its order.
    static void restoreRegister (MainContentComponent& view, const RegisterCache& reg);

    // What R,F sends back to the device, in its order.
    static void pushBack (MainContentComponent& view);
};
