// How the tools show an input/output error: the file, its folder and the runtime's message,
// "jockey.MAP in /x/Data/: File not found".
#pragma once

#include <string>

#include "common/io_error.h"

namespace stalvo::cli {

std::string IoErrorText(const IoError& error);

}  // namespace stalvo::cli
