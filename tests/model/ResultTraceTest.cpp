/*
 * Checks how ResultTrace::fromBytes turns a result record into pixel points on a 723 by 327 page,
 * and how LoadRequest gathers load requests until a worker takes them. A table of cases writes the
 * first few samples of an otherwise default ResultBytes record, then compares the mapped points
 * and the number of samples kept. Further tests cover the header fields, records cut short or
 * padded, files of garbage bytes, and the path that toPath builds from the points. Every parse
 * goes through parse(), which records a failure but still returns an empty trace so the test can
 * go on.
 */
#include <gtest/gtest.h>

#include "model/LoadRequest.h"
#include "model/ResultTrace.h"
#include "tools/shared/FrequencyResponseFiles.h"

#include <limits>

namespace
{
// The page the traces are mapped onto. The table's formula puts 20 Hz at x 30 and 20000 Hz at 30 +
// 683 = 713, which leaves 10 pixels on the right of the 723.
constexpr int width = 723;
constexpr int height = 327;
// Written into magnitudes and frequencies to check that such samples are dropped and never drawn.
constexpr float inf = std::numeric_limits<float>::infinity();
const float nan = std::numeric_limits<float>::quiet_NaN();

using Kind = ResultTrace::Kind;

// A failed parse counts as a test failure, but the empty trace it returns lets the caller's size
// checks report what went wrong. The kind defaults to point, the kind that most tests use.
ResultTrace parse (const std::vector<char>& bytes, Kind kind = Kind::point)
{
    auto trace = ResultTrace::fromBytes (bytes.data(), bytes.size(), kind, width, height);
    EXPECT_TRUE (trace.has_value());
    return trace.value_or (ResultTrace{});
}

struct Sample
{
    float value, frequency;
};

struct TraceCase
{
    const char* name;
    Kind kind;
    // Only these samples are written; every later sample keeps the default record's value, and
    // each of those draws.
    std::vector<Sample> first;                  // samples 0, 1, 2 of the file
    std::vector<juce::Point<float>> drawnFirst; // what the trace begins with
    // This is 700 when nothing is dropped. Each skipped sample lowers it by one, so 699 means
    // exactly one sample was left out.
    size_t drawn;                               // samples in the trace
};

// gtest names each parameter with this instead of dumping the struct's bytes.
void PrintTo (const TraceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResultTraceSamples : public ::testing::TestWithParam<TraceCase>
{
};

TEST_P (ResultTraceSamples, MapsCutsAndSkips)
{
    const auto& c = GetParam();
    ResultBytes file;

    for (size_t i = 0; i < c.first.size(); ++i)
    {
        file.magnitudes[i] = c.first[i].value;
        file.frequencies[i] = c.first[i].frequency;
    }

    const auto trace = parse (file.bytes(), c.kind);

    // ASSERT rather than EXPECT, so the loop below never indexes past the end of a trace that is
    // too short.
    ASSERT_EQ (trace.samples.size(), c.drawn);

    for (size_t i = 0; i < c.drawnFirst.size(); ++i)
    {
        EXPECT_NEAR (trace.samples[i].x, c.drawnFirst[i].x, 0.001f) << "sample " << i;
        EXPECT_NEAR (trace.samples[i].y, c.drawnFirst[i].y, 0.001f) << "sample " << i;
    }
}

// x(f) = 30 + 683 log10(f / 20) / 3; point y(m) = -73 - 50 log10|m|;
// channel y(v) = -55 - v. 2000 Hz lies at 485.333, 200 Hz at 257.667.
INSTANTIATE_TEST_SUITE_P (
    Table, ResultTraceSamples,
    ::testing::Values (TraceCase{"frequency and magnitude to pixels",
                                 Kind::point,
                                 {{1.0f, 20.0f}, {0.01f, 200.0f}, {1.0f, 2000.0f}},
                                 {{30.0f, -73.0f}, {257.667f, 27.0f}, {485.333f, -73.0f}},
                                 700},
                       TraceCase{"a negative magnitude counts by its size",
                                 Kind::point,
                                 {{1.0f, 20.0f}, {-0.01f, 200.0f}},
                                 {{30.0f, -73.0f}, {257.667f, 27.0f}},
                                 700},
                       TraceCase{"sample 0 at the right border starts the trace, later ones there are left out",
                                 Kind::point,
                                 {{1.0f, 20000.0f}, {1.0f, 20000.0f}, {1.0f, 2000.0f}},
                                 {{713.0f, -73.0f}, {485.333f, -73.0f}},
                                 699},
                       TraceCase{"just left of the border is drawn",
                                 Kind::point,
                                 {{1.0f, 20.0f}, {1.0f, 19990.0f}},
                                 {{30.0f, -73.0f}, {712.951f, -73.0f}},
                                 700},
                       TraceCase{"below the axis held at 295, except sample 0",
                                 Kind::point,
                                 {{1.0e-8f, 20.0f}, {1.0e-8f, 200.0f}},
                                 {{30.0f, 327.0f}, {257.667f, 295.0f}},
                                 700},
                       TraceCase{"above the page not limited",
                                 Kind::point,
                                 {{1.0f, 20.0f}, {1000.0f, 200.0f}},
                                 {{30.0f, -73.0f}, {257.667f, -223.0f}},
                                 700},
                       TraceCase{"channel levels",
                                 Kind::channel,
                                 {{-400.0f, 20.0f}, {-400.0f, 200.0f}, {100.0f, 2000.0f}},
                                 {{30.0f, 345.0f}, {257.667f, 295.0f}, {485.333f, -155.0f}},
                                 700},
                       TraceCase{"silence after sample 0 lies on the bottom line",
                                 Kind::point,
                                 {{1.0f, 20.0f}, {0.0f, 200.0f}},
                                 {{30.0f, -73.0f}, {257.667f, 295.0f}},
                                 700},
                       TraceCase{"silence at sample 0 has no place: the next sample starts the trace",
                                 Kind::point,
                                 {{0.0f, 20.0f}, {1.0f, 200.0f}},
                                 {{257.667f, -73.0f}},
                                 699},
                       TraceCase{"NaN magnitude left out",
                                 Kind::point,
                                 {{1.0f, 20.0f}, {nan, 200.0f}, {1.0f, 2000.0f}},
                                 {{30.0f, -73.0f}, {485.333f, -73.0f}},
                                 699},
                       TraceCase{"infinite magnitude left out",
                                 Kind::point,
                                 {{1.0f, 20.0f}, {inf, 200.0f}, {1.0f, 2000.0f}},
                                 {{30.0f, -73.0f}, {485.333f, -73.0f}},
                                 699},
                       TraceCase{"minus infinite level left out, not held at the bottom",
                                 Kind::channel,
                                 {{0.0f, 20.0f}, {-inf, 200.0f}, {0.0f, 2000.0f}},
                                 {{30.0f, -55.0f}, {485.333f, -55.0f}},
                                 699},
                       TraceCase{"NaN and infinite frequencies left out",
                                 Kind::point,
                                 {{1.0f, nan}, {1.0f, inf}, {1.0f, 2000.0f}},
                                 {{485.333f, -73.0f}},
                                 698},
                       TraceCase{"0 Hz and negative frequencies left out",
                                 Kind::channel,
                                 {{0.0f, 0.0f}, {0.0f, -20.0f}, {0.0f, 2000.0f}},
                                 {{485.333f, -55.0f}},
                                 698}));

// The count field is set to 0 and the samples stay the same, so the sample count comes from the
// record's size and not from that field.
TEST (ResultTrace, ReadsTheTraceNumberAndIgnoresTheCount)
{
    ResultBytes file;
    file.traceNumber = 12;
    const auto full = parse (file.bytes());

    file.count = 0;
    const auto noCount = parse (file.bytes());

    EXPECT_EQ (full.traceNumber, 12);
    EXPECT_EQ (noCount.traceNumber, 12);
    EXPECT_EQ (noCount.samples, full.samples);
    EXPECT_EQ (full.samples.size(), 700u);

    // A negative trace number is returned as it stands.
    file.traceNumber = -1;
    EXPECT_EQ (parse (file.bytes()).traceNumber, -1);
}

TEST (ResultTrace, ShortFilesGiveTheSamplesTheyHold)
{
    ResultBytes file;
    const auto full = file.bytes();
    // 5608 bytes in all. The cases below show an 8-byte header, then 700 magnitudes of 4 bytes
    // (ending at 2808), then 700 frequencies of 4 bytes (ending at 5608).
    ASSERT_EQ (full.size(), ResultTrace::fullSize);

    // Fewer bytes than the 4-byte trace number gives no trace at all.
    for (size_t size : {0u, 1u, 3u})
        EXPECT_FALSE (ResultTrace::fromBytes (full.data(), size, Kind::point, width, height).has_value())
            << size << " bytes";

    // A null pointer gives no trace, whatever size is passed with it.
    EXPECT_FALSE (ResultTrace::fromBytes (nullptr, 100, Kind::point, width, height).has_value());

    struct
    {
        size_t size, drawn;
    } const cases[] = {
        {4, 0},    // trace number only
        {8, 0},    // header only
        {2808, 0}, // all magnitudes, no frequency
        {2811, 0}, // a frequency cut short
        {2812, 1}, {2815, 1}, {5604, 699}, {5608, 700},
    };

    // A sample needs its magnitude and its whole frequency. 2812 bytes hold frequency 0, so 1
    // sample; 2815 still holds only one; 5604 lacks the last frequency, so 699.
    for (auto c : cases)
    {
        const auto trace = ResultTrace::fromBytes (full.data(), c.size, Kind::point, width, height);
        ASSERT_TRUE (trace.has_value()) << c.size << " bytes";
        EXPECT_EQ (trace->traceNumber, 1);
        ASSERT_EQ (trace->samples.size(), c.drawn) << c.size << " bytes";
        // The samples of a short record are the leading samples of the full record, unchanged.
        EXPECT_TRUE (std::equal (trace->samples.begin(), trace->samples.end(), parse (full).samples.begin()));
    }

    // Anything after the full record is not part of the result.
    auto longer = full;
    // These 1000 extra bytes would be garbage if they were read, so equal samples show that
    // nothing past fullSize is read.
    longer.resize (full.size() + 1000, '\x7f');
    EXPECT_EQ (parse (longer).samples, parse (full).samples);
}

// The kept points and the path bounds must stay finite for either kind, whatever the bytes are.
TEST (ResultTrace, GarbageDrawsNothing)
{
    for (char fill : {'\xff', '\x7f', '\0'})
    {
        const std::vector<char> bytes (ResultTrace::fullSize, fill);

        for (auto kind : {Kind::point, Kind::channel})
        {
            const auto trace = parse (bytes, kind);

            for (auto p : trace.samples)
                EXPECT_TRUE (std::isfinite (p.x) && std::isfinite (p.y));

            EXPECT_TRUE (trace.toPath().getBounds().isFinite());
        }
    }

    // All NaN (0xff...), all zero: not one sample.
    EXPECT_TRUE (parse (std::vector<char> (ResultTrace::fullSize, '\xff')).samples.empty());
    // Here every frequency is 0 Hz, which is dropped as in the 0 Hz case of the table.
    EXPECT_TRUE (parse (std::vector<char> (ResultTrace::fullSize, '\0')).samples.empty());
}

TEST (ResultTrace, PathStartsAtTheFirstSampleAndJoinsTheRest)
{
    ResultTrace trace;
    // A trace with no samples gives an empty path.
    EXPECT_TRUE (trace.toPath().isEmpty());

    trace.samples = {{30.0f, 10.0f}, {40.0f, 20.0f}, {50.0f, 5.0f}};
    const auto path = trace.toPath();
    juce::Path::Iterator it (path);
    std::vector<std::pair<juce::Path::Iterator::PathElementType, juce::Point<float>>> elements;

    // For both startNewSubPath and lineTo elements, x1 and y1 hold the element's point.
    while (it.next())
        elements.push_back ({it.elementType, {it.x1, it.y1}});

    using E = juce::Path::Iterator;
    ASSERT_EQ (elements.size(), 3u);
    EXPECT_EQ (elements[0].first, E::startNewSubPath);
    EXPECT_EQ (elements[0].second, juce::Point<float> (30.0f, 10.0f));
    EXPECT_EQ (elements[1].first, E::lineTo);
    EXPECT_EQ (elements[2].first, E::lineTo);
    EXPECT_EQ (elements[2].second, juce::Point<float> (50.0f, 5.0f));
}

// LoadRequest takes int assignments as requests. take() returns what each group has gathered since
// the last take, then resets both groups; load() returns the last value assigned.
TEST (LoadRequest, RemembersEveryGroupAskedForUntilTaken)
{
    LoadRequest request;
    // A fresh request holds 0.
    EXPECT_EQ ((int)request, 0);

    // Loading a parameter file: the point traces, then both channels,
    // before the worker has looked.
    request = 3;
    request = 12;
    EXPECT_EQ (request.load(), 12);

    // Both groups survive the second assignment: 3 counts for points and 12 for channels.
    auto outstanding = request.take();
    EXPECT_EQ (outstanding.points, 3);
    EXPECT_EQ (outstanding.channels, 12);

    // After take(), the groups are empty, but load() still returns 12.
    outstanding = request.take();
    EXPECT_EQ (outstanding.points, 0);
    EXPECT_EQ (outstanding.channels, 0);
    EXPECT_EQ (request.load(), 12);

    // The widest request of a group holds; numbers outside the groups ask
    // for nothing.
    request = 5;
    request = 2;
    request = 11;
    // store() sets the value but does not drop requests already gathered: take() below still sees
    // 5 and 11.
    request.store (0);
    request = 7;
    request = 13;
    // 7, 13 and -4 fall in neither group. The last of them, -4, is still what load() returns.
    request = -4;
    outstanding = request.take();
    EXPECT_EQ (outstanding.points, 5);
    EXPECT_EQ (outstanding.channels, 11);
    EXPECT_EQ (request.load(), -4);

    request = 4;
    // clear() empties the groups and sets the value to 0.
    request.clear();
    EXPECT_EQ (request.load(), 0);
    EXPECT_EQ (request.take().points, 0);
}
} // namespace
