// Extracting and building an archive of 20000 entries (0 bytes to 32 KiB each, about 300 MiB),
// beside tar and cp doing the same with the same files in the same run.
//
// Every iteration starts from a synced disk, and what it writes is removed (and synced) outside
// the timed part. The build flushes its archive to the disk before it takes the older one's
// place; "tar -cf, then sync" is tar with that same guarantee.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "archive/dat_directory_reader.h"
#include "bench_support.h"
#include "shared/quilmark_error.h"
#include "tools/build_dat.h"
#include "tools/extract_all.h"
#include "tools/replacing_file.h"

namespace quilmark {
namespace {

namespace fs = std::filesystem;

// Times ExtractAll and BuildDat, then the tar and cp commands, over one shared set of random
// files. Whichever benchmark first calls Files() builds that set before its own timed loop starts,
// and the later ones reuse it. Each benchmark deletes what it wrote with the clock stopped or
// after its loop, because the next one relies on finding no output folder and only the entry files
// in the source folder. Count then turns the iterations into rates over the same payload for all
// of them.
constexpr int kEntries = 20000;
constexpr std::size_t kLargestEntry = 32 * 1024;

// The sync brings the deletion to the disk while the clock is stopped, so that its late writes are
// not charged to the next iteration.
void Remove(const fs::path& path) {
    fs::remove_all(path);
    ::sync();
}

// The files, the archive built from them and a tar file of them, made once for all benchmarks.
class Fixture {
public:
    // The process id in the folder name keeps two runs at the same time out of each other's files.
    Fixture() : root_(fs::temp_directory_path() / ("quilmark-bench-tools-" + std::to_string(::getpid()))) {
        fs::create_directories(Source());
        // A fixed seed gives the same sizes and contents on every run, so figures of different
        // runs can be compared.
        std::mt19937 random(2024);
        std::vector<std::uint8_t> bytes(kLargestEntry);
        for (int i = 0; i < kEntries; ++i) {
            // The remainder runs from 0 to 32768 inclusive, so empty files can occur. The mean of
            // 16 KiB times 20000 files gives about 312 MiB.
            const std::size_t size = random() % (kLargestEntry + 1);
            for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>(random());
            char name[16];
            // Zero padding makes name order the same as number order, F00000.SHP to F19999.SHP;
            // ten characters and the terminator fit the 16 bytes.
            std::snprintf(name, sizeof name, "F%05d.SHP", i);
            ReplacingFile file((Source() / name).string(), ReplaceMode::ThroughTemporary);
            file.Write(std::span<const std::uint8_t>(bytes.data(), size));
            file.Commit(false);
            totalBytes_ += static_cast<std::int64_t>(size);
        }
        SilentProgress progress;
        BuildDat(SourceFolder(), kPanzerDatName, progress);
        // The build leaves its archive among the source files. It has to move out before tar runs,
        // or the tar file, the cp copy and later builds would take it in as one more file.
        fs::rename(Source() / kPanzerDatName, Archive());
        RunCommand("tar -cf " + Tar().string() + " -C " + Source().string() + " .");
        ::sync();
    }
    ~Fixture() { fs::remove_all(root_); }

    fs::path Source() const { return root_ / "source"; }
    std::string SourceFolder() const { return Source().string() + "/"; }
    fs::path Archive() const { return root_ / "PANZER2.DAT"; }
    fs::path Tar() const { return root_ / "source.tar"; }
    fs::path Output() const { return root_ / "output"; }
    std::int64_t TotalBytes() const { return totalBytes_; }

private:
    fs::path root_;
    std::int64_t totalBytes_ = 0;
};

// The fixture is made on the first call and removed at normal exit, so merely listing the
// benchmarks writes no files.
Fixture& Files() {
    static Fixture fixture;
    return fixture;
}

void Count(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * Files().TotalBytes());
    // The library multiplies this by the iterations and divides by the time: 3 iterations in 6
    // seconds show as 10000 files/s.
    state.counters["files/s"] = benchmark::Counter(kEntries, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ExtractAll(benchmark::State& state) {
    Fixture& files = Files();
    ArchiveState archive;
    // The directory is read once, ahead of the loop, so the figure covers the extraction without
    // the reading of the directory.
    archive.DatDirectory = ReadDatDirectory(files.Archive().string());
    archive.DatPath = files.Archive().string();
    SilentProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        // Remove takes the folder away with its files, so it is made anew for each iteration.
        fs::create_directories(files.Output());
        state.ResumeTiming();
        ExtractAll(archive.DatDirectory, archive.DatPath, files.Output().string() + "/", progress);
        state.PauseTiming();
        Remove(files.Output());
        state.ResumeTiming();
    }
    Count(state);
}

// Into a folder that already holds every file: each is replaced through a temporary file.
void BM_ExtractAllOverOlderFiles(benchmark::State& state) {
    Fixture& files = Files();
    ArchiveState archive;
    archive.DatDirectory = ReadDatDirectory(files.Archive().string());
    archive.DatPath = files.Archive().string();
    SilentProgress progress;
    fs::create_directories(files.Output());
    // This untimed pass fills the folder, so that even the first timed iteration replaces files.
    ExtractAll(archive.DatDirectory, archive.DatPath, files.Output().string() + "/", progress);
    ::sync();
    for (auto _ : state) {
        ExtractAll(archive.DatDirectory, archive.DatPath, files.Output().string() + "/", progress);
        state.PauseTiming();
        ::sync();
        state.ResumeTiming();
    }
    Remove(files.Output());
    Count(state);
}

void BM_TarExtract(benchmark::State& state) {
    Fixture& files = Files();
    for (auto _ : state) {
        state.PauseTiming();
        fs::create_directories(files.Output());
        state.ResumeTiming();
        RunCommand("tar -xf " + files.Tar().string() + " -C " + files.Output().string());
        state.PauseTiming();
        Remove(files.Output());
        state.ResumeTiming();
    }
    Count(state);
}

void BM_TarExtractOverOlderFiles(benchmark::State& state) {
    Fixture& files = Files();
    fs::create_directories(files.Output());
    RunCommand("tar -xf " + files.Tar().string() + " -C " + files.Output().string());
    ::sync();
    for (auto _ : state) {
        RunCommand("tar -xf " + files.Tar().string() + " -C " + files.Output().string());
        state.PauseTiming();
        ::sync();
        state.ResumeTiming();
    }
    Remove(files.Output());
    Count(state);
}

void BM_CopyFolder(benchmark::State& state) {
    Fixture& files = Files();
    for (auto _ : state) {
        // cp -r creates the output folder itself. If the folder were already there, cp would put a
        // "source" folder inside it, so it must be absent at the start of each iteration.
        RunCommand("cp -r " + files.Source().string() + " " + files.Output().string());
        state.PauseTiming();
        Remove(files.Output());
        state.ResumeTiming();
    }
    Count(state);
}

void BM_BuildDat(benchmark::State& state) {
    Fixture& files = Files();
    SilentProgress progress;
    for (auto _ : state) {
        BuildDat(files.SourceFolder(), kPanzerDatName, progress);
        state.PauseTiming();
        // Without this the next iteration would find an older archive in the source folder.
        Remove(files.Source() / kPanzerDatName);
        state.ResumeTiming();
    }
    Count(state);
}

void BM_TarCreate(benchmark::State& state, bool sync) {
    Fixture& files = Files();
    // This gives output.tar beside the source folder, so tar does not read its own output, and
    // source.tar stays intact for the extracting benchmarks.
    const fs::path tar = files.Output().string() + ".tar";
    for (auto _ : state) {
        // The sync names one file and runs inside the timed part, only after tar has succeeded.
        RunCommand("tar -cf " + tar.string() + " -C " + files.Source().string() + " ." + (sync ? " && sync " + tar.string() : ""));
        state.PauseTiming();
        Remove(tar);
        state.ResumeTiming();
    }
    Count(state);
}

constexpr int kIterations = 3;

// Real time is needed because tar and cp work in child processes, whose processor time is not this
// process's, and because waiting for the disk counts too.
BENCHMARK(BM_TarExtract)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
BENCHMARK(BM_ExtractAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
BENCHMARK(BM_CopyFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
BENCHMARK(BM_TarExtractOverOlderFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
BENCHMARK(BM_ExtractAllOverOlderFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
// The second argument is only turned into text for the benchmark's name; the last one is passed as
// sync.
BENCHMARK_CAPTURE(BM_TarCreate, tar -cf, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
BENCHMARK_CAPTURE(BM_TarCreate, tar -cf then sync, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kIterations);
BENCHMARK(BM_BuildDat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);

}  // namespace
}  // namespace quilmark
BENCHMARK_MAIN();
