// How the tools show an input/output error of the data layer: the file and what is wrong with
// it, in the words of messages.h ("/x/Data/jockey.MAP: the file is missing"). The data layer's
// own message ("File not found") is the viewer's; the tools say the same fault in their words.
#pragma once

#include <string>

#include "common/io_error.h"

namespace stalvo::cli {

std::string IoErrorText(const IoError& error);

}  // namespace stalvo::cli
