/*
 * Turns the report's bytes into text or a file and proposes a path for it. SaveReport gets its
 * text from ReportAsUtf8 with the report's own line ends. Nothing here keeps state between calls.
 */
#include "viewer/report_export.h"

#include <cstdio>

#include "common/layout.h"
#include "common/text_out.h"
#include "report/cp437.h"

namespace stalvo::viewer {

std::string ReportAsUtf8(std::string_view report, LineEnds ends) {
    return ends == LineEnds::kLineFeeds ? Cp437ToUtf8Lines(report) : Cp437ToUtf8(report);
}

void SaveReport(const std::string& path, std::string_view report, SaveForm form) {
    if (form == SaveForm::kUtf8Text) {
        WriteFileBeside(path, ReportAsUtf8(report, LineEnds::kAsInReport));
    } else {
        WriteFileBeside(path, report);
    }
}

std::string SuggestedFilePath(const std::string& folder, std::string_view horseName,
                              DayNumber madeFor, std::string_view extension) {
    std::string name = horseName.empty() ? std::string("Stalvo") : std::string(horseName);
    // Bytes from 0x80 up stay as they are. The test needs the unsigned value, since as a signed
    // char they would count as below 32.
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    if (madeFor != 0) {
        const CalendarDate date = DayNumberToDate(madeFor);
        char text[32];
        std::snprintf(text, sizeof text, " %04u-%02u-%02u", unsigned{date.year},
                      unsigned{date.month}, unsigned{date.day});
        name += text;
    }
    name += ".";
    name += extension;
    if (folder.empty()) {
        return name;
    }
    std::string path = folder;
    // back() needs a non-empty folder, which the return above ensures.
    if (path.back() != kPathSeparator) {
        path += kPathSeparator;
    }
    return path + name;
}

}  // namespace stalvo::viewer
