// Any bytes as a field's name list (ReadNameList): at most 24 names, each as the name box keeps
// it (at most 30 bytes, no blank at either end, kept again as it is); the names written out one
// a line in UTF-8 are read back as they are; the list written twice gives the names of both
// copies, the first 24 kept and the rest counted as refused.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "report/cp437.h"
#include "viewer/lines/field.h"
#include "viewer/name_rules.h"

namespace {

using namespace stalvo;

[[noreturn]] void Finding(const std::string& what) {
    fuzz::ReportFinding("name_list", what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const viewer::NameList list = viewer::ReadNameList(text);
    if (list.names.size() > viewer::kFieldMostNames) {
        Finding("more than 24 names");
    }
    if (list.refused > 0 && list.names.size() != viewer::kFieldMostNames) {
        Finding("names refused before the list held 24");
    }
    std::string written;
    for (const std::string& name : list.names) {
        if (name.empty() || name.front() == ' ' || name.back() == ' ') {
            Finding("an empty name or one with a blank at an end");
        }
        if (name.size() > static_cast<std::size_t>(viewer::kNameEditMaxLength) ||
            viewer::NameBoxText(name) != name) {
            Finding("a name the name box would not keep as it is");
        }
        written += Latin1ToUtf8(name) + "\n";
    }
    const viewer::NameList again = viewer::ReadNameList(written);
    if (again.names != list.names || again.refused != 0) {
        Finding("the names written one a line in UTF-8 read back otherwise");
    }
    const std::string twice = std::string(text) + "\n" + std::string(text);
    const viewer::NameList doubled = viewer::ReadNameList(twice);
    const std::size_t total = 2 * (list.names.size() + list.refused);
    if (doubled.names.size() != std::min(total, viewer::kFieldMostNames) ||
        doubled.names.size() + doubled.refused != total ||
        !std::equal(list.names.begin(), list.names.end(), doubled.names.begin())) {
        Finding("the list written twice does not give the names of both copies");
    }
    return 0;
}
