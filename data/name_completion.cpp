#include "data/name_completion.h"

#include <algorithm>

#include "data/horse_words.h"
#include "data/names.h"

namespace stalvo {

namespace {

using NameText = std::array<char, kHorseNameLength>;

NameText DecodedName(Bytes record) {
    NameText name{};
    for (std::size_t j = 0; j < kHorseNameLength; ++j) {
        name[j] = DecodePackedCode(PackedCodeAt(record, j));
    }
    return name;
}

// The first position of `run` whose name does not sort below `key`. The halving search ends on
// a record next to that place: the place itself, or the one before it.
std::int64_t FirstNotBelow(Horses& horses, SearchRun run, std::string_view key,
                           HorseRecord& buffer) {
    bool lastBelow = false;
    const auto probe = [&](std::int64_t m) {
        horses.ReadHorseRecord(m, buffer);
        // A name that begins with the key counts as above it, so the search runs to the first.
        lastBelow = CompareHorseName(buffer, key) == ProbeOrder::kBelow;
        return lastBelow ? ProbeOrder::kBelow : ProbeOrder::kAbove;
    };
    const RunOutcome outcome = SearchRunOf(kHorseSearchStart, run, probe);
    std::int64_t place = outcome.position;
    if (place < run.lo) {
        return run.lo;
    }
    if (place > run.hi) {
        return run.hi + 1;
    }
    // The last probe was the stopping position itself.
    return lastBelow ? place + 1 : place;
}

// The names of one run that begin with `key`, in order, at most kCompletionLimit.
void CollectRun(Horses& horses, SearchRun run, std::string_view key, NameCompletions& found) {
    HorseRecord buffer{};
    for (std::int64_t m = FirstNotBelow(horses, run, key, buffer); m <= run.hi && !found.full();
         ++m) {
        horses.ReadHorseRecord(m, buffer);
        if (CompareHorseName(buffer, key) != ProbeOrder::kMatch) {
            return;
        }
        const NameText name = DecodedName(buffer);
        const std::string_view padded(name.data(), name.size());
        // A run out of order (a damaged HORSE.IDX) must not put the list out of order or name
        // a horse twice: the walk ends at a name that sorts before the one before it, and
        // passes over one listed twice, so that the names after it are still offered.
        if (!found.empty()) {
            const std::string_view last = found.Padded(found.size() - 1);
            if (padded == last) {
                continue;
            }
            if (padded < last) {
                return;
            }
        }
        found.Add(padded);
    }
}

// The two runs' lists in one order; a name in both is taken once.
void Merge(const NameCompletions& first, const NameCompletions& second, NameCompletions& out) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (!out.full() && (i < first.size() || j < second.size())) {
        if (j == second.size() || (i < first.size() && first.Padded(i) < second.Padded(j))) {
            out.Add(first.Padded(i++));
        } else if (i == first.size() || second.Padded(j) < first.Padded(i)) {
            out.Add(second.Padded(j++));
        } else {
            out.Add(first.Padded(i++));
            ++j;
        }
    }
}

}  // namespace

std::string_view NameCompletions::operator[](std::size_t i) const {
    return {names_.at(i).data(), lengths_.at(i)};
}

std::string_view NameCompletions::Padded(std::size_t i) const {
    return {names_.at(i).data(), kHorseNameLength};
}

void NameCompletions::Add(std::string_view padded) {
    if (full()) {
        return;
    }
    NameText& name = names_[count_];
    name.fill(' ');
    std::copy_n(padded.begin(), std::min(padded.size(), name.size()), name.begin());
    std::size_t length = name.size();
    while (length > 0 && name[length - 1] == ' ') {
        --length;
    }
    lengths_[count_] = static_cast<std::uint8_t>(length);
    ++count_;
}

void CompleteHorseNames(Horses& horses, std::string_view typed, NameCompletions& out) {
    out.Clear();
    const std::string_view key = typed.substr(0, std::min(typed.size(), kHorseNameLength));
    if (key.empty() || !horses.isOpen()) {
        return;
    }
    // The counts of the horse file as it is now, when it was written or replaced since.
    horses.Recheck();
    NameCompletions first;
    NameCompletions second;
    CollectRun(horses, FirstRun(horses.n1(), EmptyRun::kLoAboveHi), key, first);
    CollectRun(horses, SecondRun(horses.n1(), horses.n2(), EmptyRun::kLoAboveHi), key, second);
    Merge(first, second, out);
}

void CompleteHorseNames(Horses& horses, std::string_view typed, NameCompletions& out,
                        const HorseWords* words) {
    CompleteHorseNames(horses, typed, out);
    if (words != nullptr && horses.isOpen()) {
        words->AddLaterWordMatches(typed, out);
    }
}

}  // namespace stalvo
