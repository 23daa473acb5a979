// The shown report for the clipboard and for saving: decoded from code page 437 to UTF-8 (box
// pieces become Unicode box drawing, 0x7F the house sign ⌂), or the report file's own bytes.
#pragma once

#include <string>
#include <string_view>

#include "common/day_number.h"

namespace stalvo::viewer {

enum class LineEnds { kAsInReport, kLineFeeds };

// The report's bytes as UTF-8 text; with kLineFeeds each CR LF becomes a line feed.
std::string ReportAsUtf8(std::string_view report, LineEnds ends);

enum class SaveForm { kUtf8Text, kReportBytes };

// Writes the report to `path` as UTF-8 text with the report's CR LF line ends, or as its own
// code page 437 bytes: beside it and renamed over it (WriteFileBeside), so that a failure (a
// full disk) keeps the file that was there. A failure raises IoError with the runtime's
// message.
void SaveReport(const std::string& path, std::string_view report, SaveForm form);

// Where the save and print dialogs offer to write: "<HORSE NAME> <yyyy-mm-dd>.<extension>" in
// `folder` (the user's documents folder; a bare file name when it is empty). Without a horse the
// name is "Stalvo"; without a day, the name alone. A character no file name may hold becomes "_".
std::string SuggestedFilePath(const std::string& folder, std::string_view horseName,
                              DayNumber madeFor, std::string_view extension);

}  // namespace stalvo::viewer
