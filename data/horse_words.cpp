#include "data/horse_words.h"

#include <algorithm>
#include <array>

#include "data/horse_record.h"
#include "data/names.h"
#include "data/two_run_search.h"

namespace stalvo {

namespace {

constexpr std::size_t kChunkRecords = 16384;
constexpr std::uint32_t kOffsetBits = 5;
constexpr std::uint32_t kOffsetMask = (1u << kOffsetBits) - 1;

bool WordStartsAt(std::string_view name, std::size_t i) {
    return i > 0 && name[i] != ' ' && (name[i - 1] == ' ' || name[i - 1] == '-');
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string_view HorseWords::NameAt(std::uint32_t ordinal) const {
    return {names_[ordinal].data(), kHorseNameLength};
}

std::string_view HorseWords::TextOf(std::uint32_t word) const {
    return NameAt(word >> kOffsetBits).substr(word & kOffsetMask);
}

HorseWords HorseWords::Build(platform::InputFile& horseIndex, const WorkProgress& progress) {
    HorseWords index;
    index.stamp_ = horseIndex.Stamp();
    HorseRecord header{};
    std::uint64_t horses = 0;
    if (horseIndex.ReadAt(0, header) == header.size()) {
        horses = std::min<std::uint64_t>(std::uint64_t{LittleEndian32(header, kHeaderN1Offset)} +
                                             LittleEndian32(header, kHeaderN2Offset),
                                         kTwoRunReach);
    }
    // The names are sorted where they were read, so that the build holds them once: a second
    // copy in order took 12 MB more at 500,000 horses, at the viewer's start.
    std::vector<Name>& names = index.names_;
    names.reserve(horses);
    std::vector<std::uint8_t> chunk(kChunkRecords * kHorseRecordSize);
    for (std::uint64_t n = 1; n <= horses;) {
        const std::uint64_t want = std::min<std::uint64_t>(kChunkRecords, horses + 1 - n);
        const std::size_t got = horseIndex.ReadAt(
            n * kHorseRecordSize, std::span<std::uint8_t>(chunk.data(), want * kHorseRecordSize));
        const std::size_t whole = got / kHorseRecordSize;
        for (std::size_t i = 0; i < whole; ++i) {
            const Bytes record(chunk.data() + i * kHorseRecordSize, kHorseRecordSize);
            Name& name = names.emplace_back();
            for (std::size_t j = 0; j < kHorseNameLength; ++j) {
                name[j] = DecodePackedCode(PackedCodeAt(record, j));
            }
        }
        if (whole < want) {
            break;
        }
        n += whole;
        if (progress && !progress(0.5 * static_cast<double>(n) / static_cast<double>(horses + 1))) {
            throw WorkStopped{};
        }
    }

    // Distinct names in order (of their text, as the searches below compare it).
    const auto text = [](const Name& name) { return std::string_view(name.data(), name.size()); };
    std::sort(names.begin(), names.end(),
              [&](const Name& a, const Name& b) { return text(a) < text(b); });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    chunk = {};
    if (progress && !progress(0.7)) {
        throw WorkStopped{};
    }

    // Counted first, so that the entries take their room once.
    const auto eachWord = [&](auto&& take) {
        for (std::uint32_t ordinal = 0; ordinal < index.name_count(); ++ordinal) {
            const std::string_view name = index.NameAt(ordinal);
            for (std::size_t i = 1; i < name.size(); ++i) {
                if (WordStartsAt(name, i)) {
                    take(ordinal << kOffsetBits | static_cast<std::uint32_t>(i));
                }
            }
        }
    };
    std::size_t words = 0;
    eachWord([&](std::uint32_t) { ++words; });
    index.words_.reserve(words);
    eachWord([&](std::uint32_t word) { index.words_.push_back(word); });
    std::sort(index.words_.begin(), index.words_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return index.TextOf(a) < index.TextOf(b); });
    if (progress && !progress(1)) {
        throw WorkStopped{};
    }
    return index;
}

void HorseWords::AddLaterWordMatches(std::string_view typed, NameCompletions& out) const {
    std::array<char, kHorseNameLength> keyText{};
    const std::size_t length = std::min(typed.size(), kHorseNameLength);
    std::transform(typed.begin(), typed.begin() + static_cast<std::ptrdiff_t>(length),
                   keyText.begin(), Upper);
    const std::string_view key(keyText.data(), length);
    if (key.empty() || out.full()) {
        return;
    }
    // The entries whose text begins with the key: from the first not below it to the first
    // whose text, cut to the key's length, is above it.
    const auto first =
        std::lower_bound(words_.begin(), words_.end(), key,
                         [&](std::uint32_t word, std::string_view k) { return TextOf(word) < k; });
    const auto last =
        std::upper_bound(first, words_.end(), key, [&](std::string_view k, std::uint32_t word) {
            return k < TextOf(word).substr(0, k.size());
        });

    // The smallest ordinals of the range, as many as `out` has room for.
    const std::size_t room = kCompletionLimit - out.size();
    std::array<std::uint32_t, kCompletionLimit> best{};
    std::size_t kept = 0;
    for (auto it = first; it != last; ++it) {
        const std::uint32_t ordinal = *it >> kOffsetBits;
        if (kept == room && ordinal >= best[kept - 1]) {
            continue;
        }
        const auto place = std::lower_bound(best.begin(), best.begin() + kept, ordinal);
        if (place != best.begin() + kept && *place == ordinal) {
            continue;  // two words of one name
        }
        if (NameAt(ordinal).substr(0, key.size()) == key) {
            continue;  // among the names that begin with the key
        }
        if (kept < room) {
            ++kept;
        }
        std::copy_backward(place, best.begin() + kept - 1, best.begin() + kept);
        *place = ordinal;
    }
    for (std::size_t i = 0; i < kept; ++i) {
        const std::string_view name = NameAt(best[i]);
        bool listed = false;
        for (std::size_t j = 0; j < out.size(); ++j) {
            listed = listed || out.Padded(j) == name;
        }
        if (!listed) {
            out.Add(name);
        }
    }
}

}  // namespace stalvo
