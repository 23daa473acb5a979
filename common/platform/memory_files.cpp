#include "common/platform/memory_files.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/io_error.h"
#include "common/platform/watch.h"

namespace stalvo::platform {

struct MemoryFiles::Contents {
    std::string bytes;
    std::uint64_t id = 0;
    // Times the file was taken from its path (replaced or removed): as on disk, where that
    // changes the file's status-change time, it changes the stamp of a file still open.
    std::int64_t unlinked = 0;
};

// The changes heard by each live watch, by folder.
struct MemoryFiles::Watchers {
    struct Heard {
        std::string folder;
        std::vector<std::string> names;
    };
    std::vector<std::weak_ptr<Heard>> watches;
};

namespace {

class MemoryWatch final : public FolderWatch {
  public:
    explicit MemoryWatch(std::shared_ptr<MemoryFiles::Watchers::Heard> heard)
        : heard_(std::move(heard)) {}
    void Poll(FolderChanges& changes) override {
        for (std::string& name : heard_->names) {
            changes.names.push_back(std::move(name));
        }
        heard_->names.clear();
    }
    bool lost() const override { return false; }

  private:
    std::shared_ptr<MemoryFiles::Watchers::Heard> heard_;
};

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
        return FileStamp{1, contents_->id, contents_->bytes.size(), 0, 0, contents_->unlinked, 0};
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
    if (const auto old = files_.find(path); old != files_.end()) {
        ++old->second->unlinked;
    }
    files_.insert_or_assign(path, std::move(contents));
    folders_.emplace(FolderOf(path));
    Tell(path);
}

void MemoryFiles::Remove(const std::string& path) {
    if (const auto old = files_.find(path); old != files_.end()) {
        ++old->second->unlinked;
        files_.erase(old);
        Tell(path);
    }
}

void MemoryFiles::Tell(const std::string& path) {
    if (!watchers_) {
        return;
    }
    const std::string_view folder = FolderOf(path);
    auto& watches = watchers_->watches;
    std::erase_if(watches, [](const auto& watch) { return watch.expired(); });
    for (const auto& watch : watches) {
        if (const auto heard = watch.lock(); heard->folder == folder) {
            heard->names.emplace_back(path.substr(folder.size()));
        }
    }
}

std::optional<FileStamp> MemoryFiles::StampAt(const std::string& path) {
    const auto it = files_.find(path);
    if (it == files_.end()) {
        return std::nullopt;
    }
    return FileStamp{1, it->second->id, it->second->bytes.size(), 0, 0, it->second->unlinked, 0};
}

std::unique_ptr<FolderWatch> MemoryFiles::Watch(const std::string& folder) {
    if (!watchers_) {
        watchers_ = std::make_shared<Watchers>();
    }
    auto heard = std::make_shared<Watchers::Heard>();
    // The folder as a path names it: up to and with its last separator.
    heard->folder = folder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') {
        heard->folder += '/';
    }
    watchers_->watches.push_back(heard);
    return std::make_unique<MemoryWatch>(std::move(heard));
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
