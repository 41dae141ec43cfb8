#include "files/ParameterFileReader.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
using Setting = ParameterFileReader::Setting;

// The settings as a save writes them, typed out by hand: every tag and
// attribute spelt as the format has them, each value distinct where its kind
// allows. The writer and the reader walk one table, so only text that does
// not come from that table shows a wrong row in it.
const char* const settingsText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n \n<allValue>"
                                 "<micGain ml=\"150\"/>"
                                 "<signal nl=\"-35\"/>"
                                 "<m48v m48vValue=\"1\"/>"
                                 "<muteStatus mute=\"0\"/>"
                                 "<bypassStatus bypass=\"1\"/>"
                                 "<masterValue masterValue=\"-12\"/>"
                                 "<anaAes anaAes=\"7\"/>"
                                 "<clockSource clockSource=\"3\"/>"
                                 "<sampleClock sampleClock=\"96 kHz\"/>"
                                 "<stereoFormat stereoFormat=\"2\"/>"
                                 "<with with=\"4\"/>"
                                 "<amptitude amptitude=\"5\"/>"
                                 "<red red=\"600\"/>"
                                 "<green green=\"400\"/>"
                                 "<blue blue=\"34\"/>"
                                 "<m1mute m1mute=\"1\"/>"
                                 "<m2mute m2mute=\"0\"/>"
                                 "<m3mute m3mute=\"1\"/>"
                                 "<m4mute m4mute=\"0\"/>"
                                 "<freq1 freq1=\"120\"/>"
                                 "<freq2 freq2=\"1500\"/>"
                                 "<freq3 freq3=\"4200\"/>"
                                 "<level1 level1=\"-1.5\"/>"
                                 "<level3 level3=\"-3.25\"/>"
                                 "<level5 level5=\"-5.75\"/>"
                                 "<level7 level7=\"-7.125\"/>"
                                 "<maxNum maxNum=\"6\"/>"
                                 "<textNote textNote=\"front left\"/>"
                                 "</allValue>";

// What each setting reads as: a whole number (0 or 1 for a switch), a real
// number for the levels, or a text.
struct Row
{
    Setting setting;
    const char* name;
    int number;
    double real;
    const char* text;
};

const Row rows[] = {
    {Setting::micGain, "micGain", 150, 0.0, ""},
    {Setting::signal, "signal", -35, 0.0, ""},
    {Setting::m48v, "m48v", 1, 0.0, ""},
    {Setting::muteStatus, "muteStatus", 0, 0.0, ""},
    {Setting::bypassStatus, "bypassStatus", 1, 0.0, ""},
    {Setting::masterValue, "masterValue", -12, 0.0, ""},
    {Setting::anaAes, "anaAes", 7, 0.0, ""},
    {Setting::clockSource, "clockSource", 3, 0.0, ""},
    {Setting::sampleClock, "sampleClock", 0, 0.0, "96 kHz"},
    {Setting::stereoFormat, "stereoFormat", 2, 0.0, ""},
    {Setting::with, "with", 4, 0.0, ""},
    {Setting::amptitude, "amptitude", 5, 0.0, ""},
    {Setting::red, "red", 600, 0.0, ""},
    {Setting::green, "green", 400, 0.0, ""},
    {Setting::blue, "blue", 34, 0.0, ""},
    {Setting::m1mute, "m1mute", 1, 0.0, ""},
    {Setting::m2mute, "m2mute", 0, 0.0, ""},
    {Setting::m3mute, "m3mute", 1, 0.0, ""},
    {Setting::m4mute, "m4mute", 0, 0.0, ""},
    {Setting::freq1, "freq1", 120, 0.0, ""},
    {Setting::freq2, "freq2", 1500, 0.0, ""},
    {Setting::freq3, "freq3", 4200, 0.0, ""},
    {Setting::level1, "level1", 0, -1.5, ""},
    {Setting::level3, "level3", 0, -3.25, ""},
    {Setting::level5, "level5", 0, -5.75, ""},
    {Setting::level7, "level7", 0, -7.125, ""},
    {Setting::textNote, "textNote", 0, 0.0, "front left"},
};
} // namespace

TEST (ParameterFormat, EverySettingIsReadFromItsOwnTagAndAttribute)
{
    juce::String error;
    const auto contents = ParameterFileReader::readText (settingsText, error);
    ASSERT_TRUE (contents.has_value()) << error;

    EXPECT_EQ (contents->maxNum, 6);

    // Each setting once, with the value its own element holds.
    for (const auto& row : rows)
    {
        int times = 0;

        for (const auto& got : contents->settings)
        {
            if (got.setting != row.setting)
                continue;

            ++times;
            EXPECT_EQ (got.number, row.number) << row.name;
            EXPECT_EQ (got.real, row.real) << row.name;
            EXPECT_EQ (got.text, row.text) << row.name;
        }

        EXPECT_EQ (times, 1) << row.name << " read " << times << " times";
    }

    EXPECT_EQ (contents->settings.size(), std::size (rows));
}
