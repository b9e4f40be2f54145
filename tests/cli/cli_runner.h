#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quilmark::testing {

// What one run of the built quilmark-cli gave.
struct CliResult {
    int ExitStatus = -1;
    std::string Out;
    std::string Err;
};

// Runs quilmark-cli with these arguments, no standard input, and collects its output.
CliResult RunCli(const std::vector<std::string>& arguments);

struct CliSetting {
    std::string WorkingFolder;      // empty: the test's own
    bool ErrorsToTerminal = false;  // stderr on a pseudo-terminal instead of a file
    int MemoryLimitKiB = 0;         // the program's address space at most (ulimit -v); 0: no limit
    // When set, this signal is sent once the program has its handler for it in place, after the
    // given delay; a program that has ended by then is not sent anything.
    int Signal = 0;
    int SignalDelayMilliseconds = 0;
};
CliResult RunCli(const std::vector<std::string>& arguments, const CliSetting& setting);

struct RgbaImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;  // red, green, blue, alpha; rows top first
    int ColourType = 0;                // as the file has it: 3 indexed, 6 RGBA, ...

    std::uint32_t At(int x, int y) const;  // 0xRRGGBBAA
};

// Reads a PNG file of any kind back as 8-bit RGBA; fails the test when it cannot.
RgbaImage ReadPng(const std::string& path);

}  // namespace quilmark::testing
