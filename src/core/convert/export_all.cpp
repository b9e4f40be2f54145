/*
 * Exports the sprite entries of an archive on several threads and gathers what became of each. The
 * entries are first turned into jobs with distinct folders; the pool then hands the jobs out
 * through an atomic counter, and each thread stores its outcome under a mutex and wakes the
 * calling thread, which alone paints the progress. Outcomes are kept by job index, so the final
 * tally runs in entry order however the threads finished. The archive file, the palette and the
 * jobs are lent to the pool by reference and must outlive its run.
 */
#include "convert/export_all.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>

#include "convert/export_names.h"
#include "convert/pixel_budget.h"
#include "convert/sprite_export.h"
#include "shared/worker_threads.h"
#include "shared/binary_file.h"
#include "shared/file_system.h"
#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "tools/tool_progress.h"
#include "viewer/entry_kind.h"

namespace quilmark {

namespace {

// Two of the largest pictures export may write: memory stays bounded however many threads run.
constexpr std::int64_t kPixelsInFlight = std::int64_t{2} << 26;

// Failure tells of an exception that ended the job, and Result then keeps its defaults. Pictures
// that failed within a job that ran to its end are found in Result instead.
struct EntryOutcome {
    SpriteExportResult Result;
    std::string Failure;  // empty when the entry was exported
};

// Makes the entry's folder; one that is there must be a real folder, not a link to elsewhere.
void MakeEntryFolder(const std::string& path) {
    // Unlike stat, lstat reports a link itself and not its target; with stat the link test below
    // could never succeed.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) throw QuilmarkError(ShownName(path) + ": is a link; export writes only into folders");
        if (!S_ISDIR(info.st_mode)) throw QuilmarkError(NotAFolderMessage(path));
        return;
    }
    CreateFolder(path);
}

// Turns the exceptions of an export into text, so that a failed job still counts as done. Run
// waits until the count reaches the number of jobs, and an exception leaving a thread's function
// would end the program.
EntryOutcome RunJob(const InputFile& archive, const SpritePalette& palette, const SpriteExportJob& job, PixelBudget& budget) {
    EntryOutcome outcome;
    try {
        MakeEntryFolder(job.Folder);
        outcome.Result = ExportSpriteEntry(archive, palette, job, {}, &budget);
    } catch (const QuilmarkError& error) {
        outcome.Failure = error.what();
    } catch (const std::bad_alloc&) {
        outcome.Failure = job.Description + ": not enough memory to export it";
    } catch (const std::exception& error) {
        outcome.Failure = job.Description + ": " + ShownName(error.what());
    }
    return outcome;
}

// Runs the jobs on a pool of threads while the calling thread, the only one that touches the
// progress window, shows how many are done.
class ExportPool {
public:
    ExportPool(const InputFile& archive, const SpritePalette& palette, const std::vector<SpriteExportJob>& jobs)
        : archive_(archive), palette_(palette), jobs_(jobs), outcomes_(jobs.size()), budget_(kPixelsInFlight) {}

    // To be called once per pool: it appends to order_ and moves outcomes_ out at the end.
    std::vector<EntryOutcome> Run(int threads, ProgressWindow& progress, const ThreadStarter& start) {
        // Large entries first, so that no large one is left for the end while the others idle.
        for (std::size_t i = 0; i < jobs_.size(); ++i) order_.push_back(i);
        // Only the indexes are sorted. Sizes 10, 50 and 30 give the order 1, 2, 0, and jobs of
        // equal size keep their entry order.
        std::stable_sort(order_.begin(), order_.end(),
                         [&](std::size_t a, std::size_t b) { return jobs_[a].Place.Size > jobs_[b].Place.Size; });
        const int total = static_cast<int>(jobs_.size());
        const std::string entries = CountOf(total, "sprite entry", "sprite entries");
        // Shown before any thread starts: a quick run would otherwise finish before it is seen.
        progress.SetBarRange(ProgressBarId::TotalFiles, 0, total);
        ShowProgress(progress, "Exporting " + entries, 0);

        WorkerThreads pool(threads, [this] { Work(); }, start);
        // Declared after the pool, so that it ends first: on any way out, the threads take no
        // further entry and are joined once their current one is done.
        const struct StopOnExit {
            std::atomic<bool>& Stop;
            ~StopOnExit() { Stop = true; }
        } stopOnExit{stop_};
        const auto shownText = [&](std::size_t shown) {
            return "Exported " + std::to_string(shown) + " of " + entries + ", the last " + lastName_;
        };
        // No other thread exists in this branch, so done_ and lastName_ are read without the
        // mutex.
        if (pool.Started() == 0) {
            // The system would start no thread: the calling one does the work.
            while (WorkOne()) ShowProgress(progress, shownText(done_), static_cast<int>(done_));
            return std::move(outcomes_);
        }
        // Declared after the pool, so an exception releases the mutex before the threads are
        // joined; they need it to store their last outcome.
        std::unique_lock lock(mutex_);
        for (std::size_t shown = 0; shown != jobs_.size();) {
            // The condition compares counts, so a notification sent while this thread was painting
            // is not missed. If 3 were shown and 5 are done by now, the wait returns at once and
            // the display goes from 3 to 5.
            finished_.wait(lock, [&] { return done_ != shown; });
            shown = done_;
            // Put together under the lock because it reads lastName_, which the threads change.
            const std::string message = shownText(shown);
            // Painting happens without the lock, so that finished threads need not wait for the
            // window.
            lock.unlock();
            ShowProgress(progress, message, static_cast<int>(shown));
            lock.lock();
        }
        lock.unlock();
        pool.JoinAll();
        return std::move(outcomes_);
    }

private:
    static void ShowProgress(ProgressWindow& progress, const std::string& message, int done) {
        progress.SetMessage(message);
        progress.SetBarValue(ProgressBarId::TotalFiles, done);
        progress.RepaintNow();
    }

    void Work() {
        while (WorkOne()) {
        }
    }

    // Exports the next entry; false when none is left or the run is stopping.
    bool WorkOne() {
        if (stop_) return false;
        // Gives each caller a different position. The counter runs past the end, as each thread
        // that finds nothing left still raises it once.
        const std::size_t next = next_.fetch_add(1);
        if (next >= order_.size()) return false;
        const std::size_t at = order_[next];
        // The long part runs outside the mutex; only the handing over of the outcome is
        // serialised.
        EntryOutcome outcome = RunJob(archive_, palette_, jobs_[at], budget_);
        const std::lock_guard lock(mutex_);
        // Stored by job index, not by position in order_, which keeps the reports in entry order.
        // The outcome is in place before done_ rises, so a full count means that all outcomes are
        // there.
        outcomes_[at] = std::move(outcome);
        lastName_ = ShownName(jobs_[at].EntryName);
        ++done_;
        finished_.notify_one();
        return true;
    }

    const InputFile& archive_;
    const SpritePalette& palette_;
    const std::vector<SpriteExportJob>& jobs_;
    std::vector<std::size_t> order_;
    std::vector<EntryOutcome> outcomes_;
    // Shared by all jobs of the run, so the limit holds for the threads together and not for each
    // one.
    PixelBudget budget_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable finished_;
    std::size_t done_ = 0;
    std::string lastName_;
};

// Collects the jobs in entry order. Folders can be assigned only in a second pass, because a clash
// shows only when all stems are known; until then a job's folder is empty. The folder passed in
// must end with a separator, since names are appended to it directly.
std::vector<SpriteExportJob> SpriteJobs(const ArchiveState& archive, const std::string& folder, bool rgba,
                                        ExportAllResult& result) {
    const DatDirectory& directory = archive.DatDirectory;
    std::vector<SpriteExportJob> jobs;
    std::vector<std::string> stems;
    // Stops before the EndRecord, which is no entry.
    for (int i = 0; i + 1 < directory.RecordCount; ++i) {
        const DatEntry& entry = directory.Entries[static_cast<std::size_t>(i)];
        if (KindOfEntry(ListText(entry)) != EntryKind::Sprite) continue;
        SpriteExportJob job = ExportJobOf(archive, i, "");
        job.Rgba = rgba;
        stems.push_back(job.Stem);
        jobs.push_back(std::move(job));
    }
    const std::vector<std::string> folders = DistinctFolderNames(stems);
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        jobs[k].Folder = folder + folders[k];
        // jobs, stems and folders run in parallel, so a difference at k means that this entry had
        // to give way to another with the same stem.
        if (folders[k] != stems[k]) {
            result.Renamed.push_back(jobs[k].Description + ": exported into " + ShownName(jobs[k].Folder) +
                                     ", since another sprite entry has the stem \"" + ShownName(stems[k]) + "\"");
        }
    }
    return jobs;
}

}  // namespace

ExportAllResult ExportAllSprites(const ArchiveState& archive, const std::string& folder, bool rgba,
                                 ProgressWindow& progress, int threads, const ThreadStarter& start) {
    ToolProgress run(progress, "Quilmark - Export All Sprites", "Quilmark - ");
    struct stat info {};
    // Here stat follows links, so the chosen folder itself may be a link to a folder; only the
    // entry folders inside it may not.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw QuilmarkError(NotAFolderMessage(folder));
    }
    const InputFile file(archive.DatPath);
    ExportAllResult result;
    const std::vector<SpriteExportJob> jobs = SpriteJobs(archive, WithTrailingSeparator(folder), rgba, result);
    result.SpriteEntries = static_cast<int>(jobs.size());
    // hardware_concurrency may return 0 when the number of cores is unknown, hence the lower bound
    // of 1.
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than jobs: 3 sprite entries on 8 cores get 3 threads. Without sprite entries
    // it is still 1.
    threads = std::min<int>(threads, std::max<int>(result.SpriteEntries, 1));

    const SpritePalette palette = PaletteOf(archive);
    const std::vector<EntryOutcome> outcomes = ExportPool(file, palette, jobs).Run(threads, progress, start);
    for (const EntryOutcome& outcome : outcomes) {
        const SpriteExportResult& exported = outcome.Result;
        result.FilesWritten += exported.FilesWritten;
        for (const PictureNote& note : exported.Notes) (note.Failure ? result.Failures : result.Notes).push_back(note.Text);
        if (!outcome.Failure.empty()) result.Failures.push_back(outcome.Failure);
        // Counts an entry once, however many lines it added to Failures.
        if (!outcome.Failure.empty() || exported.Failures() > 0) ++result.FailedEntries;
    }
    return result;
}

// The verb follows the failed entries and the noun the total, as in "1 of 6 sprite entries was not
// exported whole".
std::string EntriesNotExportedMessage(const std::string& datPath, const ExportAllResult& result) {
    return ShownName(datPath) + ": " + std::to_string(result.FailedEntries) + " of " +
           CountOf(result.SpriteEntries, "sprite entry", "sprite entries") +
           (result.FailedEntries == 1 ? " was" : " were") + " not exported whole";
}

}  // namespace quilmark
