// Name completion on any horse pair and any typed letters, checked against a plain scan of the
// runs of HORSE.IDX.
//
// The input is a data-set input (fuzz_input.h) of which HORSE.IDX and HORSE.MAP are used, held
// in memory; the free text's lines are the letters typed, one completion each. Whatever the files
// hold, a completion ends in suggestions or the input/output error, and its suggestions are at most
// ten names on file (of a record of either run), in order, none twice, each beginning with the
// letters typed (upper-cased, cut to 24). Where both runs lie within the file and each is in
// order, the suggestions are exactly the first ten names of the plain scan: every name of both
// runs that begins with the letters, in order, each once.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"
#include "common/io_error.h"
#include "common/platform/memory_files.h"
#include "data/data_files.h"
#include "data/horses.h"
#include "data/name_completion.h"
#include "data/names.h"
#include "data/two_run_search.h"
#include "fuzz/data_set_runs.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace stalvo;

[[noreturn]] void Finding(const std::string& what) {
    fuzz::ReportFinding("completion", what);
}

struct Run {
    std::vector<std::string> names;  // 24 characters each, as stored
    bool whole = true;               // every record of the run is in the file
};

Run ScanRun(const std::string& index, SearchRun run) {
    Run out;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(index.data());
    const std::size_t records = index.size() / kHorseRecordSize;
    for (std::int64_t m = run.lo; m <= run.hi; ++m) {
        if (static_cast<std::size_t>(m) >= records) {
            out.whole = false;
            break;
        }
        out.names.push_back(
            UnpackName(Bytes(bytes + m * kHorseRecordSize, kHorseRecordSize), kHorseNameLength));
    }
    return out;
}

std::string KeyOf(std::string_view typed) {
    std::string key(typed.substr(0, std::min(typed.size(), kHorseNameLength)));
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return key;
}

void Check(const NameCompletions& got, const std::string& key, const Run& first,
           const Run& second) {
    std::set<std::string> onFile(first.names.begin(), first.names.end());
    onFile.insert(second.names.begin(), second.names.end());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string name(got.Padded(i));
        if (name.compare(0, key.size(), key) != 0) {
            Finding("\"" + name + "\" does not begin with \"" + key + "\"");
        }
        if (onFile.count(name) == 0) {
            Finding("\"" + name + "\" is not a name on file");
        }
        if (i > 0 && !(got.Padded(i - 1) < got.Padded(i))) {
            Finding("\"" + name + "\" is out of order or twice");
        }
        if (got[i] != std::string_view(name).substr(0, name.find_last_not_of(' ') + 1)) {
            Finding("the name without its blanks is not \"" + name + "\" cut");
        }
    }
    const auto sorted = [](const Run& run) {
        return run.whole && std::is_sorted(run.names.begin(), run.names.end());
    };
    if (key.empty() || !sorted(first) || !sorted(second)) {
        return;  // nothing typed gives nothing, as checked above
    }
    std::vector<std::string> scan;
    for (const std::string& name : onFile) {  // in order, each once
        if (name.compare(0, key.size(), key) == 0 && scan.size() < kCompletionLimit) {
            scan.push_back(name);
        }
    }
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < got.size(); ++i) {
        shown.emplace_back(got.Padded(i));
    }
    if (shown != scan) {
        Finding("for \"" + key + "\" " + std::to_string(shown.size()) +
                " suggestions, the plain scan finds " + std::to_string(scan.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::SplitDataSet(data, size);
    platform::MemoryFiles files;
    files.MakeFolder(fuzz::kMemoryFolder);
    for (const std::size_t i : {std::size_t{2}, std::size_t{3}}) {
        if (input.files[i]) {
            files.Put(std::string(fuzz::kMemoryFolder) + fuzz::DataFileNames()[i], *input.files[i]);
        }
    }
    try {
        DataFiles cached(files, fuzz::kFuzzCacheBlocks);
        Horses horses(&cached);
        try {
            horses.OpenHorseFiles(fuzz::kMemoryFolder);
        } catch (const IoError&) {
            return 0;
        }
        const std::string index = input.files[2].value_or("");
        const Run first = ScanRun(index, FirstRun(horses.n1(), EmptyRun::kLoAboveHi));
        const Run second =
            ScanRun(index, SecondRun(horses.n1(), horses.n2(), EmptyRun::kLoAboveHi));
        const auto typed = fuzz::SplitLines(input.tail);
        for (std::size_t i = 0; i < typed.size() && i < 4; ++i) {
            NameCompletions got;
            try {
                CompleteHorseNames(horses, typed[i], got);
            } catch (const IoError&) {
                continue;
            }
            if (typed[i].empty() && !got.empty()) {
                Finding("suggestions for nothing typed");
            }
            Check(got, KeyOf(typed[i]), first, second);
        }
        horses.CloseHorseFiles();
    } catch (const IoError&) {
    } catch (const std::exception& e) {
        Finding(std::string("exception other than the input/output error: ") + e.what());
    }
    return 0;
}
