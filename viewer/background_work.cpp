/*
 * Builds the horse word index and the runner map on one worker thread, so that the window thread
 * does not wait for them. A request queues a job; the worker runs it, leaves the result in the
 * done fields and wakes the window, which then calls Collect to take it over. The queue, the stop
 * flag, the done fields and the shared progress are guarded by mutex_. The busy flags, the asked
 * stamps and the current map and index are used without it here, so requests and Collect belong on
 * one thread.
 */
#include "viewer/background_work.h"

#include <exception>

#include "common/platform/file.h"
#include "common/platform/platform.h"
#include "data/runner_map_job.h"

namespace stalvo::viewer {

namespace {

// The window is told of progress at most this often (a fraction of the whole).
constexpr double kProgressStep = 0.01;

}  // namespace

// The word index lies beside the map file: "/d/x.map" gives "/d/" plus its name, and an empty map
// path leaves it without a file. The worker starts inside this list, so worker_ must be declared
// after the members it uses.
BackgroundWork::BackgroundWork(std::string dataFolder, std::string mapPath, Wake& wake)
    : dataFolder_(std::move(dataFolder)),
      mapPath_(std::move(mapPath)),
      wordsPath_(mapPath_.empty() ? std::string()
                                  : mapPath_.substr(0, mapPath_.find_last_of("/\\") + 1) +
                                        std::string(kWordsFileName)),
      wake_(wake),
      worker_([this] { Run(); }) {}

// Queued jobs are dropped, and a running one learns of the stop at its next progress call. The
// join waits for that, since the worker still uses the members.
BackgroundWork::~BackgroundWork() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wanted_.notify_all();
    worker_.join();
}

void BackgroundWork::StartWordIndex() {
    wordsBusy_ = true;
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace_back(Job::kWords, 0);
    }
    wanted_.notify_all();
}

// The stamp last asked for is remembered even if the build failed, so an unchanged file is not
// tried again and again.
void BackgroundWork::RequestWordIndex(const platform::FileStamp& stamp) {
    if (wordsBusy_ || askedWordsStamp_ == stamp || (words_ && words_->stamp() == stamp)) {
        return;
    }
    askedWordsStamp_ = stamp;
    StartWordIndex();
}

void BackgroundWork::RequestRunnerMap(DayNumber today, const DataSetStamps& stamps) {
    if (mapBusy_ && askedDay_ == today && askedStamps_ == stamps) {
        return;
    }
    // A map is kept only while its day and stamps match and the stamps are known; with unknown
    // stamps nothing shows that the files are unchanged, so it is built again.
    if (!mapBusy_ && map_ != nullptr && mapDay_ == today && mapStamps_ == stamps &&
        StampsKnown(stamps)) {
        return;
    }
    if (mapBusy_) {
        return;  // the one in hand ends first; the window asks again when it sees its stamps
    }
    askedDay_ = today;
    askedStamps_ = stamps;
    mapBusy_ = true;
    mapProgress_ = 0;
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace_back(Job::kRunners, today);
        sharedProgress_ = 0;
        // Below any fraction, so that the first report wakes the window even at 0.
        lastWoken_ = -1;
    }
    wanted_.notify_all();
}

// Returns whether the window has something new to show. A failed map build counts as a change
// because of its error, and the earlier map stays with its own stamps and day; a failed word index
// changes nothing.
bool BackgroundWork::Collect() {
    std::lock_guard lock(mutex_);
    bool changed = false;
    if (wordsFinished_) {
        wordsFinished_ = false;
        wordsBusy_ = false;
        if (doneWords_) {
            words_ = std::move(doneWords_);
            changed = true;
        }
    }
    if (mapFinished_) {
        mapFinished_ = false;
        mapBusy_ = false;
        changed = true;
        if (doneMap_) {
            map_ = std::move(doneMap_);
            mapStamps_ = doneStamps_;
            mapDay_ = doneDay_;
        }
        if (doneError_) {
            mapError_ = std::move(doneError_);
            doneError_.reset();
        }
    }
    if (mapBusy_ && sharedProgress_ != mapProgress_) {
        mapProgress_ = sharedProgress_;
        changed = true;
    }
    return changed;
}

std::optional<ErrorMessage> BackgroundWork::TakeRunnerError() {
    std::optional<ErrorMessage> error = std::move(mapError_);
    // A moved-from optional still counts as holding a value; without the reset the next call would
    // hand out an emptied error.
    mapError_.reset();
    return error;
}

void BackgroundWork::Run() {
    for (;;) {
        std::pair<Job, DayNumber> job;
        {
            std::unique_lock lock(mutex_);
            // The condition is tested under the lock, so a job queued before the wait began is not
            // missed. Stop comes first, ahead of jobs still queued.
            wanted_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) {
                return;
            }
            job = jobs_.front();
            jobs_.pop_front();
        }
        if (job.first == Job::kWords) {
            DoWords();
        } else {
            DoRunners(job.second);
        }
        // A build's working memory (sort buffers, the chains' hash) is freed by now; without
        // this the worker's arena would keep it for the rest of the run.
        platform::ReturnFreedMemory();
        // Also reached after a stopped job, while the destructor waits, so the Wake must outlive
        // this object.
        wake_.WakeWindowThread();
    }
}

bool BackgroundWork::Progress(double fraction, double& shared) {
    std::lock_guard lock(mutex_);
    if (stop_) {
        return false;
    }
    shared = fraction;
    // After a wake at 0.25, a report of 0.255 is only stored, while 0.27 wakes again. The call is
    // made with mutex_ held, so it must not run Collect directly.
    if (fraction - lastWoken_ >= kProgressStep) {
        lastWoken_ = fraction;
        wake_.WakeWindowThread();
    }
    return true;
}

void BackgroundWork::DoWords() {
    try {
        std::unique_ptr<HorseWords> words;
        if (!wordsPath_.empty()) {
            // The name is appended as it is, so the data folder must end with a separator.
            const auto file = platform::DiskFiles().OpenInput(dataFolder_ + "HORSE.IDX");
            words = std::make_unique<HorseWords>(
                HorseWords::Open(platform::DiskFiles(), *file, wordsPath_, [this](double) {
                    std::lock_guard lock(mutex_);
                    return !stop_;
                }));
            file->Close();
        }
        std::lock_guard lock(mutex_);
        doneWords_ = std::move(words);
        wordsFinished_ = true;
    } catch (const std::exception&) {
        // Without the index the suggestions are those that begin with the typed letters; a
        // horse file that cannot be read says so itself on the next lookup.
        std::lock_guard lock(mutex_);
        wordsFinished_ = true;
    } catch (const WorkStopped&) {
    }
}

void BackgroundWork::DoRunners(DayNumber today) {
    std::unique_ptr<RaceMap> map;
    DataSetStamps stamps{};
    std::optional<ErrorMessage> error;
    try {
        RunnerMapResult result = LoadOrBuildRunnerMap(
            platform::DiskFiles(), dataFolder_, mapPath_, today,
            [this](double fraction) { return Progress(fraction, sharedProgress_); });
        map = std::make_unique<RaceMap>(std::move(result.map));
        // The stamps come from the build and not from the request, so later comparisons use those
        // that belong to this map.
        stamps = result.stamps;
    } catch (const WorkStopped&) {
        // Nothing is published: only the destructor sets the stop flag, and nobody collects after
        // that.
        return;
    } catch (const std::exception& e) {
        error = ErrorMessageFor(e);
    }
    // Map, stamps, day and error are handed over under one lock, so Collect cannot pair a map with
    // another build's stamps.
    std::lock_guard lock(mutex_);
    doneMap_ = std::move(map);
    doneStamps_ = stamps;
    doneDay_ = today;
    doneError_ = std::move(error);
    mapFinished_ = true;
}

}  // namespace stalvo::viewer
