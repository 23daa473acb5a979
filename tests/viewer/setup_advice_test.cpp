// The line an error box adds when the profile is not in place: only for a data file while the
// set is not whole, and for the report file whose folder is missing.
#include "viewer/setup_advice.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/io_error.h"
#include "common/platform/memory_files.h"

namespace stalvo::viewer {
namespace {

const std::string kData = "/p/QuillmereData/Stalvo/Data/";
const std::string kReport = "/p/QuillmereData/Stalvo/Exec/F1Memo.txt";
const std::string kPut =
    "Put the eight data files in " + kData +
    ":\nCHART.IDX, CHART.MAP, HORSE.IDX, HORSE.MAP, jockey.IDX, jockey.MAP, trainer.IDX, "
    "trainer.MAP";
const std::string kMakeExec =
    "Make the folder /p/QuillmereData/Stalvo/Exec/: the viewer writes its report file there.";

TEST(SetupAdviceTest, WhatToPutWhereOnlyWhileItIsMissing) {
    const char* const all[] = {"CHART.IDX",  "CHART.MAP",  "HORSE.IDX",   "HORSE.MAP",
                               "jockey.IDX", "jockey.MAP", "trainer.IDX", "trainer.MAP"};
    const struct {
        const char* what;
        int present;  // how many of the eight files are there, in the order above
        std::string path;
        int code;
        std::string advice;
    } cases[] = {
        {"no data folder", 0, kData + "CHART.MAP", io_code::kInvalidFilename, kPut},
        {"a pair not opened at start", 0, kData + "CHART.MAP", io_code::kFileNotOpen, kPut},
        {"the last file missing", 7, kData + "trainer.MAP", io_code::kFileNotFound, kPut},
        {"a whole set with a damaged file", 8, kData + "HORSE.IDX", io_code::kReadBeyondEnd, ""},
        {"a file of another folder", 0, "/p/Other/CHART.MAP", io_code::kFileNotFound, ""},
        {"no exec folder", 8, kReport, io_code::kInvalidFilename, kMakeExec},
        {"a report file that may not be written", 8, kReport, io_code::kAccessDenied, ""},
        {"no file named", 0, "", io_code::kFileNotOpen, ""},
    };
    for (const auto& c : cases) {
        platform::MemoryFiles files;
        for (int i = 0; i < c.present; ++i) {
            files.Put(kData + all[i], "x");
        }
        EXPECT_EQ(SetupAdvice(IoError(c.code, c.path), kData, kReport, files), c.advice) << c.what;
    }
    platform::MemoryFiles none;
    EXPECT_EQ(SetupAdvice(std::runtime_error("out of memory"), kData, kReport, none), "");
}

}  // namespace
}  // namespace stalvo::viewer
