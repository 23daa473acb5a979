#include "tools/cli/io_error_text.h"

namespace stalvo::cli {

std::string IoErrorText(const IoError& error) {
    if (error.path().empty()) {
        return error.what();
    }
    const std::string folder = error.folder();
    return error.file_name() + (folder.empty() ? "" : " in " + folder) + ": " + error.what();
}

}  // namespace stalvo::cli
