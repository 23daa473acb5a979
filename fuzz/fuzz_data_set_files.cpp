// The data-set inputs of fuzz_data_set through real files: the eight files written into a
// folder, opened and read by the viewer's own file access, the report file written and read
// back, and `stalvo-data check` run on the folder. Slower than the fuzzers that keep the files
// in memory, and there to keep the real path fuzzed: the outcomes must be those of the same
// input held in memory, and check's exit code must agree with its faults.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "common/platform/file.h"
#include "common/platform/memory_files.h"
#include "common/platform/watch.h"
#include "data/data_set.h"
#include "fuzz/data_set_runs.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/raw_input.h"
#include "tools/datatool/check.h"

namespace {

// Another cache size than the in-memory run's, so that the comparison also shows that the size
// of the cache changes no outcome. (The viewer's 8 MiB would cost more than the run itself.)
constexpr std::size_t kDiskCacheBlocks = 24;

[[noreturn]] void Finding(const std::string& what) {
    stalvo::fuzz::ReportFinding("data-set files", what);
}

// The disk's files without a watch on their folder, so that each file is checked by its path,
// as on a network folder. Ending a watch waits for the system for milliseconds, which was most
// of an execution here; the watched files are fuzz_cache's.
class UnwatchedDisk final : public stalvo::platform::FileOpener {
  public:
    std::unique_ptr<stalvo::platform::InputFile> OpenInput(const std::string& path) override {
        return stalvo::platform::DiskFiles().OpenInput(path);
    }
    std::optional<stalvo::platform::FileStamp> StampAt(const std::string& path) override {
        return stalvo::platform::DiskFiles().StampAt(path);
    }
    std::unique_ptr<stalvo::platform::FolderWatch> Watch(const std::string&) override {
        return nullptr;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stalvo;
    static fuzz::ScratchFolder scratch;
    const auto input = fuzz::SplitDataSet(data, size);
    scratch.WriteDataSet(input);
    const auto script = fuzz::ScriptFrom(input.tail);

    try {
        static UnwatchedDisk disk;
        auto onDisk = std::make_unique<DataSet>(disk, kDiskCacheBlocks);
        ReportFileTarget file(scratch.ReportPath());
        const auto fromDisk = fuzz::RunAll(*onDisk, scratch.DataFolder(), script, file, [&] {
            // Taken away after each run, so that a run that writes nothing cannot pass.
            auto text = fuzz::ReadWholeFile(scratch.ReportPath());
            std::filesystem::remove(scratch.ReportPath());
            return text;
        });
        if (std::string error = fuzz::CheckOutcomes(fromDisk); !error.empty()) {
            Finding(error);
        }

        platform::MemoryFiles files;
        fuzz::PutDataSet(files, fuzz::kMemoryFolder, input);
        DataSet inMemory(files, fuzz::kFuzzCacheBlocks);
        MemoryReportTarget memory;
        const auto fromMemory = fuzz::RunAll(inMemory, fuzz::kMemoryFolder, script, memory,
                                             [&memory] { return memory.text(); });
        if (fromDisk != fromMemory) {
            Finding("the files on disk give\n" + fuzz::Describe(fromDisk) + "and in memory\n" +
                    fuzz::Describe(fromMemory));
        }

        const std::size_t faults = datatool::CheckDataSet(fuzz::RawSetFrom(input)).size();
        std::ostringstream out, err;
        const int code = datatool::RunCheck(scratch.DataFolder(), out, err);
        if (code != (faults == 0 ? 0 : 1)) {
            Finding("check's exit code " + std::to_string(code) + " from the folder, " +
                    std::to_string(faults) + " faults in memory: " + err.str());
        }
    } catch (const std::exception& e) {
        Finding(std::string("exception other than the input/output error: ") + e.what());
    }
    return 0;
}
