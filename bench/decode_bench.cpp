// Decoding throughput onto a 32-bit surface, against a plain fill of the same pixels: from codes in
// memory, and from a file through the decoder's fixed buffer as the picture view reads them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "archive/palette.h"
#include "shared/binary_file.h"
#include "sprite/colour_surface.h"
#include "sprite/indexed_surface.h"
#include "sprite/shp_decoder.h"
#include "sprite/shp_encoder.h"

namespace quilmark {
namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 256;
constexpr double kPixels = double{kWidth} * kHeight;

// Every pixel painted, in runs of 64 to 127 pixels of one index: what large sprites with flat
// areas look like to the decoder.
IndexedSurface RunHeavyPicture() {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> length(64, 127), index(0, 255);
    IndexedSurface picture(kWidth, kHeight);
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth;) {
            const int end = std::min(kWidth, column + length(random));
            picture.HorizontalLine(column, end, row, static_cast<std::uint8_t>(index(random)));
            column = end;
        }
    }
    return picture;
}

// Every pixel painted, no two neighbours alike: literal groups of 127 throughout.
IndexedSurface LiteralHeavyPicture() {
    IndexedSurface picture(kWidth, kHeight);
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            picture.SetPixel(column, row, static_cast<std::uint8_t>((column * 7 + row * 13) % 251));
        }
    }
    return picture;
}

Palette BuiltinPalette() {
    Palette palette{};
    LoadBuiltinPalette(palette);
    return palette;
}

void SetPixelRate(benchmark::State& state) {
    state.counters["pixels/s"] = benchmark::Counter(kPixels, benchmark::Counter::kIsIterationInvariantRate);
}

void Decode(benchmark::State& state, const IndexedSurface& picture) {
    const EncodedPicture encoded = EncodePicture(picture);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    ColourSurface surface(pixels.data(), kWidth, kHeight, kWidth, BuiltinPalette());
    for (auto _ : state) {
        DecodePicture(encoded.Header, encoded.Codes, surface);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    SetPixelRate(state);
}

// The codes in a file of their own, removed when the benchmark ends.
class CodesFile {
public:
    explicit CodesFile(const std::vector<std::uint8_t>& codes) {
        char name[] = "/tmp/quilmark-bench-codes-XXXXXX";
        const int descriptor = ::mkstemp(name);
        if (descriptor < 0 || ::write(descriptor, codes.data(), codes.size()) != static_cast<ssize_t>(codes.size())) {
            std::abort();
        }
        ::close(descriptor);
        path_ = name;
    }
    ~CodesFile() { ::unlink(path_.c_str()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void DecodeFromFile(benchmark::State& state, const IndexedSurface& picture) {
    const EncodedPicture encoded = EncodePicture(picture);
    const CodesFile codes(encoded.Codes);
    const InputFile file(codes.Path());
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    ColourSurface surface(pixels.data(), kWidth, kHeight, kWidth, BuiltinPalette());
    for (auto _ : state) {
        DecodePicture(encoded.Header, file, CodeRange{0, file.Size()}, surface, codes.Path());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    SetPixelRate(state);
}

void BM_Fill(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    std::uint32_t value = 0xFF102030;
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), value++);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    SetPixelRate(state);
}

void BM_DecodeRunHeavy(benchmark::State& state) { Decode(state, RunHeavyPicture()); }
void BM_DecodeLiteralHeavy(benchmark::State& state) { Decode(state, LiteralHeavyPicture()); }
void BM_DecodeRunHeavyFromFile(benchmark::State& state) { DecodeFromFile(state, RunHeavyPicture()); }
void BM_DecodeLiteralHeavyFromFile(benchmark::State& state) { DecodeFromFile(state, LiteralHeavyPicture()); }

BENCHMARK(BM_Fill);
BENCHMARK(BM_DecodeRunHeavy);
BENCHMARK(BM_DecodeLiteralHeavy);
BENCHMARK(BM_DecodeRunHeavyFromFile);
BENCHMARK(BM_DecodeLiteralHeavyFromFile);

// Prints the decoders' rates as fractions of the fill's after the usual table: of the medians
// when the benchmarks were repeated.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto counter = run.counters.find("pixels/s");
            if (counter == run.counters.end()) continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    rates_[name] = counter->second.value;
                    fromMedian_[name] = true;
                }
            } else if (!fromMedian_[name]) {
                rates_[name] = counter->second.value;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double fill = rates_["BM_Fill"];
        if (fill <= 0) return;
        for (const char* name : {"BM_DecodeRunHeavy", "BM_DecodeLiteralHeavy", "BM_DecodeRunHeavyFromFile",
                                 "BM_DecodeLiteralHeavyFromFile"}) {
            if (rates_.count(name) != 0) std::printf("%s / BM_Fill = %.2f\n", name, rates_[name] / fill);
        }
    }

private:
    std::map<std::string, double> rates_;
    std::map<std::string, bool> fromMedian_;
};

}  // namespace
}  // namespace quilmark

int main(int argc, char** argv) {
    // The five are compared with each other, so by default their repetitions are interleaved and
    // the medians reported: a machine whose load changes then skews them all alike. Flags given
    // on the command line come later and win.
    std::vector<char*> arguments = {argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=15", "--benchmark_min_time=0.05",
                              "--benchmark_enable_random_interleaving=true",
                              "--benchmark_report_aggregates_only=true"};
    for (std::string& flag : defaults) arguments.push_back(flag.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    argc = count;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    quilmark::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
