// What the viewer works out beside its windows, on one worker thread: the word index of
// HORSE.IDX at start (its file, made again when it was made from another HORSE.IDX) and again
// for each HORSE.IDX that takes its place, and the runner map with the
// people's counts the first time a window asks for them. The worker opens the data files itself
// (for reading only) and shares nothing with the window thread's open data set; its results are
// handed over whole.
//
//   window thread                              worker
//   StartWordIndex(), RequestRunnerMap(day) -> builds, telling Wake::Wake() now and then
//   Wake() reaches the window thread        -> Collect(): takes what is done, true when
//                                              anything changed
//
// The destructor stops the work in hand and waits for the worker.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/day_number.h"
#include "common/error_message.h"
#include "data/horse_words.h"
#include "data/race_map.h"
#include "data/race_map_file.h"

namespace stalvo::viewer {

// Called from the worker thread: the shell posts an event that makes its window thread call
// Collect(). Must be safe to call from any thread.
class Wake {
  public:
    virtual ~Wake() = default;
    virtual void WakeWindowThread() = 0;
};

class BackgroundWork {
  public:
    // `dataFolder` ends in a separator; `mapPath` is where the runner map is kept, and the word
    // index is kept beside it (none without a path).
    BackgroundWork(std::string dataFolder, std::string mapPath, Wake& wake);
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    void StartWordIndex();
    // The word index again, for the HORSE.IDX with `stamp` (the viewer's open file now), unless
    // one is being made, the index in hand is that file's, or one was made for it already
    // (the worker's file was another: the window asks again once its own file changed).
    void RequestWordIndex(const platform::FileStamp& stamp);
    // The map with the counts for `today`, unless one is being made or was made for it and
    // for the files with `stamps` (the viewer's open files now).
    void RequestRunnerMap(DayNumber today, const DataSetStamps& stamps);

    // Takes over what the worker finished; true when a result, an error or progress came in.
    bool Collect();

    // After Collect(): the results so far (null until there is one).
    const HorseWords* words() const { return words_.get(); }
    const RaceMap* runnerMap() const { return map_.get(); }
    const DataSetStamps& runnerStamps() const { return mapStamps_; }
    DayNumber runnerDay() const { return mapDay_; }
    bool runnerBusy() const { return mapBusy_; }
    double runnerProgress() const { return mapProgress_; }
    // The error that ended the last making of the map, once; nullopt when none.
    std::optional<ErrorMessage> TakeRunnerError();

  private:
    enum class Job { kWords, kRunners };
    void Run();
    void DoWords();
    void DoRunners(DayNumber today);
    bool Progress(double fraction, double& shared);

    std::string dataFolder_;
    std::string mapPath_;
    std::string wordsPath_;
    Wake& wake_;

    std::mutex mutex_;
    std::condition_variable wanted_;
    std::deque<std::pair<Job, DayNumber>> jobs_;
    bool stop_ = false;
    // Handed over from the worker, under the mutex.
    std::unique_ptr<HorseWords> doneWords_;
    std::unique_ptr<RaceMap> doneMap_;
    bool wordsFinished_ = false;  // a word job ended, with an index or without
    DataSetStamps doneStamps_{};
    DayNumber doneDay_ = 0;
    std::optional<ErrorMessage> doneError_;
    bool mapFinished_ = false;
    double sharedProgress_ = 0;
    double lastWoken_ = -1;

    // The window thread's.
    std::unique_ptr<HorseWords> words_;
    bool wordsBusy_ = false;
    platform::FileStamp askedWordsStamp_{};
    std::unique_ptr<RaceMap> map_;
    DataSetStamps mapStamps_{};
    DayNumber mapDay_ = 0;
    bool mapBusy_ = false;
    double mapProgress_ = 0;
    std::optional<ErrorMessage> mapError_;
    DataSetStamps askedStamps_{};
    DayNumber askedDay_ = 0;

    std::thread worker_;  // last: started once everything above exists
};

}  // namespace stalvo::viewer
