// The four file pairs the viewer keeps open for its whole run, owned by the main window.
#pragma once

#include "data/charts.h"
#include "data/horses.h"
#include "data/people.h"

namespace stalvo {

struct DataSet {
    Charts charts;
    Horses horses;
    Trainers trainers;
    Jockeys jockeys;

    // Charts (then FirstChartDate), horses, trainers, jockeys; the first error ends the steps.
    void OpenAll(const std::string& dataFolder);
    // Jockeys, trainers, horses, charts.
    void CloseAll();
};

}  // namespace stalvo
