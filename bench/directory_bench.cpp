// Reading the largest directory an archive of this program can have: 32767 records.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/dat_directory_reader.h"
#include "archive/dat_writer.h"
#include "tools/replacing_file.h"

namespace quilmark {
namespace {

// 32766 one-byte entries and the EndRecord, written once to the temporary folder.
class LargestArchive {
public:
    LargestArchive() : path_((std::filesystem::temp_directory_path() / "quilmark-bench-directory.dat").string()) {
        std::vector<ArchiveMember> members;
        for (int i = 0; i < kMaxBuildEntries; ++i) members.push_back({"E" + std::to_string(i) + ".SHP", {1}});
        ReplacingFile file(path_, ReplaceMode::ThroughTemporary);
        file.Write(BuildArchiveBytes(members));
        file.Commit(false);
    }
    ~LargestArchive() { std::remove(path_.c_str()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void BM_ReadDatDirectory(benchmark::State& state) {
    const LargestArchive archive;
    for (auto _ : state) {
        const DatDirectory directory = ReadDatDirectory(archive.Path());
        benchmark::DoNotOptimize(directory.Entries.data());
    }
    state.counters["records/s"] =
        benchmark::Counter(kMaxBuildEntries + 1, benchmark::Counter::kIsIterationInvariantRate);
}

// As the open dialog reads it: every record's list text handed to a caller.
void BM_ReadDatDirectoryWithCallback(benchmark::State& state) {
    const LargestArchive archive;
    for (auto _ : state) {
        std::size_t characters = 0;
        ReadDatDirectory(archive.Path(),
                         [&](int, std::int32_t, const std::string& text) { characters += text.size(); });
        benchmark::DoNotOptimize(characters);
    }
    state.counters["records/s"] =
        benchmark::Counter(kMaxBuildEntries + 1, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ReadDatDirectory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDatDirectoryWithCallback)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilmark

BENCHMARK_MAIN();
