/*
 * Fills the one table that ties each parameter-file setting to the main view: a reader, a
 * restoring setter, a step and value for the R,K register restore, and a step and command for the
 * R,F push-back. The save walks ParameterFormat's elements in file order and finds each row with
 * rowOf. A load's value is turned into a var by its element's kind, then handed to the row's
 * setter. The R,K restore and the R,F push-back each sort the rows that have a step, by that step,
 * and run them in that order.
 */
#include "app/SettingsTable.h"

#include "app/Globals.h"
#include "link/LfeFormat.h"

#include <algorithm>
#include <vector>

namespace
{
using View = MainContentComponent;
using Setting = SettingsTable::Setting;
using Value = std::optional<juce::var>;

// A level from a file as a float the fader can take.
float levelOf (const juce::var& v)
{
    // The clamp comes before the narrowing, so a huge number in a file (1e300, say) arrives as 1e9
    // instead of a double outside float's range.
    return (float)juce::jlimit (-1.0e9, 1.0e9, (double)v);
}

// A number as the restoring setters take it: whole numbers from a file and
// real ones from the register alike.
float floatOf (const juce::var& v)
{
    // Going through double first lets an integer var (from a whole-number file value) and a double
    // var (from the register) take the same path. Unlike levelOf, there is no clamp.
    return (float)(double)v;
}

// The auto& return gives the page itself, not a copy, so its setters act on the live response
// page.
auto& responseOf (View& v)
{
    return v.centerComponent.responsePage;
}

// A setting as a load read it, by the kind its element is written in.
juce::var valueOf (const ParameterFileReader::Value& v)
{
    using Kind = ParameterFormat::Kind;
    // A linear search of ParameterFormat's elements for the one that names this setting. Every
    // setting is expected to have one.
    const auto& elements = ParameterFormat::settings;
    const auto element =
        std::find_if (elements.begin(), elements.end(), [&v] (const auto& e) { return e.setting == v.setting; });
    // The assertion only fires in debug builds. A release build goes on to dereference the end
    // iterator if no element matches.
    jassert (element != elements.end());

    // The Value struct carries number, real and text side by side. The kind decides which of them
    // is the real reading.
    switch (element->kind)
    {
    case Kind::whole:
    case Kind::flag:
    // A realReadWhole element is read into the integer field like a whole number, so its var holds
    // an int even though the kind is real.
    case Kind::realReadWhole:
        return v.number;
    case Kind::real:
        return v.real;
    case Kind::text:
        // Text leaves the switch, so it is returned by the line after it, along with any kind the
        // switch does not list.
        break;
    }

    return v.text;
}

// The rows with a place in a series (R,K or R,F), in its order.
template <typename StepOf> std::vector<const SettingsTable::Row*> inSteps (StepOf stepOf)
{
    // Collects pointers into the static rows, which outlive the vector. For R,K this gives
    // masterValue 1, stereoFormat 2, with 3, micGain 4 and m1mute to m4mute 5 to 8, so the stereo
    // format is set before the crossover mode.
    std::vector<const SettingsTable::Row*> series;

    for (const auto& row : SettingsTable::rows)
        if (stepOf (row) > 0)
            series.push_back (&row);

    // stable_sort keeps table order between rows that share a step. The steps in the table are all
    // different, so the order is wholly set by them.
    std::stable_sort (series.begin(), series.end(),
                      [stepOf] (const auto* a, const auto* b) { return stepOf (*a) < stepOf (*b); });
    return series;
}
} // namespace

// In the order a save writes them. R,K restores the master gain, the
// crossover mode (the stereo format first), the mic gain and the band
// mutes; R,F sends F,O, M,U, G,A, the four levels, M,L, N,L, S,E and the
// band mutes, each band unmuted: the device starts with every band
// unmuted, whatever the buttons show.
decltype (SettingsTable::rows) SettingsTable::rows{{
    {Setting::micGain,
     [] (View&) -> juce::var { return (double)LeftComponent::getMlValue(); },
     [] (View& v, const juce::var& x) { v.leftComponent.setMlValue (floatOf (x)); },
     {4, [] (const RegisterCache& r) { return Value ((double)r.micGain); }},
     {8, [] (View&) { sendCommand.sendMLCommand (LeftComponent::getMlValue()); }}},
    {Setting::signal,
     [] (View&) -> juce::var { return (double)LeftComponent::getNlValue(); },
     [] (View& v, const juce::var& x) { v.leftComponent.setNlValue (floatOf (x)); },
     {},
     {9, [] (View&) { sendCommand.sendNLCommand (LeftComponent::getNlValue()); }}},
    {Setting::m48v,
     [] (View&) -> juce::var { return LeftComponent::getM48v(); },
     [] (View& v, const juce::var& x) { v.leftComponent.setM48v ((bool)x); },
     {},
     {}},
    {Setting::muteStatus,
     [] (View& v) -> juce::var { return v.rightComponent.getMuteStatus(); },
     [] (View& v, const juce::var& x) { v.rightComponent.setMuteStatus1 ((bool)x); },
     {},
     {2, [] (View& v) { sendCommand.sendMUCommand (v.rightComponent.getMuteStatus() ? 1 : 0); }}},
    {Setting::bypassStatus,
     [] (View& v) -> juce::var { return v.rightComponent.getByPassStatus(); },
     [] (View& v, const juce::var& x) { v.rightComponent.setByPassStatus ((bool)x); },
     {},
     {}},
    {Setting::masterValue,
     [] (View& v) -> juce::var { return (double)v.rightComponent.getMasterSliderValue(); },
     [] (View& v, const juce::var& x) { v.rightComponent.setMasterSliderValue (floatOf (x)); },
     {1, [] (const RegisterCache& r) { return r.masterGainDb ? Value ((double)*r.masterGainDb) : Value(); }},
     {3, [] (View& v) { sendCommand.sendGACommand (v.rightComponent.getMasterSliderValue()); }}},
    {Setting::anaAes,
     [] (View& v) -> juce::var { return v.rightComponent.getAnalogComboValue(); },
     [] (View& v, const juce::var& x) { v.rightComponent.setAnalogComboValue ((int)x); },
     {},
     {10, [] (View& v) { sendCommand.sendSECommand (v.rightComponent.getAnalogComboValue()); }}},
    {Setting::clockSource,
     [] (View& v) -> juce::var { return v.bottomSystemComponent.getComboCSValue(); },
     [] (View& v, const juce::var& x) { v.bottomSystemComponent.setComboCSValue ((int)x); },
     {},
     {}},
    {Setting::sampleClock,
     [] (View& v) -> juce::var { return v.bottomSystemComponent.getLabelSL(); },
     [] (View& v, const juce::var& x) { v.bottomSystemComponent.setLabelSL (x.toString()); },
     {},
     {}},
    // A known crossover mode comes with the full-range stereo format.
    {Setting::stereoFormat,
     [] (View& v) -> juce::var { return v.bottomSystemComponent.getComboSFValue(); },
     [] (View& v, const juce::var& x) { v.bottomSystemComponent.setComboSFValue ((int)x); },
     {2, [] (const RegisterCache& r) { return r.crossoverModeId ? Value (1) : Value(); }},
     {}},
    {Setting::with,
     [] (View& v) -> juce::var { return v.bottomSystemComponent.getComboSubValue(); },
     [] (View& v, const juce::var& x) { v.bottomSystemComponent.setComboSubValue ((int)x); },
     {3, [] (const RegisterCache& r) { return r.crossoverModeId ? Value (*r.crossoverModeId) : Value(); }},
     {1, [] (View&)
      { sendCommand.sendFOCommand (LfeFormat::pushedBackCodeForMode (BottomSystemComponent::getMyMode())); }}},
    {Setting::amptitude,
     [] (View& v) -> juce::var { return v.bottomSystemComponent.getComboFilterValue(); },
     [] (View& v, const juce::var& x) { v.bottomSystemComponent.setComboFilterValue ((int)x); },
     {},
     {}},
    {Setting::red,
     [] (View& v) -> juce::var { return responseOf (v).getCurrentPosRed(); },
     [] (View& v, const juce::var& x) { responseOf (v).setCurrentPosRed ((int)x); },
     {},
     {}},
    {Setting::green,
     [] (View& v) -> juce::var { return responseOf (v).getCurrentPosGreen(); },
     [] (View& v, const juce::var& x) { responseOf (v).setCurrentPosGreen ((int)x); },
     {},
     {}},
    {Setting::blue,
     [] (View& v) -> juce::var { return responseOf (v).getCurrentPosBlue(); },
     [] (View& v, const juce::var& x) { responseOf (v).setCurrentPosBlue ((int)x); },
     {},
     {}},
    {Setting::m1mute,
     [] (View& v) -> juce::var { return v.bottomPanelComponent.getM1Mute(); },
     [] (View& v, const juce::var& x) { v.bottomPanelComponent.setM1Mute ((bool)x); },
     {5, [] (const RegisterCache& r) { return Value (r.bandMutes[0]); }},
     {11, [] (View&) { sendCommand.sendMTCommand (1, 0); }}},
    {Setting::m2mute,
     [] (View& v) -> juce::var { return v.bottomPanelComponent.getM2Mute(); },
     [] (View& v, const juce::var& x) { v.bottomPanelComponent.setM2Mute ((bool)x); },
     {6, [] (const RegisterCache& r) { return Value (r.bandMutes[1]); }},
     {12, [] (View&) { sendCommand.sendMTCommand (2, 0); }}},
    {Setting::m3mute,
     [] (View& v) -> juce::var { return v.bottomPanelComponent.getM3Mute(); },
     [] (View& v, const juce::var& x) { v.bottomPanelComponent.setM3Mute ((bool)x); },
     {7, [] (const RegisterCache& r) { return Value (r.bandMutes[2]); }},
     {13, [] (View&) { sendCommand.sendMTCommand (3, 0); }}},
    {Setting::m4mute,
     [] (View& v) -> juce::var { return v.bottomPanelComponent.getM4Mute(); },
     [] (View& v, const juce::var& x) { v.bottomPanelComponent.setM4Mute ((bool)x); },
     {8, [] (const RegisterCache& r) { return Value (r.bandMutes[3]); }},
     {14, [] (View&) { sendCommand.sendMTCommand (4, 0); }}},
    {Setting::freq1,
     [] (View& v) -> juce::var { return v.bottomPanelComponent.getFreq1(); },
     [] (View& v, const juce::var& x) { v.bottomPanelComponent.setFreq1 ((int)x); },
     {},
     {}},
    {Setting::freq2,
     [] (View& v) -> juce::var { return v.bottomPanelComponent.getFreq2(); },
     [] (View& v, const juce::var& x) { v.bottomPanelComponent.setFreq2 ((int)x); },
     {},
     {}},
    {Setting::freq3,
     [] (View& v) -> juce::var { return v.bottomPanelComponent.getFreq3(); },
     [] (View& v, const juce::var& x) { v.bottomPanelComponent.setFreq3 ((int)x); },
     {},
     {}},
    {Setting::level1,
     [] (View& v) -> juce::var { return (double)v.bottomPanelComponent.getSliderValueLevel1(); },
     [] (View& v, const juce::var& x) { v.bottomPanelComponent.setSliderValueLevel1 (levelOf (x)); },
     {},
     {4, [] (View& v) { sendCommand.sendLVCommand (1, v.bottomPanelComponent.getSliderValueLevel1()); }}},
    {Setting::level3,
     [] (View& v) -> juce::var { return (double)v.bottomPanelComponent.getSliderValueLevel3(); },
     [] (View& v, const juce::var& x) { v.bottomPanelComponent.setSliderValueLevel3 (levelOf (x)); },
     {},
     {5, [] (View& v) { sendCommand.sendLVCommand (3, v.bottomPanelComponent.getSliderValueLevel3()); }}},
    {Setting::level5,
     [] (View& v) -> juce::var { return (double)v.bottomPanelComponent.getSliderValueLevel5(); },
     [] (View& v, const juce::var& x) { v.bottomPanelComponent.setSliderValueLevel5 (levelOf (x)); },
     {},
     {6, [] (View& v) { sendCommand.sendLVCommand (5, v.bottomPanelComponent.getSliderValueLevel5()); }}},
    {Setting::level7,
     [] (View& v) -> juce::var { return (double)v.bottomPanelComponent.getSliderValueLevel7(); },
     [] (View& v, const juce::var& x) { v.bottomPanelComponent.setSliderValueLevel7 (levelOf (x)); },
     {},
     {7, [] (View& v) { sendCommand.sendLVCommand (7, v.bottomPanelComponent.getSliderValueLevel7()); }}},
    // Read into the load's own count, never a restored value.
    {Setting::maxNum, [] (View& v) -> juce::var { return v.bottomMeasureComponent.getMaxNum(); }, nullptr, {}, {}},
    {Setting::textNote,
     [] (View& v) -> juce::var { return v.bottomMeasureComponent.getTextNote()->getText(); },
     [] (View& v, const juce::var& x) { v.bottomMeasureComponent.setLoadedNote (x.toString()); },
     {},
     {}},
}};

// Precondition: every Setting has exactly one row. The search returns the first match, and the
// assertion only checks in debug builds.
const SettingsTable::Row& SettingsTable::rowOf (Setting setting)
{
    const auto row = std::find_if (rows.begin(), rows.end(), [setting] (const Row& r) { return r.setting == setting; });
    jassert (row != rows.end());
    return *row;
}

// Iterating the format's elements, not the rows, keeps the file's order and tags under
// ParameterFormat's control. The row only supplies the current value, which textOf writes
// according to the element's kind.
void SettingsTable::save (MainContentComponent& view, XmlChildList& into)
{
    for (const auto& element : ParameterFormat::settings)
        into.add (element.tag, element.attribute,
                  ParameterFormat::textOf (element.kind, rowOf (element.setting).read (view)));
}

// A row without a setter (maxNum) is passed over, because the load reads that count into its
// contents itself.
void SettingsTable::restore (MainContentComponent& view, const ParameterFileReader::Value& value)
{
    if (const auto& row = rowOf (value.setting); row.restore != nullptr)
        row.restore (view, valueOf (value));
}

// A row whose register value comes back empty is skipped, so the panel keeps what it shows. For
// example, with no master gain in the cache the master slider is left alone, but the later steps
// still run.
void SettingsTable::restoreRegister (MainContentComponent& view, const RegisterCache& reg)
{
    for (const auto* row : inSteps ([] (const Row& r) { return r.fromRegister.step; }))
        if (const auto value = row->fromRegister.value (reg))
            row->restore (view, *value);
}

// Only rows with a push-back step take part, and each of them has a send function. The order of
// the R,F commands is therefore F,O first and the four band mutes last, as the steps 1 to 14 in
// the table set it.
void SettingsTable::pushBack (MainContentComponent& view)
{
    for (const auto* row : inSteps ([] (const Row& r) { return r.pushBack.step; }))
        row->pushBack.send (view);
}
