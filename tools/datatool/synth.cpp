#include "tools/datatool/synth.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

#include "data/horses.h"

namespace stalvo::datatool {

namespace {

// splitmix64: small, fast and the same everywhere (the standard distributions are not).
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 … n−1.
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>((Next() >> 16) % n); }
    int Between(int low, int high) {
        return low + static_cast<int>(Below(static_cast<std::uint32_t>(high - low + 1)));
    }
    bool Chance(unsigned percent) { return Below(1000) < percent * 10; }
    template <typename T, std::size_t N>
    const T& Pick(const std::array<T, N>& items) {
        return items[Below(static_cast<std::uint32_t>(N))];
    }

  private:
    std::uint64_t state_;
};

constexpr std::array<std::string_view, 96> kWords = {
    "SILVER",   "DAWN",   "GOLDEN",   "ARROW",  "MIDNIGHT", "EXPRESS", "LUCKY",  "STAR",
    "RUNNING",  "BROOK",  "NORTHERN", "DANCER", "ROYAL",    "FLUSH",   "WILD",   "CAT",
    "SUMMER",   "SQUALL", "IRISH",    "TIDE",   "BOLD",     "RULER",   "QUIET",  "AMERICAN",
    "EASY",     "GOER",   "GALLANT",  "MAN",    "SEA",      "HERO",    "SPRING", "FEVER",
    "BLUE",     "MOON",   "SMART",    "STRIKE", "DESERT",   "WIND",    "RIVER",  "QUEEN",
    "THUNDER",  "GULCH",  "FANCY",    "FREE",   "PRIDE",    "CROWN",   "DIXIE",  "LAND",
    "FOREST",   "FIRE",   "CAPTAIN",  "JACK",   "SOCIAL",   "EVENT",   "TIME",   "WARP",
    "HONOR",    "CODE",   "COUNTRY",  "ROAD",   "ISLAND",   "BREEZE",  "CHIEF",  "BANNER",
    "LADY",     "LUCK",   "MAGIC",    "CITY",   "ROCKET",   "SHIP",    "SPEED",  "TRAP",
    "STORM",    "BIRD",   "PRINCE",   "VALLEY", "CANDY",    "RIDE",    "OCEAN",  "LIGHT",
    "PAPER",    "TIGER",  "FAST",     "LANE",   "WINTER",   "GARDEN",  "HIGH",   "NOON",
    "MOUNTAIN", "MIST",   "HAPPY",    "TRAIL",  "LONG",     "SHOT",    "TRUE",   "GRIT"};

constexpr std::array<std::string_view, 12> kPossessive = {
    "MAGGIE'S", "DADDY'S", "CAPTAIN'S", "MOLLY'S", "JOE'S",  "GRANNY'S",
    "SAILOR'S", "KING'S",  "HUNTER'S",  "ROSIE'S", "PAPA'S", "SKIPPER'S"};
constexpr std::array<std::string_view, 6> kTitles = {"MR.", "MRS.", "DR.", "ST.", "MS.", "SGT."};
constexpr std::array<std::string_view, 40> kSurnames = {
    "SMITH",       "JOHNSON",    "O'BRIEN", "GARCIA",     "MARTINEZ",   "LOPEZ",      "DE LA CRUZ",
    "VELAZQUEZ",   "BAILEY",     "STEVENS", "PRADO",      "CASTELLANO", "O'NEILL",    "MCCARTHY",
    "SMITH-JONES", "ST. PIERRE", "DAY",     "PINCAY",     "CORDERO",    "DESORMEAUX", "BAZE",
    "ESPINOZA",    "ORTIZ",      "ROSARIO", "GAFFALIONE", "SAEZ",       "TALAMO",     "HERNANDEZ",
    "VAN DYKE",    "LEPAROUX",   "GOMEZ",   "SANTOS",     "ALVARADO",   "DOMINGUEZ",  "BEJARANO",
    "NAKATANI",    "SELLERS",    "BRAVO",   "MCKEE",      "D'AMATO"};
constexpr std::array<std::string_view, 26> kInitials = {
    "A.", "B.", "C.", "D.", "E.", "F.", "G.", "H.", "I.",   "J.",    "K.",   "L.",  "M.",
    "N.", "O.", "P.", "R.", "S.", "T.", "V.", "W.", "JOHN", "MARIA", "LUIS", "ANN", "RAY"};

std::string HorseNameCandidate(Random& random) {
    const auto word = [&random] { return std::string(random.Pick(kWords)); };
    switch (random.Below(20)) {
        case 0:
        case 1:
            return std::string(random.Pick(kPossessive)) + " " + word();
        case 2:
            return word() + "-" + word();
        case 3:
            return std::string(random.Pick(kTitles)) + " " + word();
        case 4:
            return "O'" + word();
        case 5:
        case 6:
        case 7:
        case 8:
            return word() + " " + word() + " " + word();
        case 9:
            return std::string(random.Pick(kTitles)) + " " + word() + " " + word();
        case 10:
            return std::string(random.Pick(kPossessive)) + " " + word() + " " + word();
        default:
            return word() + " " + word();
    }
}

std::vector<Horse> MakeHorses(Random& random, std::uint32_t count) {
    std::unordered_set<std::string> taken;
    taken.reserve(count);
    std::vector<Horse> horses;
    horses.reserve(count);
    std::uint64_t serial = 0;
    while (horses.size() < count) {
        std::string name = HorseNameCandidate(random);
        if (name.size() > kHorseNameLength) {
            continue;
        }
        if (!taken.insert(name).second) {
            // A name taken many times over gets a suffix of letters, so the loop always ends.
            if (++serial % 8 != 0) {
                continue;
            }
            std::string suffix;
            for (std::uint64_t n = serial; n > 0; n /= 26) {
                suffix += static_cast<char>('A' + n % 26);
            }
            name = name.substr(0, kHorseNameLength - suffix.size() - 1) + " " + suffix;
            if (!taken.insert(name).second) {
                continue;
            }
        }
        Horse horse;
        horse.name = std::move(name);
        horses.push_back(std::move(horse));
    }
    return horses;
}

std::vector<Person> MakePeople(Random& random, std::uint32_t count) {
    std::vector<Person> people;
    for (std::uint32_t code = 1; code <= count; ++code) {
        if (random.Chance(4)) {
            continue;  // a code without a name
        }
        people.push_back(Person{
            static_cast<std::uint16_t>(code),
            std::string(random.Pick(kSurnames)) + " " + std::string(random.Pick(kInitials))});
    }
    return people;
}

struct ClassChoice {
    std::uint8_t classByte;
    std::uint16_t amount;
    int quality;  // the race's value level
};

ClassChoice PickClass(Random& random) {
    const std::uint32_t roll = random.Below(100);
    if (roll < 10) {
        return {0x09, 0, 45};  // maiden special weight
    }
    if (roll < 20) {
        return {0x01, static_cast<std::uint16_t>(random.Between(10, 50)), 25};  // maiden claiming
    }
    if (roll < 55) {
        return {0x00, static_cast<std::uint16_t>(random.Between(4, 80)), 30};  // claiming
    }
    if (roll < 78) {
        const int level = random.Between(0, 4);
        return {static_cast<std::uint8_t>(0x08 | (level << 5)), 0, 50 + level * 4};  // allowance
    }
    if (roll < 84) {
        return {0x02, static_cast<std::uint16_t>(random.Between(20, 120)), 55};  // handicap
    }
    if (roll < 88) {
        return {0x10, 0, 60};  // handicap, no amount
    }
    const int level = random.Between(0, 3);
    return {static_cast<std::uint8_t>(0x18 | (level << 5)), 0, 65 + level * 8};  // stakes
}

constexpr std::array<std::uint16_t, 6> kSprints = {1100, 1210, 1320, 1320, 1430, 1540};
constexpr std::array<std::uint16_t, 7> kRoutes = {1760, 1760, 1830, 1870, 1980, 2200, 2640};

struct HorseState {
    std::uint16_t trainer = 0;
    std::uint16_t jockey = 0;
    std::int8_t ability = 0;
    std::uint16_t startsLeft = 0;
};

}  // namespace

Source Synthesize(const SynthOptions& options) {
    if (options.horses < 1 || options.horses > kMaxIndexedRecords) {
        throw SourceError("--horses must be from 1 to 524,287");
    }
    const int endYear = DayNumberToDate(options.end).year;
    if (endYear < 1984 || options.end >= 0xFFFF) {
        throw SourceError("the end date must be from 1984-01-01 to 2153-05-02");
    }
    Random random(options.seed);
    Source source;
    const std::uint32_t jockeyCount =
        std::min<std::uint32_t>(kMaxJockeyCode, options.horses / 150 + 40);
    const std::uint32_t trainerCount =
        std::min<std::uint32_t>(kMaxTrainerCode, options.horses / 40 + 30);
    source.jockeys = MakePeople(random, jockeyCount);
    source.trainers = MakePeople(random, trainerCount);
    source.horses = MakeHorses(random, options.horses);

    // Eight years of racing (fewer when the calendar starts later), on 40 tracks.
    const int span = std::min<int>(8 * 365, options.end - 1);
    const int first = options.end - span;
    const int secondRunFrom = options.end - span / 10;  // the newest tenth goes into run 2
    // Average career from the record budget of CHART.IDX (each race costs its entries + 2).
    const double budget = 3.2e6;
    const double meanStarts = std::clamp(budget / options.horses, 1.5, 9.0);

    std::vector<HorseState> states(options.horses);
    std::vector<std::vector<std::uint32_t>> readyOn(static_cast<std::size_t>(span) + 1);
    for (std::uint32_t h = 0; h < options.horses; ++h) {
        HorseState& state = states[h];
        state.trainer = static_cast<std::uint16_t>(1 + random.Below(trainerCount));
        state.jockey = static_cast<std::uint16_t>(1 + random.Below(jockeyCount));
        state.ability = static_cast<std::int8_t>(random.Between(-25, 25));
        // Geometric career length with the mean above; a few horses never start.
        std::uint16_t starts = 1;
        while (starts < 45 && random.Below(1000) < 1000.0 * (1.0 - 1.0 / meanStarts)) {
            ++starts;
        }
        // A few horses never start; the first always does, so that every set has a race.
        state.startsLeft = h > 0 && random.Chance(3) ? 0 : starts;
        const int debut = random.Between(0, span - 1);
        const int debutYear = DayNumberToDate(static_cast<DayNumber>(first + debut)).year;
        Horse& horse = source.horses[h];
        horse.foaled = std::clamp(debutYear - random.Between(2, 4), kFirstFoaled, kLastFoaled);
        horse.mark = random.Chance(5);
        horse.run = first + debut >= secondRunFrom ? 2 : 1;
        horse.trainer = state.trainer;
        if (state.startsLeft > 0) {
            readyOn[static_cast<std::size_t>(debut)].push_back(h);
        }
    }

    std::vector<std::uint32_t> ready;
    // Fields of 5 to 12; a set of fewer horses runs them all together.
    const std::size_t minField = std::min<std::size_t>(5, options.horses);
    std::uint64_t records = 1;
    std::uint64_t races = 0;
    struct Runner {
        std::uint32_t horse;
        int performance;
    };
    std::vector<Runner> field;
    for (int offset = 0; offset <= span; ++offset) {
        const auto day = static_cast<DayNumber>(first + offset);
        for (const std::uint32_t h : readyOn[static_cast<std::size_t>(offset)]) {
            ready.push_back(h);
        }
        readyOn[static_cast<std::size_t>(offset)].clear();
        readyOn[static_cast<std::size_t>(offset)].shrink_to_fit();

        // Tracks race on five days of the week, each on its own days.
        std::vector<std::uint8_t> tracks;
        for (std::uint8_t t = 1; t <= 40; ++t) {
            if ((t * 3 + day) % 7 < 5) {
                tracks.push_back(t);
            }
        }
        // Today's races are cards of up to 10 at as many tracks as they need, the tracks taken
        // in turn from day to day; a short card starts at a later race number.
        const std::size_t wanted =
            ready.size() < minField
                ? 0
                : std::clamp<std::size_t>(ready.size() / 8, 1, tracks.size() * 10);
        const std::size_t cards = std::max<std::size_t>(1, (wanted + 9) / 10);
        const std::size_t perCard = (wanted + cards - 1) / std::max<std::size_t>(1, cards);
        const std::size_t rotate = static_cast<std::size_t>(offset) * 7;
        std::array<std::uint8_t, 64> cardStart{};
        for (auto& start : cardStart) {
            start = static_cast<std::uint8_t>(1 + random.Below(static_cast<std::uint32_t>(
                                                      std::max<std::size_t>(1, 11 - perCard))));
        }
        for (std::size_t n = 0; n < wanted && ready.size() >= minField; ++n) {
            const std::size_t size = std::min<std::size_t>(ready.size(), random.Between(5, 12));
            if (records + size + 2 > kMaxRaceRecord || races + 1 > kMaxIndexedRecords) {
                break;
            }
            Race race;
            race.day = day;
            const std::size_t card = n % cards;
            race.track = tracks[(card + rotate) % tracks.size()];
            race.race = static_cast<std::uint8_t>(cardStart[card] + n / cards);
            const bool route = random.Chance(40);
            race.distance = route ? random.Pick(kRoutes) : random.Pick(kSprints);
            const std::uint32_t surface = random.Below(100);
            race.surface = surface < 68 ? 0 : surface < 86 ? 1 : surface < 92 ? 2 : 3;
            const std::uint32_t going = random.Below(100);
            race.condition = static_cast<std::uint8_t>(going < 60   ? 0
                                                       : going < 78 ? 1
                                                                    : random.Between(2, 7));
            race.star = random.Chance(3);
            const ClassChoice kind = PickClass(random);
            race.classByte = kind.classByte;
            race.classAmount = kind.amount;
            for (auto& value : race.values) {
                value = random.Chance(2) ? std::nullopt
                                         : std::optional<std::int8_t>(static_cast<std::int8_t>(
                                               kind.quality + random.Between(-8, 8)));
            }
            race.run = day >= secondRunFrom ? 2 : 1;

            field.clear();
            for (std::size_t i = 0; i < size; ++i) {
                const std::size_t pick = random.Below(static_cast<std::uint32_t>(ready.size()));
                const std::uint32_t h = ready[pick];
                ready[pick] = ready.back();
                ready.pop_back();
                field.push_back(Runner{h, states[h].ability * 2 + random.Between(-20, 20)});
            }
            std::stable_sort(field.begin(), field.end(), [](const Runner& a, const Runner& b) {
                return a.performance > b.performance;
            });
            for (std::size_t k = 0; k < field.size(); ++k) {
                const std::uint32_t h = field[k].horse;
                HorseState& state = states[h];
                if (random.Chance(4)) {
                    state.trainer = static_cast<std::uint16_t>(1 + random.Below(trainerCount));
                    source.horses[h].trainer = state.trainer;
                }
                Entry entry;
                entry.horse = h;
                entry.trainer = state.trainer;
                entry.jockey = random.Chance(65) ? state.jockey
                               : random.Chance(2)
                                   ? std::uint16_t{0}
                                   : static_cast<std::uint16_t>(1 + random.Below(jockeyCount));
                const std::size_t behind = k == 0 ? std::min<std::size_t>(1, field.size() - 1) : k;
                const int lengths = field[0].performance - field[behind].performance;
                if (!random.Chance(3)) {
                    entry.margin = static_cast<std::uint8_t>(std::clamp(lengths + 1, 0, 240));
                }
                if (!random.Chance(2)) {
                    entry.figure = static_cast<std::int8_t>(
                        std::clamp(field[k].performance / 2 - 10, -120, 120));
                }
                race.entries.push_back(entry);

                if (--state.startsLeft > 0) {
                    const int rest =
                        random.Chance(7) ? random.Between(60, 400) : random.Between(14, 48);
                    if (offset + rest <= span) {
                        readyOn[static_cast<std::size_t>(offset + rest)].push_back(h);
                    }
                }
            }
            records += race.entries.size() + 2;
            ++races;
            source.races.push_back(std::move(race));
        }
    }
    return source;
}

}  // namespace stalvo::datatool
