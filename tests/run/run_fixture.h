// A data set built from a JSON source into a scratch folder and opened, a report path beside
// it, and pickers that follow a script.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/writer.h"
#include "viewer/run/picker.h"
#include "viewer/run/run_report.h"

namespace stalvo::testing {

inline std::string FixturePath(const std::string& name) {
    return std::string(STALVO_SOURCE_DIR) + "/tests/run/fixtures/" + name;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class OpenDataSet {
  public:
    explicit OpenDataSet(const std::string& fixture) : folder_("stalvo-run") {
        datatool::BuildDataSetFromFile(FixturePath(fixture), dataFolder());
        std::filesystem::create_directory(folder_.path() + "Exec");
        data.OpenAll(dataFolder());
    }
    ~OpenDataSet() { data.CloseAll(); }

    std::string dataFolder() const { return folder_.path() + "Data/"; }
    std::string reportPath() const { return folder_.path() + "Exec/F1Memo.txt"; }

    DataSet data;

  private:
    test::ScratchFolder folder_;
};

// Answers each Pick with the next function of its script; records what it was shown.
class ScriptedPicker final : public Picker {
  public:
    using Step = std::function<std::string(NeighbourData&)>;
    explicit ScriptedPicker(std::vector<Step> script = {}) : script_(std::move(script)) {}

    std::string Pick(NeighbourData& data) override {
        shown.push_back(data);
        if (next_ >= script_.size()) {
            throw std::logic_error("the picker was opened more often than the test expects");
        }
        return script_[next_++](data);
    }

    std::vector<NeighbourData> shown;

  private:
    std::vector<Step> script_;
    std::size_t next_ = 0;
};

// Closes the picker on line `line` with the view where it was filled.
inline ScriptedPicker::Step PickLine(int line) {
    return [line](NeighbourData& data) { return data.LineText(line); };
}

inline ScriptedPicker::Step PickText(std::string text) {
    return [text](NeighbourData&) { return text; };
}

}  // namespace stalvo::testing
