// Putting one entry into an archive of 20000 entries (0 bytes to 32 KiB each, about 300 MiB),
// beside cp of that archive; and comparing two such archives that differ in one entry, beside
// cat of both, warm, in the same run.
//
// The floors, in the same run: cp to a new name; "cp then sync", cp with the guarantee put gives
// (its archive is flushed to the disk before it takes the older one's place); and cp over an
// older copy, then sync, which also lets go of an older file of 300 MB as put does. rm of such an
// older copy shows what letting go of it costs alone: on ext4 without a journal mounted with
// discard (as on the machine these figures come from) its blocks are discarded there and then.
// Every timed put, cp and rm starts from a synced disk, with the older file in the page cache.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "archive/dat_directory_reader.h"
#include "archive/dat_writer.h"
#include "bench_support.h"
#include "reports/archive_diff.h"
#include "shared/quilmark_error.h"
#include "tools/put_files.h"
#include "tools/replacing_file.h"

namespace quilmark {
namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 20000;
constexpr std::size_t kLargestEntry = 32 * 1024;
constexpr int kChangedEntry = kEntries / 2;
constexpr std::uintmax_t kSpaceNeeded = std::uintmax_t{1500} << 20;  // A, B, a copy and put's new archive

std::string EntryName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%05d.SHP", i);
    return name;
}

// Archive A, archive B (A with one byte of entry kChangedEntry changed), and the file that put
// puts in place of that entry, made once for all benchmarks and removed at the end.
class Fixture {
public:
    Fixture() : root_(fs::temp_directory_path() / ("quilmark-bench-edit-" + std::to_string(::getpid()))) {
        if (fs::space(fs::temp_directory_path()).available < kSpaceNeeded) {
            throw QuilmarkError(fs::temp_directory_path().string() + ": the benchmark needs 1.5 GiB free");
        }
        fs::create_directories(root_ / "longer");
        std::mt19937 random(2024);
        std::vector<PlannedFile> files;
        for (int i = 0; i < kEntries; ++i) files.push_back({EntryName(i), static_cast<std::int64_t>(random() % (kLargestEntry + 1))});
        const DatDirectory directory = PlanDirectory(files);
        ReplacingFile a(ArchiveA(), ReplaceMode::ThroughTemporary, std::size_t{1} << 20);
        ReplacingFile b(ArchiveB(), ReplaceMode::ThroughTemporary, std::size_t{1} << 20);
        const std::vector<std::uint8_t> head = EncodeDirectory(directory);
        a.Write(head);
        b.Write(head);
        std::vector<std::uint8_t> bytes(kLargestEntry);
        for (int i = 0; i < kEntries; ++i) {
            const auto size = static_cast<std::size_t>(files[static_cast<std::size_t>(i)].Size);
            for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>(random());
            a.Write(std::span<const std::uint8_t>(bytes.data(), size));
            if (i == kChangedEntry) {
                bytes[size / 2] ^= 0xFF;
                ReplacingFile replacement(Replacement(), ReplaceMode::ThroughTemporary);
                replacement.Write(std::span<const std::uint8_t>(bytes.data(), size));
                replacement.Commit(false);
                // One byte longer: the entries behind it move off their old places in the file.
                ReplacingFile longer(LongerReplacement(), ReplaceMode::ThroughTemporary);
                longer.Write(std::span<const std::uint8_t>(bytes.data(), size));
                longer.Write(std::string_view("+"));
                longer.Commit(false);
            }
            b.Write(std::span<const std::uint8_t>(bytes.data(), size));
            length_ += static_cast<std::int64_t>(size);
        }
        a.Commit(false);
        b.Commit(false);
        ::sync();
    }
    ~Fixture() { fs::remove_all(root_); }

    std::string ArchiveA() const { return (root_ / "A.DAT").string(); }
    std::string ArchiveB() const { return (root_ / "B.DAT").string(); }
    std::string Replacement() const { return (root_ / EntryName(kChangedEntry)).string(); }
    std::string LongerReplacement() const { return (root_ / "longer" / EntryName(kChangedEntry)).string(); }
    std::string Copy() const { return (root_ / "COPY.DAT").string(); }
    std::int64_t Length() const { return length_; }

private:
    fs::path root_;
    std::int64_t length_ = 0;
};

Fixture& Files() {
    static Fixture fixture;
    return fixture;
}

void BM_PutOneEntry(benchmark::State& state, bool longer) {
    Fixture& files = Files();
    SilentProgress progress;
    RunCommand("cp " + files.ArchiveA() + " " + files.Copy() + " && sync");
    int run = 0;
    for (auto _ : state) {
        // The longer one goes in and out by turns, so that every put changes the entry's size.
        const bool putLonger = longer && run++ % 2 == 0;
        const std::string replacement = putLonger ? files.LongerReplacement() : files.Replacement();
        PutFiles(files.Copy(), ReadDatDirectory(files.Copy()), {{replacement, ""}}, progress);
        state.PauseTiming();
        ::sync();
        state.ResumeTiming();
    }
    fs::remove(files.Copy());
    state.SetBytesProcessed(state.iterations() * files.Length());
}

void BM_CopyArchive(benchmark::State& state, bool sync) {
    Fixture& files = Files();
    for (auto _ : state) {
        RunCommand("cp " + files.ArchiveA() + " " + files.Copy() + (sync ? " && sync " + files.Copy() : ""));
        state.PauseTiming();
        fs::remove(files.Copy());
        ::sync();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * files.Length());
}

// cp over an older copy that is in the page cache: like put, it has to let go of the older file.
void BM_CopyOverOlderCopy(benchmark::State& state) {
    Fixture& files = Files();
    for (auto _ : state) {
        state.PauseTiming();
        RunCommand("cp " + files.ArchiveA() + " " + files.Copy() + " && sync");
        state.ResumeTiming();
        RunCommand("cp " + files.ArchiveA() + " " + files.Copy() + " && sync " + files.Copy());
    }
    fs::remove(files.Copy());
    ::sync();
    state.SetBytesProcessed(state.iterations() * files.Length());
}

// Letting go of an older copy that is in the page cache, as put lets go of the older archive.
void BM_RemoveOlderCopy(benchmark::State& state) {
    Fixture& files = Files();
    for (auto _ : state) {
        state.PauseTiming();
        RunCommand("cp " + files.ArchiveA() + " " + files.Copy() + " && sync");
        state.ResumeTiming();
        RunCommand("rm " + files.Copy());
    }
    ::sync();
    state.SetBytesProcessed(state.iterations() * files.Length());
}

void BM_DiffOneEntry(benchmark::State& state) {
    Fixture& files = Files();
    SilentProgress progress;
    RunCommand("cat " + files.ArchiveA() + " " + files.ArchiveB() + " > /dev/null");
    for (auto _ : state) {
        const ArchiveDiff diff = DiffArchives(files.ArchiveA(), files.ArchiveB(), progress);
        if (diff.Changed.size() != 1 || diff.Same != kEntries - 1) state.SkipWithError("the diff found other differences");
    }
    state.SetBytesProcessed(state.iterations() * 2 * files.Length());
}

void BM_CatBoth(benchmark::State& state) {
    Fixture& files = Files();
    RunCommand("cat " + files.ArchiveA() + " " + files.ArchiveB() + " > /dev/null");
    for (auto _ : state) RunCommand("cat " + files.ArchiveA() + " " + files.ArchiveB() + " > /dev/null");
    state.SetBytesProcessed(state.iterations() * 2 * files.Length());
}

constexpr int kIterations = 5;

BENCHMARK_CAPTURE(BM_CopyArchive, cp, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
BENCHMARK_CAPTURE(BM_CopyArchive, cp then sync, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
BENCHMARK(BM_CopyOverOlderCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
BENCHMARK(BM_RemoveOlderCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
BENCHMARK_CAPTURE(BM_PutOneEntry, same size, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
BENCHMARK_CAPTURE(BM_PutOneEntry, other size, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
BENCHMARK(BM_CatBoth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
BENCHMARK(BM_DiffOneEntry)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);

}  // namespace
}  // namespace quilmark
BENCHMARK_MAIN();
