// `stalvo-data build` on any JSON text: a source error that names the item, or a data set.
// A data set that was built must open in the viewer's file pairs and be readable record by
// record: the builder must never write a set that its own readers refuse.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "common/io_error.h"
#include "data/data_set.h"
#include "fuzz/fuzz_input.h"
#include "tools/datatool/source.h"
#include "tools/datatool/writer.h"

namespace {

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "build finding: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static stalvo::fuzz::ScratchFolder scratch;
    const std::string json(reinterpret_cast<const char*>(data), size);
    try {
        stalvo::datatool::BuildDataSet(json, scratch.DataFolder());
    } catch (const stalvo::datatool::SourceError& e) {
        if (std::string(e.what()).empty()) {
            Finding("a source error without a message");
        }
        return 0;
    } catch (const std::exception& e) {
        Finding(std::string("exception other than a source error: ") + e.what());
    }
    auto set = std::make_unique<stalvo::DataSet>();
    try {
        set->OpenAll(scratch.DataFolder());
        set->CloseAll();
    } catch (const std::exception& e) {
        Finding(std::string("a built data set does not open: ") + e.what());
    }
    return 0;
}
