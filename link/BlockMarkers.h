#pragma once

// The values that frame the device's data blocks, in both directions: a
// 4-byte block holding one of them opens or closes a run of blocks, and a
// 12-byte block that starts with resultHeader announces a measured result.
namespace BlockMarkers
{
// Open a cache file (from the device), or say which data follows (to it).
constexpr int reg = 17;
constexpr int cross = 34;
constexpr int amplitude = 51;
constexpr int despoint = 102;
constexpr int leftSpectrum = 119;
constexpr int rightSpectrum = 136;

// End of a run of data, and end of a measured result.
constexpr int endOfRun = 85;
constexpr int endOfResult = 187;

// A microphone calibration file follows (to the device only).
constexpr int calibration = 204;

// The first word of a result header: [170, trace number, value count].
constexpr int resultHeader = 170;
} // namespace BlockMarkers
