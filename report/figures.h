// The figure scale, the figure par with the usual distance, and the class code.
#pragma once

#include <cstdint>
#include <string>

#include "data/report_run.h"

namespace stalvo {

// (x + 80) div 4, limited to 0 … 60.
int FigureScale(int x);

struct FigurePar {
    int par = 0;                         // 0 … 60
    std::uint16_t usualDistance = 1320;  // 1760 or 1320 yards
    int average = 0;  // the rounded average of the race values the par is scaled from
};

// From race-table slots 1–3 (stopping at the first empty slot).
FigurePar ComputeFigurePar(const RaceTable& table);

// Exactly 4 characters, for example "M25 ", "MSW ", "A2  ", "C163".
std::string ClassCode(std::uint8_t classByte, std::uint16_t classAmountWord);

}  // namespace stalvo
