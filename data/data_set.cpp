/*
 * Runs the four file pairs as one set, sharing one folder watch and run counter: opened charts
 * first, rechecked in each run, closed in reverse order.
 */
#include "data/data_set.h"

namespace stalvo {

void DataSet::OpenAll(const std::string& dataFolder) {
    files.WatchFolder(dataFolder);
    // Every pair is deferred before the first open, since a failing open leaves this method at
    // once: if the horses fail, trainers and jockeys can still open at a later lookup.
    for (FilePair* pair :
         {&charts.pair(), &horses.pair(), &trainers.files().pair(), &jockeys.files().pair()}) {
        pair->Defer(dataFolder);
    }
    charts.OpenChartFiles(dataFolder);
    // The charts were opened a moment ago: their first date is read as part of the open.
    files.JoinNextRun();
    charts.FirstChartDate();
    horses.OpenHorseFiles(dataFolder);
    trainers.OpenTrainerFiles(dataFolder);
    jockeys.OpenJockeyFiles(dataFolder);
}

std::uint64_t DataSet::systemReadCount() const {
    const RecordFile* const files[] = {&charts.mapFile(),
                                       &charts.indexFile(),
                                       &horses.indexFile(),
                                       &horses.mapFile(),
                                       &jockeys.files().indexFile(),
                                       &jockeys.files().mapFile(),
                                       &trainers.files().indexFile(),
                                       &trainers.files().mapFile()};
    std::uint64_t reads = 0;
    for (const RecordFile* file : files) {
        reads += file->systemReadCount();
    }
    return reads;
}

// The charts are left out because FirstChartDate, which must run first, deals with them; the first
// failure skips the remaining pairs.
void DataSet::CheckFiles() {
    horses.Recheck();
    trainers.files().CheckFiles();
    jockeys.files().CheckFiles();
}

void DataSet::CloseAll() {
    jockeys.CloseJockeyFiles();
    trainers.CloseTrainerFiles();
    horses.CloseHorseFiles();
    charts.CloseChartFiles();
}

}  // namespace stalvo
