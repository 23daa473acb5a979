#include <algorithm>
#include <cstring>

#include "common/io_error.h"
#include "common/text_out.h"

namespace stalvo {

ReportFile::ReportFile(const std::string& path) : file_(path) {}

ReportFile::~ReportFile() {
    if (!file_.is_open()) {
        return;
    }
    try {
        Flush();
    } catch (...) {
        // Nothing can be reported from here; Close() is the way to hear of it.
    }
    // The output file closes itself without reporting.
}

void ReportFile::Write(std::string_view bytes) {
    if (!file_.is_open()) {
        throw IoError(io_code::kFileNotOpen, file_.path(), IoOperation::kWrite);
    }
    while (!bytes.empty()) {
        const std::size_t taken = std::min(bytes.size(), kBufferSize - buffered_);
        std::memcpy(buffer_.data() + buffered_, bytes.data(), taken);
        buffered_ += taken;
        bytes.remove_prefix(taken);
        if (buffered_ == kBufferSize) {
            Flush();
        }
    }
}

void ReportFile::Flush() {
    const std::size_t size = buffered_;
    buffered_ = 0;
    file_.Write({reinterpret_cast<const std::uint8_t*>(buffer_.data()), size});
}

void ReportFile::Close() {
    if (!file_.is_open()) {
        return;
    }
    try {
        Flush();
    } catch (...) {
        try {
            file_.Close();
        } catch (...) {
            // The write's failure is the one to report.
        }
        throw;
    }
    file_.Close();
}

}  // namespace stalvo
