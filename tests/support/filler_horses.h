// A JSON data-set source with filler horses added, for the window tests that need more names
// than their fixture has (a picker with 31 neighbours, a suggestion list that overflows).
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace stalvo::test {

// The source at `path` (below the source tree) and `fillers` horses FILLER AA, FILLER AB, …
inline std::string WithFillerHorses(const std::string& path, int fillers) {
    std::ifstream in(std::string(STALVO_SOURCE_DIR) + "/" + path);
    if (!in) {
        throw std::runtime_error(path + " cannot be read");
    }
    nlohmann::json source = nlohmann::json::parse(in);
    for (int i = 0; i < fillers; ++i) {
        const std::string name = std::string("FILLER ") + static_cast<char>('A' + i / 26) +
                                 static_cast<char>('A' + i % 26);
        source["horses"].push_back({{"name", name}, {"foaled", 2015}, {"trainer", 1}});
    }
    return source.dump();
}

}  // namespace stalvo::test
