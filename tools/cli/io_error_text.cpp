#include "tools/cli/io_error_text.h"

namespace stalvo::cli {

std::string IoErrorText(const IoError& error) {
    if (error.path().empty()) {
        return error.what();
    }
    const std::string folder = error.folder();
    if (error.code() == io_code::kNotRegularFile) {
        return error.path() + " is not a regular file";
    }
    return error.file_name() + (folder.empty() ? "" : " in " + folder) + ": " + error.what();
}

}  // namespace stalvo::cli
