#include <algorithm>
#include <cstring>

#include "common/io_error.h"
#include "common/text_out.h"
#include "common/then_close.h"

namespace stalvo {

FileBeside::FileBeside(const std::string& path) : path_(path) {
    // A pipe or a device at the path is refused from its status before anything is opened.
    part_ = platform::ReplacementTarget(path) + ".part";
    try {
        file_ = std::make_unique<ReportFile>(part_);
    } catch (const IoError& error) {
        // The caller named `path`; the file beside it is ours.
        throw IoError(error.code(), path_, error.operation(), error.note());
    }
}

FileBeside::~FileBeside() {
    if (file_) {
        file_.reset();
        platform::RemoveFileQuietly(part_);
    }
}

void FileBeside::Write(std::string_view bytes) {
    if (!file_) {
        throw IoError(io_code::kFileNotOpen, path_, IoOperation::kWrite);
    }
    try {
        file_->Write(bytes);
    } catch (const IoError& error) {
        failure_ =
            std::make_exception_ptr(IoError(error.code(), path_, error.operation(), error.note()));
        std::rethrow_exception(failure_);
    }
}

void FileBeside::Close() {
    if (!file_) {
        return;
    }
    if (failure_) {
        // A part that lacks bytes is never renamed in: the write's failure again.
        file_.reset();
        platform::RemoveFileQuietly(part_);
        std::rethrow_exception(failure_);
    }
    try {
        file_->Close();
        file_.reset();
        platform::MoveFileOverPath(part_, part_.substr(0, part_.size() - 5));
    } catch (const IoError& error) {
        file_.reset();
        platform::RemoveFileQuietly(part_);
        throw IoError(error.code(), path_, error.operation(), error.note());
    }
}

void WriteFileBeside(const std::string& path, std::string_view bytes) {
    FileBeside file(path);
    file.Write(bytes);
    file.Close();
}

ReportFile::ReportFile(const std::string& path) : file_(path) {}

ReportFile::~ReportFile() {
    if (!file_.isOpen()) {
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
    if (!file_.isOpen()) {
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
    if (!file_.isOpen()) {
        return;
    }
    WriteThenClose([this] { Flush(); }, [this] { file_.Close(); });
}

}  // namespace stalvo
