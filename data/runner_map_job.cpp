/*
 * Takes a runner map from its saved file or builds it from the data files, with stamps deciding
 * which. LoadOrBuildRunnerMap opens the data files, stamps them, and accepts the saved map only if
 * it carries equal stamps; a map it recounts or builds goes through Save, which stamps the same
 * open files again before writing. The other stamp functions give arrays in the same file order,
 * from a folder or from an open data set, so that a caller can compare them with a map's stamps.
 */
#include "data/runner_map_job.h"

#include <array>
#include <exception>
#include <memory>

#include "common/io_error.h"
#include "common/platform/small_file.h"
#include "data/record_file.h"

namespace stalvo {

namespace {

using OpenFiles = std::array<std::unique_ptr<platform::InputFile>, kDataFileNames.size()>;

// The position in the array is the position in kDataFileNames, and LoadOrBuildRunnerMap picks
// files by that number. If one open throws, the files opened before it are released with the
// array.
OpenFiles OpenDataFiles(platform::FileOpener& opener, const std::string& dataFolder) {
    OpenFiles files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i] = opener.OpenInput(dataFolder + std::string(kDataFileNames[i]));
    }
    return files;
}

DataSetStamps StampsOf(const OpenFiles& files) {
    DataSetStamps stamps{};
    for (std::size_t i = 0; i < files.size(); ++i) {
        stamps[i] = files[i]->Stamp();
    }
    return stamps;
}

void CloseQuietly(OpenFiles& files) {
    // The try stands inside the loop so that one failed close does not keep the files after it
    // from being closed.
    for (auto& file : files) {
        try {
            file->Close();
        } catch (const std::exception&) {
            // Only read from: nothing is lost by a failed close.
        }
    }
}

bool Save(const std::string& mapPath, const RaceMap& map, const DataSetStamps& stamps,
          const OpenFiles& files) {
    // Files written while the map was made: the map may hold some of each; keep it for this run
    // only. Without a path the map is kept in memory alone.
    if (mapPath.empty() || !StampsKnown(stamps) || StampsOf(files) != stamps) {
        return false;
    }
    return platform::ReplaceFileWhole(mapPath, FormatRunnerMapFile(map, stamps));
}

}  // namespace

DataSetStamps StampsOfDataSet(platform::FileOpener& opener, const std::string& dataFolder) {
    OpenFiles files = OpenDataFiles(opener, dataFolder);
    const DataSetStamps stamps = StampsOf(files);
    CloseQuietly(files);
    return stamps;
}

DataSetStamps StampsOfOpenSet(const DataSet& data) {
    // Stamp arrays are compared position by position, so this order has to agree with
    // kDataFileNames; a swapped pair would make an unchanged data set look changed.
    const RecordFile* const files[] = {
        &data.charts.indexFile(),           &data.charts.mapFile(),
        &data.horses.indexFile(),           &data.horses.mapFile(),
        &data.jockeys.files().indexFile(),  &data.jockeys.files().mapFile(),
        &data.trainers.files().indexFile(), &data.trainers.files().mapFile()};
    DataSetStamps stamps{};
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        stamps[i] = files[i]->FileStamp();
    }
    return stamps;
}

DataSetStamps FreshStampsOfOpenSet(DataSet& data) {
    data.files.StartRun();
    data.files.PollChanges();
    RecordFile* const files[] = {
        &data.charts.indexFile(),           &data.charts.mapFile(),
        &data.horses.indexFile(),           &data.horses.mapFile(),
        &data.jockeys.files().indexFile(),  &data.jockeys.files().mapFile(),
        &data.trainers.files().indexFile(), &data.trainers.files().mapFile()};
    for (RecordFile* file : files) {
        try {
            // Called for its effect on the open file; the result is not needed, as the stamps are
            // read afterwards by StampsOfOpenSet.
            file->Version();
        } catch (const IoError&) {
            // Missing or unreadable now: the next lookup says so; the map is made from what
            // the folder holds, or fails there with the same error.
        }
    }
    return StampsOfOpenSet(data);
}

std::optional<SavedRunnerMap> ReadRunnerMapFile(platform::FileOpener& opener,
                                                const std::string& mapPath) {
    try {
        const std::unique_ptr<platform::InputFile> file = opener.OpenInput(mapPath);
        const std::uint64_t size = file->Size();
        // Checked before the buffer is allocated, so an oversized file costs no memory.
        if (size > LargestRunnerMapFile()) {
            return std::nullopt;
        }
        std::string bytes(static_cast<std::size_t>(size), '\0');
        const std::size_t got = file->ReadAt(
            0,
            std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
        file->Close();
        // A short read, as when the file shrinks after its size was taken, counts as no map.
        if (got != bytes.size()) {
            return std::nullopt;
        }
        return ParseRunnerMapFile(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

RunnerMapResult LoadOrBuildRunnerMap(platform::FileOpener& opener, const std::string& dataFolder,
                                     const std::string& mapPath, DayNumber today,
                                     const WorkProgress& progress) {
    OpenFiles files = OpenDataFiles(opener, dataFolder);
    RunnerMapResult result;
    // Taken before any data is read: Save compares against these, so a change during the build or
    // recount shows as a difference.
    result.stamps = StampsOf(files);
    auto& chartIndex = *files[0];
    try {
        std::optional<SavedRunnerMap> saved;
        if (StampsKnown(result.stamps) && !mapPath.empty()) {
            saved = ReadRunnerMapFile(opener, mapPath);
        }
        if (saved && saved->stamps == result.stamps) {
            result.map = std::move(saved->map);
            result.source = RunnerMapResult::Source::kFile;
            result.saved = true;
            // Equal stamps with another day, say countsDay 100 and today 101, keep the races and
            // redo only the counts, from the chart index alone. Save's answer then replaces the
            // true set above, so saved is false if the file still holds the old day's counts.
            if (result.map.countsDay != today) {
                RecountPeople(result.map, chartIndex, today, progress);
                result.source = RunnerMapResult::Source::kFileRecounted;
                result.saved = Save(mapPath, result.map, result.stamps, files);
            }
        } else {
            result.map = BuildRaceMap({*files[1], chartIndex, *files[2]}, today, progress);
            result.source = RunnerMapResult::Source::kBuilt;
            result.saved = Save(mapPath, result.map, result.stamps, files);
        }
    } catch (...) {
        // Closing swallows its own errors, so the caller receives the error that stopped the work.
        CloseQuietly(files);
        throw;
    }
    CloseQuietly(files);
    return result;
}

}  // namespace stalvo
