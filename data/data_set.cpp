#include "data/data_set.h"

namespace stalvo {

void DataSet::OpenAll(const std::string& dataFolder) {
    charts.OpenChartFiles(dataFolder);
    charts.FirstChartDate();
    horses.OpenHorseFiles(dataFolder);
    trainers.OpenTrainerFiles(dataFolder);
    jockeys.OpenJockeyFiles(dataFolder);
}

void DataSet::CloseAll() {
    jockeys.CloseJockeyFiles();
    trainers.CloseTrainerFiles();
    horses.CloseHorseFiles();
    charts.CloseChartFiles();
}

}  // namespace stalvo
