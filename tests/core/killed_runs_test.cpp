// Builds and extractions ended at random moments by SIGKILL (a crash, the OOM killer, kill -9) or
// SIGTERM (a kill, a shutdown): afterwards every file is its older content or complete, and the
// next run that finishes leaves no temporary file behind. 50 runs of each; QUILMARK_KILL_RUNS sets
// another number (tools/kill-runs.sh runs 1000).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "archive/archive_state.h"
#include "archive/dat_writer.h"
#include "recording_progress_window.h"
#include "scratch_folder.h"
#include "tools/build_dat.h"
#include "tools/extract_all.h"
#include "tools/interrupt_cleanup.h"
#include "tools/replacing_file.h"
#include "tools/temporary_files.h"

namespace quilmark {
namespace {

using testing::FolderNames;
using testing::ReadAll;
using testing::ScratchFolder;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

int RunCount() {
    const char* wanted = std::getenv("QUILMARK_KILL_RUNS");
    return wanted != nullptr && std::atoi(wanted) > 0 ? std::atoi(wanted) : 50;
}

Bytes RandomBytes(std::mt19937& random, std::size_t largest) {
    Bytes bytes(random() % (largest + 1));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// How one run is started and ended.
struct RunPlan {
    bool unnamedTemporaries = true;
    int signalNumber = SIGKILL;
    std::chrono::microseconds delay{0};
};

struct ChildRun {
    pid_t Process = 0;
    int Status = 0;  // as waitpid gives it
};

// Runs work in a child, as the command line would run it; ends it as the plan says, unless it is
// done by then.
ChildRun RunInChild(const std::function<void()>& work, const RunPlan& plan, bool endEarly) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::open("/dev/null", O_WRONLY), 2);  // what an interrupt says is not the subject here
        UseUnnamedTemporaryFiles(plan.unnamedTemporaries);
        CleanUpOnInterrupt("");
        try {
            work();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    if (endEarly) {
        std::this_thread::sleep_for(plan.delay);
        ::kill(child, plan.signalNumber);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return {child, status};
}

bool Succeeded(const ChildRun& run) { return WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 0; }

// Times one whole run, so that the kills spread over all of it.
std::chrono::microseconds Duration(const std::function<void()>& work) {
    const auto start = Clock::now();
    EXPECT_TRUE(Succeeded(RunInChild(work, RunPlan{}, false)));
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

class KillSchedule {
public:
    KillSchedule(unsigned seed, std::chrono::microseconds runTime) : random_(seed), runTime_(runTime) {}
    RunPlan Next() {
        RunPlan plan;
        plan.unnamedTemporaries = random_() % 2 == 0;
        plan.signalNumber = random_() % 4 == 0 ? SIGTERM : SIGKILL;
        plan.delay = std::chrono::microseconds(random_() % (runTime_.count() * 11 / 10 + 1));
        return plan;
    }

private:
    std::mt19937 random_;
    std::chrono::microseconds runTime_;
};

// What killed runs may leave beside the real files: temporary files of Quilmark's pattern, and
// none of the run just ended unless SIGKILL gave it no chance to remove its own. (A run ended
// before its clean-up at the start leaves those of earlier runs.)
void ExpectOnlyAllowedLeftovers(const std::string& folder, const std::set<std::string>& realNames, const RunPlan& plan,
                                const ChildRun& child, int run) {
    for (const std::string& name : FolderNames(folder)) {
        if (realNames.count(name) != 0) continue;
        const long owner = TemporaryFileOwner(name);
        EXPECT_NE(owner, 0) << "run " << run << ": " << name;
        if (owner == child.Process) {
            EXPECT_EQ(plan.signalNumber, SIGKILL) << "run " << run << ": " << name << " after SIGTERM";
        }
    }
}

void ExpectNoTemporaryFile(const std::string& folder) {
    for (const std::string& name : FolderNames(folder)) EXPECT_EQ(TemporaryFileOwner(name), 0) << name;
}

TEST(KilledRuns, BuildLeavesTheOlderOrTheCompleteNewArchive) {
    ScratchFolder folder;
    std::mt19937 random(8);
    std::vector<ArchiveMember> members;
    std::set<std::string> realNames{"PANZER2.DAT"};
    for (int i = 0; i < 24; ++i) {
        const std::string name = "F" + std::to_string(10 + i) + ".BIN";
        members.push_back({name, RandomBytes(random, 160 * 1024)});
        folder.Write(name, members.back().Bytes);
        realNames.insert(name);
    }
    const Bytes newArchive = BuildArchiveBytes(members);
    const Bytes older = testing::Bytes("older archive");
    folder.Write("PANZER2.DAT", older);
    const auto build = [&] {
        testing::RecordingProgressWindow progress;
        BuildDat(folder.Path() + "/", kPanzerDatName, progress);
    };
    KillSchedule schedule(8, Duration(build));
    folder.Write("PANZER2.DAT", older);

    for (int run = 0; run < RunCount(); ++run) {
        const RunPlan plan = schedule.Next();
        const ChildRun child = RunInChild(build, plan, true);
        const Bytes archive = ReadAll(folder.File("PANZER2.DAT"));
        EXPECT_TRUE(archive == older || archive == newArchive) << "run " << run << ": " << archive.size() << " bytes";
        ExpectOnlyAllowedLeftovers(folder.Path(), realNames, plan, child, run);
    }
    RunPlan named;
    named.unnamedTemporaries = false;
    EXPECT_TRUE(Succeeded(RunInChild(build, named, false)));
    EXPECT_EQ(ReadAll(folder.File("PANZER2.DAT")), newArchive);
    ExpectNoTemporaryFile(folder.Path());
}

TEST(KilledRuns, ExtractionLeavesEveryFileOlderOrComplete) {
    std::mt19937 random(9);
    std::vector<ArchiveMember> members;
    for (int i = 0; i < 30; ++i) members.push_back({"E" + std::to_string(10 + i) + ".SHP", RandomBytes(random, 100 * 1024)});
    ScratchFolder home;
    ArchiveState state;
    OpenArchive(state, home.Write("PANZER2.DAT", BuildArchiveBytes(members)));
    ScratchFolder target;
    std::map<std::string, Bytes> olderFiles;  // half the names are there before, half are new
    std::set<std::string> realNames;
    for (std::size_t i = 0; i < members.size(); ++i) {
        realNames.insert(members[i].Name);
        if (i % 2 == 0) olderFiles[members[i].Name] = testing::Bytes("older " + members[i].Name);
    }
    // Temporary files that killed runs left stay, for the runs after to clear away.
    const auto resetTarget = [&] {
        for (const std::string& name : realNames) std::filesystem::remove(target.File(name));
        for (const auto& [name, bytes] : olderFiles) target.Write(name, bytes);
    };
    const auto extract = [&] {
        testing::RecordingProgressWindow progress;
        ExtractAll(state.DatDirectory, state.DatPath, target.Path() + "/", progress);
    };
    resetTarget();
    KillSchedule schedule(9, Duration(extract));
    resetTarget();

    for (int run = 0; run < RunCount(); ++run) {
        const RunPlan plan = schedule.Next();
        const ChildRun child = RunInChild(extract, plan, true);
        for (const ArchiveMember& member : members) {
            const std::string path = target.File(member.Name);
            const auto older = olderFiles.find(member.Name);
            if (!std::filesystem::exists(path)) {
                EXPECT_EQ(older, olderFiles.end()) << "run " << run << ": " << member.Name << " is gone";
                continue;
            }
            const Bytes bytes = ReadAll(path);
            EXPECT_TRUE(bytes == member.Bytes || (older != olderFiles.end() && bytes == older->second))
                << "run " << run << ": " << member.Name << " holds " << bytes.size() << " bytes";
        }
        ExpectOnlyAllowedLeftovers(target.Path(), realNames, plan, child, run);
        if (run % 10 == 9) resetTarget();  // so that later kills meet older files again
    }
    RunPlan named;
    named.unnamedTemporaries = false;
    EXPECT_TRUE(Succeeded(RunInChild(extract, named, false)));
    for (const ArchiveMember& member : members) EXPECT_EQ(ReadAll(target.File(member.Name)), member.Bytes);
    ExpectNoTemporaryFile(target.Path());
}

}  // namespace
}  // namespace quilmark
