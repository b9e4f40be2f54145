// Runs a fuzz target's entry point once per file named on the command line (the files of a
// folder, for a folder), without libFuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Feeds stored inputs to the fuzz target that is linked with this program. The main function walks
// its arguments, lists a folder without descending into sub-folders, and adds up what Replay
// returns, so an unreadable file is counted and the remaining inputs still run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int Replay(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", path.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Goes to stderr before the target runs, so that when a failed Require aborts the process, the
    // last such line names the input responsible.
    std::fprintf(stderr, "%s: %zu bytes\n", path.c_str(), bytes.size());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...\n", argv[0]);
        return 2;
    }
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& item : std::filesystem::directory_iterator(path)) {
                if (item.is_regular_file()) failures += Replay(item.path());
            }
        } else {
            failures += Replay(path);
        }
    }
    // One unreadable file among ten gives 1; a call without arguments has already returned 2.
    return failures == 0 ? 0 : 1;
}
