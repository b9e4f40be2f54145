// Export of sprite entries to PNG and import back: export-all of an archive of 20000 pictures on
// all cores beside one core, import of all its manifests, and single entries' export beside two
// floors, per picture:
// - libspng alone encoding the same indexed PNGs into memory, with the exporter's compression
//   settings; that it gives the very bytes of export's files is checked before timing;
// - the same, each PNG then written to a new file with a plain open, write and close: on a disk
//   file system creating a small file costs about as much as encoding a small PNG, and export
//   cannot write its pictures without creating their files.
// What export does beyond the second floor: each file written whole or not at all (an unnamed
// temporary file, named once complete), decoding the pictures, and one manifest per entry (a
// second file for an entry of one picture).
//
// Run on a quiet machine: the all-core figure shares the cores with whatever else runs.
#include <benchmark/benchmark.h>

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>

#include "archive/dat_writer.h"
#include "bench_support.h"
#include "convert/export_all.h"
#include "convert/export_names.h"
#include "convert/png_writer.h"
#include "convert/sprite_export.h"
#include "convert/sprite_import.h"
#include "shared/binary_file.h"
#include "tools/replacing_file.h"
#include "tools/demo_sprites.h"

namespace quilmark {
namespace {

namespace fs = std::filesystem;

// Pictures like the demo's: 400 entries of the tank's 32 frames of 64 x 64 and 20 of the 360 map
// markers of 24 x 24.
constexpr int kTankEntries = 400;
constexpr int kMarkerEntries = 20;
constexpr int kPictures = kTankEntries * kTankFrames + kMarkerEntries * kMarkerCount;
static_assert(kPictures == 20000);

class Fixture {
public:
    Fixture() : root_(fs::temp_directory_path() / ("quilmark-bench-convert-" + std::to_string(::getpid()))) {
        fs::create_directories(root_);
        const std::vector<std::uint8_t> tank = BuildShpEntry(TankPictures());
        const std::vector<std::uint8_t> markers = BuildShpEntry(MarkerPictures());
        std::vector<ArchiveMember> members = {{"LAND.SHP", BuildShpEntry({LandscapePicture()})},
                                              {"TANK.SHP", BuildShpEntry({TankPictures().front()})}};
        for (int i = 0; i < kTankEntries; ++i) members.push_back({"T" + std::to_string(i) + ".SHP", tank});
        for (int i = 0; i < kMarkerEntries; ++i) members.push_back({"M" + std::to_string(i) + ".SHP", markers});
        ReplacingFile file(Archive(), ReplaceMode::ThroughTemporary);
        file.Write(BuildArchiveBytes(members));
        file.Commit(false);
        LoadBuiltinPalette(state_.Palette);
        OpenArchive(state_, Archive());
    }
    ~Fixture() { fs::remove_all(root_); }

    std::string Archive() const { return (root_ / "PANZER2.DAT").string(); }
    const ArchiveState& State() const { return state_; }

    // A folder not used before. Nothing written is removed before the end: where ext4 runs
    // without a journal (as on the machine these figures come from), an inode freed in the last
    // minute or more is not given out again, and every new file's inode is searched for past all
    // of them, which would slow whatever comes next.
    std::string NewFolder() {
        const fs::path folder = root_ / "out" / std::to_string(folders_++);
        fs::create_directories(folder);
        return folder.string();
    }

private:
    fs::path root_;
    ArchiveState state_;
    int folders_ = 0;
};

Fixture& Files() {
    static Fixture fixture;
    return fixture;
}

// The 20000 pictures, not the two single-picture entries of the other benchmarks.
ArchiveState TwentyThousandPictures() {
    ArchiveState archive = Files().State();
    DatDirectory& directory = archive.DatDirectory;
    directory.Entries.erase(directory.Entries.begin(), directory.Entries.begin() + 2);
    directory.RecordCount -= 2;
    return archive;
}

void BM_ExportAll(benchmark::State& state) {
    const ArchiveState archive = TwentyThousandPictures();
    SilentProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string folder = Files().NewFolder();
        ::sync();  // the writing of the iteration before is over before the timed part
        state.ResumeTiming();
        const ExportAllResult result = ExportAllSprites(archive, folder, false, progress, static_cast<int>(state.range(0)));
        if (result.FilesWritten != kPictures) state.SkipWithError("not every picture was written");
    }
    state.counters["pictures/s"] = benchmark::Counter(kPictures, benchmark::Counter::kIsIterationInvariantRate);
}

// Every manifest that export-all wrote, imported one after the other on one core.
void BM_ImportAll(benchmark::State& state) {
    const ArchiveState archive = TwentyThousandPictures();
    SilentProgress progress;
    const std::string folder = Files().NewFolder();
    ExportAllSprites(archive, folder, false, progress);
    std::vector<std::string> manifests;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (item.path().extension() == ".json") manifests.push_back(item.path().string());
    }
    int run = 0;
    for (auto _ : state) {
        const std::string suffix = "." + std::to_string(run++) + ".SHP";  // new files, as export's are
        for (const std::string& manifest : manifests) {
            ImportSprite(manifest, manifest + suffix, ColourMatching::Exact, progress);
        }
    }
    state.counters["pictures/s"] = benchmark::Counter(kPictures, benchmark::Counter::kIsIterationInvariantRate);
}

// Single entries: the landscape (one picture of 620 x 480), the tank's first frame (one of
// 64 x 64), a tank entry (32 of 64 x 64) and a marker entry (360 of 24 x 24).
struct SingleEntry {
    int Index;
    const char* Label;
};
const SingleEntry kSingleEntries[] = {{0, "1 picture of 620 x 480"},
                                      {1, "1 picture of 64 x 64"},
                                      {2, "32 pictures of 64 x 64"},
                                      {2 + kTankEntries, "360 pictures of 24 x 24"}};

const SingleEntry& EntryOf(const benchmark::State& state) { return kSingleEntries[state.range(0)]; }

// The entry's export into a new folder.
SpriteExportJob JobOf(const SingleEntry& entry) {
    const ArchiveState& archive = Files().State();
    return {PlaceOfEntry(archive.DatDirectory, entry.Index, archive.DatPath), "P.SHP", "P.SHP", Files().NewFolder(), "P", false};
}

// Per picture, so that an entry of many pictures compares with the floor of one.
void CountPictures(benchmark::State& state, std::size_t pictures) {
    state.counters["per_picture"] = benchmark::Counter(static_cast<double>(pictures),
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(EntryOf(state).Label);
}

// The whole export of one entry: its PNG files and its manifest, each a new file.
void BM_ExportEntry(benchmark::State& state) {
    const ArchiveState& archive = Files().State();
    const InputFile file(archive.DatPath);
    const SpritePalette palette = PaletteOf(archive);
    int pictures = 0;
    ::sync();  // no writing of the benchmarks before goes on while this one runs
    for (auto _ : state) {
        state.PauseTiming();
        const SpriteExportJob job = JobOf(EntryOf(state));
        state.ResumeTiming();
        pictures = ExportSpriteEntry(file, palette, job).FilesWritten;
    }
    CountPictures(state, static_cast<std::size_t>(pictures));
}

// A PNG file that export wrote, with what libspng alone needs to encode it again.
struct ExportedPng {
    std::vector<std::uint8_t> Bytes;
    spng_ihdr Header{};
    spng_plte Plte{};
    std::optional<spng_trns> Trns;
    std::vector<std::uint8_t> Indices;  // row by row
};

using SpngContext = std::unique_ptr<spng_ctx, void (*)(spng_ctx*)>;

ExportedPng ReadExportedPng(const fs::path& path) {
    ExportedPng png;
    const InputFile file(path.string());
    png.Bytes = file.ReadRange(0, static_cast<std::size_t>(file.Size()));
    const SpngContext context(spng_ctx_new(0), spng_ctx_free);
    spng_set_png_buffer(context.get(), png.Bytes.data(), png.Bytes.size());
    std::size_t size = 0;
    if (spng_get_ihdr(context.get(), &png.Header) != 0 || png.Header.color_type != SPNG_COLOR_TYPE_INDEXED ||
        spng_get_plte(context.get(), &png.Plte) != 0 || spng_decoded_image_size(context.get(), SPNG_FMT_PNG, &size) != 0) {
        throw QuilmarkError(path.string() + ": not the indexed PNG that export writes");
    }
    spng_trns trns{};
    if (spng_get_trns(context.get(), &trns) == 0) png.Trns = trns;
    png.Indices.resize(size);
    if (spng_decode_image(context.get(), png.Indices.data(), size, SPNG_FMT_PNG, 0) != 0) {
        throw QuilmarkError(path.string() + ": cannot be decoded");
    }
    return png;
}

// libspng alone encoding the same image with the same chunks and the exporter's own compression
// settings, into memory: the bytes it gives are the very bytes of export's file.
std::vector<std::uint8_t> EncodeAlone(const ExportedPng& png) {
    const SpngContext context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    spng_ctx* ctx = context.get();
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header = png.Header;
    spng_set_ihdr(ctx, &header);
    spng_plte plte = png.Plte;
    spng_set_plte(ctx, &plte);
    if (png.Trns) {
        spng_trns trns = *png.Trns;
        spng_set_trns(ctx, &trns);
    }
    const PngCompression compression = CompressionOf(
        {static_cast<int>(header.width), static_cast<int>(header.height), PngColours::Indexed, {}, {}});
    if (compression.Unfiltered) spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
    spng_set_option(ctx, SPNG_IMG_WINDOW_BITS, compression.WindowBits);
    spng_set_option(ctx, SPNG_IMG_MEM_LEVEL, compression.MemoryLevel);
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, compression.Level);
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_STRATEGY, compression.Strategy);
    if (spng_encode_image(ctx, png.Indices.data(), png.Indices.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) {
        throw QuilmarkError("libspng failed");
    }
    std::size_t length = 0;
    int error = 0;
    const std::unique_ptr<void, void (*)(void*)> bytes(spng_get_png_buffer(ctx, &length, &error), std::free);
    const auto* begin = static_cast<const std::uint8_t*>(bytes.get());
    return {begin, begin + length};
}

// The entry's PNG files as export writes them, each checked to come out of EncodeAlone unchanged.
std::vector<ExportedPng> ExportedPngs(const SingleEntry& entry) {
    const ArchiveState& archive = Files().State();
    const SpriteExportJob job = JobOf(entry);
    ExportSpriteEntry(InputFile(archive.DatPath), PaletteOf(archive), job);
    std::vector<fs::path> paths;
    for (const auto& item : fs::directory_iterator(job.Folder)) {
        if (item.path().extension() == ".png") paths.push_back(item.path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<ExportedPng> pngs;
    for (const fs::path& path : paths) {
        pngs.push_back(ReadExportedPng(path));
        if (EncodeAlone(pngs.back()) != pngs.back().Bytes) throw QuilmarkError(path.string() + ": libspng alone gives other bytes");
    }
    return pngs;
}

// The floor: libspng alone encoding the entry's PNGs, the very bytes export writes, into memory.
void BM_LibspngAlone(benchmark::State& state) {
    const std::vector<ExportedPng> pngs = ExportedPngs(EntryOf(state));
    for (auto _ : state) {
        for (const ExportedPng& png : pngs) benchmark::DoNotOptimize(EncodeAlone(png).size());
    }
    CountPictures(state, pngs.size());
}

// The floor with files: libspng alone, and each PNG written to a new file of export's name with a
// plain open, write and close, and nothing else (no manifest, nothing whole-or-nothing).
void BM_LibspngAloneToFile(benchmark::State& state) {
    const std::vector<ExportedPng> pngs = ExportedPngs(EntryOf(state));
    ::sync();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string folder = Files().NewFolder() + "/";
        state.ResumeTiming();
        for (std::size_t i = 0; i < pngs.size(); ++i) {
            const std::vector<std::uint8_t> bytes = EncodeAlone(pngs[i]);
            const std::string path = folder + PictureFileName("P", static_cast<int>(i) + 1);
            const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor < 0 || ::write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
                ::close(descriptor) != 0) {
                state.SkipWithError("cannot write the file");
            }
        }
    }
    CountPictures(state, pngs.size());
}

const int kAllCores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

BENCHMARK(BM_ExportAll)->Arg(1)->Arg(kAllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ImportAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExportEntry)->ArgName("entry")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibspngAlone)->ArgName("entry")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibspngAloneToFile)->ArgName("entry")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quilmark
BENCHMARK_MAIN();
