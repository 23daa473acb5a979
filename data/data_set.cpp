#include "data/data_set.h"

namespace stalvo {

void DataSet::OpenAll(const std::string& dataFolder) {
    files.WatchFolder(dataFolder);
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

std::uint64_t DataSet::system_read_count() const {
    const RecordFile* const files[] = {&charts.map_file(),
                                       &charts.index_file(),
                                       &horses.index_file(),
                                       &horses.map_file(),
                                       &jockeys.files().index_file(),
                                       &jockeys.files().map_file(),
                                       &trainers.files().index_file(),
                                       &trainers.files().map_file()};
    std::uint64_t reads = 0;
    for (const RecordFile* file : files) {
        reads += file->system_read_count();
    }
    return reads;
}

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
