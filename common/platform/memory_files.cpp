#include "common/platform/memory_files.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/io_error.h"

namespace stalvo::platform {

struct MemoryFiles::Contents {
    std::string bytes;
    std::uint64_t id = 0;
};

namespace {

// The folder part of a path, its last separator included (either separator: the same data set
// is named with '\' under Windows).
std::string_view FolderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

class MemoryInputFile final : public InputFile {
  public:
    MemoryInputFile(std::shared_ptr<const MemoryFiles::Contents> contents, std::string path)
        : contents_(std::move(contents)), path_(std::move(path)) {}

    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
        const auto& bytes = Open(IoOperation::kRead).bytes;
        if (offset >= bytes.size()) {
            return 0;
        }
        const std::size_t n = std::min<std::uint64_t>(into.size(), bytes.size() - offset);
        std::memcpy(into.data(), bytes.data() + offset, n);
        return n;
    }

    std::uint64_t Size() const override { return Open(IoOperation::kSize).bytes.size(); }

    // The file's number stands for its identity and its contents both: a file's bytes never
    // change once it is put, so a new stamp is a new file.
    FileStamp Stamp() const noexcept override {
        if (!contents_) {
            return {};
        }
        return FileStamp{1, contents_->id, contents_->bytes.size(), 0, 0};
    }

    void Close() override { contents_.reset(); }

  private:
    const MemoryFiles::Contents& Open(IoOperation operation) const {
        if (!contents_) {
            throw IoError(io_code::kFileNotOpen, path_, operation);
        }
        return *contents_;
    }

    std::shared_ptr<const MemoryFiles::Contents> contents_;
    std::string path_;
};

}  // namespace

void MemoryFiles::MakeFolder(const std::string& folder) {
    folders_.emplace(FolderOf(folder));
}

void MemoryFiles::Put(const std::string& path, std::string bytes) {
    auto contents = std::make_shared<Contents>();
    contents->bytes = std::move(bytes);
    contents->id = ++lastId_;
    files_.insert_or_assign(path, std::move(contents));
    folders_.emplace(FolderOf(path));
}

void MemoryFiles::Remove(const std::string& path) {
    files_.erase(path);
}

std::unique_ptr<InputFile> MemoryFiles::OpenInput(const std::string& path) {
    const auto it = files_.find(path);
    if (it == files_.end()) {
        const bool folderKnown = folders_.find(FolderOf(path)) != folders_.end();
        throw IoError(folderKnown ? io_code::kFileNotFound : io_code::kInvalidFilename, path,
                      IoOperation::kOpen);
    }
    return std::make_unique<MemoryInputFile>(it->second, path);
}

}  // namespace stalvo::platform
