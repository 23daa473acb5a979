// What a new user sees first when the profile is not in place yet: the error boxes of the open
// and of the first lookups keep their texts, and gain one line below the file that says what to
// put where.
#pragma once

#include <exception>
#include <string>

#include "common/platform/file.h"

namespace stalvo::viewer {

// The advice for an error about a file of `dataFolder` while any of the eight data files is
// missing there ("Put the eight data files in <folder>:" and, on a line of its own, their
// names), or about the report file `reportPath` whose folder is missing ("Make the folder
// <exec folder>: …"); empty for any other error. `files` says which files are there.
std::string SetupAdvice(const std::exception& error, const std::string& dataFolder,
                        const std::string& reportPath, platform::FileOpener& files);

}  // namespace stalvo::viewer
