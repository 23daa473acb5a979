// The in-memory files stand in for the disk: the same steps give the same results from both.
#include "common/platform/memory_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/io_error.h"

namespace stalvo::platform {
namespace {

namespace fs = std::filesystem;

// One folder of files, on disk or in memory, changed the way a user changes a data folder.
class Folder {
  public:
    virtual ~Folder() = default;
    virtual FileOpener& opener() = 0;
    virtual std::string folder() const = 0;
    // A new file at the name, as one renamed over the old.
    virtual void Replace(const std::string& name, const std::string& bytes) = 0;
    virtual void Remove(const std::string& name) = 0;
};

class DiskFolder final : public Folder {
  public:
    DiskFolder()
        : root_(fs::path(::testing::TempDir()) / ("memory_files_" + std::to_string(::getpid()))) {
        fs::create_directories(root_ / "Data");
    }
    ~DiskFolder() override { fs::remove_all(root_); }
    FileOpener& opener() override { return DiskFiles(); }
    std::string folder() const override { return (root_ / "Data").string() + "/"; }
    void Replace(const std::string& name, const std::string& bytes) override {
        const std::string fresh = folder() + name + ".new";
        std::ofstream(fresh, std::ios::binary | std::ios::trunc) << bytes;
        fs::rename(fresh, folder() + name);
    }
    void Remove(const std::string& name) override { fs::remove(folder() + name); }

  private:
    fs::path root_;
};

class MemoryFolder final : public Folder {
  public:
    MemoryFolder() { files_.MakeFolder(folder()); }
    FileOpener& opener() override { return files_; }
    std::string folder() const override { return "/memory/Data/"; }
    void Replace(const std::string& name, const std::string& bytes) override {
        files_.Put(folder() + name, bytes);
    }
    void Remove(const std::string& name) override { files_.Remove(folder() + name); }

  private:
    MemoryFiles files_;
};

// What each step gave, as text: bytes read, sizes, error codes, whether stamps changed.
std::vector<std::string> Steps(Folder& f) {
    std::vector<std::string> out;
    const auto attempt = [&out](auto&& step) {
        try {
            out.push_back(step());
        } catch (const IoError& e) {
            out.push_back("error " + std::to_string(e.code()));
        }
    };
    const auto read = [](InputFile& file, std::uint64_t offset, std::size_t n) {
        std::string into(n, '\0');
        const std::size_t got =
            file.ReadAt(offset, {reinterpret_cast<std::uint8_t*>(into.data()), n});
        return std::to_string(got) + ":" + into.substr(0, got);
    };
    f.Replace("HORSE.IDX", "0123456789");
    auto open = f.opener().OpenInput(f.folder() + "HORSE.IDX");
    const FileStamp first = open->Stamp();
    for (const auto& [offset, n] : std::vector<std::pair<std::uint64_t, std::size_t>>{
             {0, 4}, {6, 8}, {10, 2}, {11, 1}, {~std::uint64_t{0} - 2, 4}, {3, 0}}) {
        attempt([&] { return read(*open, offset, n); });
    }
    attempt([&] { return std::to_string(open->Size()); });
    attempt([&] { return f.opener().OpenInput(f.folder() + "HORSE.MAP"), std::string("opened"); });
    attempt(
        [&] { return f.opener().OpenInput(f.folder() + "None/HORSE.IDX"), std::string("opened"); });

    // Replaced: the open file reads what it held; a new opening reads the new file.
    f.Replace("HORSE.IDX", "abcdef");
    attempt([&] { return read(*open, 0, 12); });
    out.push_back(open->Stamp() == first ? "same stamp" : "new stamp");
    auto again = f.opener().OpenInput(f.folder() + "HORSE.IDX");
    attempt([&] { return read(*again, 0, 12); });
    out.push_back(again->Stamp() == first ? "same stamp" : "new stamp");
    // Replaced by a file of the same size: another file all the same, so another stamp.
    f.Replace("HORSE.IDX", "uvwxyz");
    out.push_back(f.opener().OpenInput(f.folder() + "HORSE.IDX")->Stamp() == again->Stamp()
                      ? "same stamp"
                      : "new stamp");

    // Removed: still read through the open file, no longer found by name.
    f.Remove("HORSE.IDX");
    attempt([&] { return read(*again, 2, 3); });
    attempt([&] { return f.opener().OpenInput(f.folder() + "HORSE.IDX"), std::string("opened"); });

    again->Close();
    attempt([&] { return read(*again, 0, 1); });
    attempt([&] { return std::to_string(again->Size()); });
    out.push_back(again->Stamp() == FileStamp{} ? "no stamp" : "a stamp");
    return out;
}

TEST(MemoryFilesTest, EveryStepGivesWhatTheDiskGives) {
    DiskFolder disk;
    MemoryFolder memory;
    const auto fromDisk = Steps(disk);
    EXPECT_EQ(Steps(memory), fromDisk);
    // The disk's own results, so that the comparison above compares something.
    EXPECT_EQ(fromDisk, (std::vector<std::string>{
                            "4:0123", "4:6789", "0:", "0:", "0:", "0:", "10", "error 2", "error 3",
                            "10:0123456789", "new stamp", "6:abcdef", "new stamp", "new stamp",
                            "3:cde", "error 2", "error 103", "error 103", "no stamp"}));
}

}  // namespace
}  // namespace stalvo::platform
