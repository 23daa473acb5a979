// Inputs the fuzzers found that broke a rule, kept as tests so that they stay fixed.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/scratch_folder.h"
#include "tools/datatool/source.h"
#include "tools/datatool/writer.h"

namespace stalvo {
namespace {

// A number too large for a double made the JSON reader throw its own out-of-range error, which
// left `stalvo-data build` with a bare library message instead of the source error that names
// the source. Any number the JSON reader cannot hold is a fault of the source.
TEST(FuzzFindings, NumbersBeyondAnyFieldAreSourceErrors) {
    const std::string huge(320, '7');
    const std::string sources[] = {
        R"({"horses": [{"name": "A", "foaled": )" + huge + "}]}",
        R"({"horses": [{"name": "A", "foaled": 1e400}]})",
        R"({"races": [{"date": "2018-01-01", "track": 1, "race": 1, "distance": -1e999}]})",
        "[" + huge + "]",
    };
    test::ScratchFolder folder("stalvo-findings");
    for (const std::string& source : sources) {
        SCOPED_TRACE(source.substr(0, 60));
        EXPECT_THROW(datatool::ParseSource(source), datatool::SourceError);
        EXPECT_THROW(datatool::BuildDataSet(source, folder.path()), datatool::SourceError);
    }
}

}  // namespace
}  // namespace stalvo
