// Reading the report file back for the text pane.
#pragma once

#include <cstddef>
#include <string>

namespace stalvo::viewer {

// A report is a few lines; a larger file is none of ours and only its start is shown, so a
// stray huge file cannot stall the window.
inline constexpr std::size_t kReportShowLimit = 1 << 20;

// True when `path` names a regular file (through a link too). A device or a pipe in its place
// is no report: reading one could block the window for good.
bool ReportFileExists(const std::string& path);

// The file's bytes, at most kReportShowLimit of them; a failure throws IoError.
std::string ReadReportFile(const std::string& path);

}  // namespace stalvo::viewer
