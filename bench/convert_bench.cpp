// Export of sprite entries to PNG and import back: export-all of an archive of 20000 pictures on
// all cores beside one core, import of all its manifests, and one picture's export beside libspng
// alone encoding the same indexed PNG in memory (the floor: the PNG encoder).
//
// Run on a quiet machine: the all-core figure shares the cores with whatever else runs.
#include <benchmark/benchmark.h>

#include <spng.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>

#include "archive/dat_writer.h"
#include "bench_support.h"
#include "convert/export_all.h"
#include "convert/png_writer.h"
#include "convert/sprite_export.h"
#include "convert/sprite_import.h"
#include "shared/binary_file.h"
#include "sprite/shp_entry_reader.h"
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
    fs::path Output() const { return root_ / "out"; }
    const ArchiveState& State() const { return state_; }

private:
    fs::path root_;
    ArchiveState state_;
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
        fs::remove_all(Files().Output());
        fs::create_directories(Files().Output());
        ::sync();  // the removal's writing is over before the timed part
        state.ResumeTiming();
        const ExportAllResult result =
            ExportAllSprites(archive, Files().Output().string(), false, progress, static_cast<int>(state.range(0)));
        if (result.FilesWritten != kPictures) state.SkipWithError("not every picture was written");
    }
    state.counters["pictures/s"] = benchmark::Counter(kPictures, benchmark::Counter::kIsIterationInvariantRate);
}

// Every manifest that export-all wrote, imported one after the other on one core.
void BM_ImportAll(benchmark::State& state) {
    const ArchiveState archive = TwentyThousandPictures();
    SilentProgress progress;
    fs::remove_all(Files().Output());
    fs::create_directories(Files().Output());
    ExportAllSprites(archive, Files().Output().string(), false, progress);
    std::vector<std::string> manifests;
    for (const auto& item : fs::recursive_directory_iterator(Files().Output())) {
        if (item.path().extension() == ".json") manifests.push_back(item.path().string());
    }
    for (auto _ : state) {
        for (const std::string& manifest : manifests) {
            ImportSprite(manifest, manifest + ".SHP", ColourMatching::Exact, progress);
        }
    }
    state.counters["pictures/s"] = benchmark::Counter(kPictures, benchmark::Counter::kIsIterationInvariantRate);
}

// The entries of one picture: the landscape, or the tank's first frame.
int OnePictureEntry(bool large) { return large ? 0 : 1; }

void BM_ExportOnePicture(benchmark::State& state) {
    const ArchiveState& archive = Files().State();
    const int index = OnePictureEntry(state.range(0) != 0);
    const InputFile file(archive.DatPath);
    fs::create_directories(Files().Output());
    const SpriteExportJob job{PlaceOfEntry(archive.DatDirectory, index, archive.DatPath), "P.SHP", "P.SHP",
                              Files().Output().string(), "P", false};
    const SpritePalette palette = PaletteOf(archive);
    for (auto _ : state) {
        ExportSpriteEntry(file, palette, job);
        state.PauseTiming();
        fs::remove(Files().Output() / "P.json");
        fs::remove(Files().Output() / "P_0001.png");
        state.ResumeTiming();
    }
}

// libspng alone: the same picture's indices, palette and tRNS, encoded into memory.
void BM_LibspngAlone(benchmark::State& state) {
    const ArchiveState& archive = Files().State();
    const InputFile file(archive.DatPath);
    const ShpEntryReader reader(file, PlaceOfEntry(archive.DatDirectory, OnePictureEntry(state.range(0) != 0), archive.DatPath), "P");
    const PictureHeader header = *reader.Header(1);
    IndexedSurface picture(header.Cols + 1, header.Rows + 1);
    reader.Decode(1, header, picture);
    std::vector<std::uint8_t> image(static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height()));
    for (int row = 0; row < picture.Height(); ++row) {
        for (int column = 0; column < picture.Width(); ++column) {
            image[static_cast<std::size_t>(row * picture.Width() + column)] =
                picture.Painted(column, row) ? picture.Index(column, row) : 255;
        }
    }
    spng_plte plte{};
    plte.n_entries = 256;
    for (std::size_t i = 0; i < 256; ++i) {
        const ColourValue colour = archive.Palette[i];
        plte.entries[i] = {static_cast<std::uint8_t>(RedOf(colour)), static_cast<std::uint8_t>(GreenOf(colour)),
                           static_cast<std::uint8_t>(BlueOf(colour)), 255};
    }
    const int windowBits = CompressionWindowBits({picture.Width(), picture.Height(), PngColours::Indexed, {}, {}});
    spng_trns trns{};
    trns.n_type3_entries = 256;
    for (std::size_t i = 0; i < 255; ++i) trns.type3_alpha[i] = 255;
    for (auto _ : state) {
        const std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
        spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
        spng_ihdr ihdr{};
        ihdr.width = static_cast<std::uint32_t>(picture.Width());
        ihdr.height = static_cast<std::uint32_t>(picture.Height());
        ihdr.bit_depth = 8;
        ihdr.color_type = SPNG_COLOR_TYPE_INDEXED;
        spng_set_ihdr(context.get(), &ihdr);
        spng_set_plte(context.get(), &plte);
        spng_set_trns(context.get(), &trns);
        spng_set_option(context.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
        spng_set_option(context.get(), SPNG_IMG_WINDOW_BITS, windowBits);
        if (spng_encode_image(context.get(), image.data(), image.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) {
            state.SkipWithError("libspng failed");
        }
        std::size_t length = 0;
        int error = 0;
        std::free(spng_get_png_buffer(context.get(), &length, &error));
        benchmark::DoNotOptimize(length);
    }
}

const int kAllCores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

BENCHMARK(BM_ExportAll)->Arg(1)->Arg(kAllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ImportAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExportOnePicture)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibspngAlone)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quilmark
BENCHMARK_MAIN();
