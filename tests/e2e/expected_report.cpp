// Prints the report the viewer should write for a name on a data set, dated today: the oracle
// of the end-to-end test. A name that is not on file is an error here (no picker to ask).
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "viewer/run/run_report.h"

namespace {

class NoPicker final : public stalvo::Picker {
  public:
    std::string Pick(stalvo::NeighbourData&) override {
        throw std::runtime_error("the name is not on file");
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER/ NAME\n", argv[0]);
        return 2;
    }
    try {
        stalvo::DataSet data;
        data.OpenAll(argv[1]);
        stalvo::MemoryReportTarget target;
        NoPicker picker;
        stalvo::NeighbourData neighbours;
        stalvo::RunReport(data, argv[2], stalvo::LocalDateNow(), target, picker, neighbours);
        std::fwrite(target.text().data(), 1, target.text().size(), stdout);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
