/*
 * Builds a made-up but repeatable data set of people, horses and some eight years of races from a
 * horse count, an end date and a seed. One generator is handed by reference through the whole
 * build, so its draws form a single sequence: jockeys, trainers, horse names, careers, then the
 * race days in order. Adding, dropping or moving a draw changes what is drawn after it. Horses
 * wait in a bucket for the day they are next ready; each race day empties its bucket, runs fields
 * from the waiting horses and puts those with starts left into a later one.
 */
#include "tools/datatool/synth.h"

#include <algorithm>
#include <array>
#include <string_view>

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
    // Both ends are included: Between(5, 12) asks Below(8) for 0 … 7 and returns 5 … 12. `high`
    // must be at least `low`; Between(0, -1) would make Below divide by zero.
    int Between(int low, int high) {
        return low + static_cast<int>(Below(static_cast<std::uint32_t>(high - low + 1)));
    }
    // Chance(4) is true for the draws 0 … 39 out of 1000. It takes one draw whatever the answer.
    bool Chance(unsigned percent) { return Below(1000) < percent * 10; }
    // The index is a draw modulo N, so an item listed twice comes up twice as often, and adding or
    // moving an item in a table changes the data set a seed gives.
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

// A candidate name, built in place: the longest candidate (a possessive and two words) has 29
// characters. Longer ones are dropped by the caller.
class NameText {
  public:
    // Copies only what still fits into the 48 bytes and drops the rest without a sign, so a caller
    // that cares about the full text must keep its pieces short.
    void Append(std::string_view piece) {
        const std::size_t n = std::min(piece.size(), bytes_.size() - size_);
        piece.copy(bytes_.data() + size_, n);
        size_ += n;
    }
    // Points into this object: it holds only while the NameText lives and is not appended to or
    // cut.
    std::string_view view() const { return {bytes_.data(), size_}; }
    std::size_t size() const { return size_; }
    void Cut(std::size_t size) { size_ = std::min(size, size_); }

  private:
    std::array<char, 48> bytes_{};
    std::size_t size_ = 0;
};

// The pieces of a name are drawn last to first: the order in which the data sets of a given
// seed were always made, and so the order their bytes depend on.
NameText HorseNameCandidate(Random& random) {
    NameText name;
    // Joins the first `count` pieces behind `lead`. With an empty lead no separator is put in
    // front, so a plain two-word name does not start with a blank.
    const auto spaced = [&](std::string_view lead, const std::array<std::string_view, 3>& drawn,
                            int count, std::string_view between) {
        name.Append(lead);
        for (int i = 0; i < count; ++i) {
            if (i > 0 || !lead.empty()) {
                name.Append(between);
            }
            name.Append(drawn[static_cast<std::size_t>(i)]);
        }
    };
    // Draws the words from the last to the first and the leading piece after them, then joins them
    // in reading order: with a count of 2 the draws DAWN, SILVER, MR. give "MR. SILVER DAWN".
    const auto lead = [&](int count, const auto& choices) {
        std::array<std::string_view, 3> drawn{};
        for (int i = count - 1; i >= 0; --i) {
            drawn[static_cast<std::size_t>(i)] = random.Pick(kWords);
        }
        const std::string_view first = random.Pick(choices);
        spaced(first, drawn, count, " ");
    };
    // The number of case labels sets the shares out of 20: three words have 4, a possessive with
    // one word has 2, and the default, two plain words, takes the nine values 11 … 19, or 45
    // percent.
    switch (random.Below(20)) {
        case 0:
        case 1:
            lead(1, kPossessive);
            break;
        case 2: {
            // Drawn into a variable first, because the second word must use the earlier draw
            // although it is appended later.
            const std::string_view second = random.Pick(kWords);
            name.Append(random.Pick(kWords));
            name.Append("-");
            name.Append(second);
            break;
        }
        case 3:
            lead(1, kTitles);
            break;
        case 4:
            name.Append("O'");
            name.Append(random.Pick(kWords));
            break;
        case 5:
        case 6:
        case 7:
        case 8: {
            std::array<std::string_view, 3> drawn{};
            for (int i = 2; i >= 0; --i) {
                drawn[static_cast<std::size_t>(i)] = random.Pick(kWords);
            }
            spaced({}, drawn, 3, " ");
            break;
        }
        case 9:
            lead(2, kTitles);
            break;
        case 10:
            lead(2, kPossessive);
            break;
        default: {
            std::array<std::string_view, 3> drawn{};
            for (int i = 1; i >= 0; --i) {
                drawn[static_cast<std::size_t>(i)] = random.Pick(kWords);
            }
            spaced({}, drawn, 2, " ");
            break;
        }
    }
    return name;
}

// The names taken so far: open addressing over positions in `horses`, with each name's hash
// kept beside it so that a probe compares names only when the hashes agree.
class TakenNames {
  public:
    // The table size is a power of two, so that a mask can stand in for a modulo, and at least 2 *
    // count + 2: a count of 100 needs 202 and gets 256 slots. With at most `count` names filed,
    // half the slots or more stay empty, and the probe loop, which has no other end for a new
    // name, meets one.
    TakenNames(const std::vector<Horse>& horses, std::size_t count) : horses_(horses) {
        std::size_t size = 16;
        while (size < 2 * count + 2) {
            size *= 2;
        }
        slots_.assign(size, Slot{});
    }

    // True when `name` was taken before; otherwise it is filed as the name of the horse that
    // `horses` will hold next (at its current size), which the caller adds at once, and the
    // answer is false.
    bool TakenOrFile(std::string_view name) {
        const std::uint64_t hash = Hash(name);
        const std::size_t mask = slots_.size() - 1;
        // The low bits of the hash choose the first slot and the high 32 bits are the ones kept in
        // it, so names that start at the same slot can still be told apart without comparing text.
        for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.position == 0) {
                slot.hash = static_cast<std::uint32_t>(hash >> 32);
                slot.position = static_cast<std::uint32_t>(horses_.size() + 1);
                return false;
            }
            // Reads the name through the vector, which is why a filed horse must be in `horses`
            // before the next call: until then its position lies past the end.
            if (slot.hash == static_cast<std::uint32_t>(hash >> 32) &&
                horses_[slot.position - 1].name == name) {
                return true;
            }
        }
    }

  private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t position = 0;  // 1 + the horse's index; 0: empty
    };

    // FNV-1a over the bytes, then a mixing step that folds high bits into the low ones that pick
    // the slot. The cast keeps the result the same whether char is signed or not.
    static std::uint64_t Hash(std::string_view name) {
        std::uint64_t h = 0xCBF29CE484222325ull;
        for (const char c : name) {
            h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
        }
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 32);
    }

    // A reference to the vector that MakeHorses is still filling; it must outlive this table.
    const std::vector<Horse>& horses_;
    std::vector<Slot> slots_;
};

// Fills in the names only. Foaling year, trainer, mark and run keep their defaults until
// RaceMaker::StartCareers sets them.
std::vector<Horse> MakeHorses(Random& random, std::uint32_t count) {
    std::vector<Horse> horses;
    horses.reserve(count);
    TakenNames taken(horses, count);
    // Counts the drawn names that were found taken, over all horses and not per name.
    std::uint64_t serial = 0;
    while (horses.size() < count) {
        NameText name = HorseNameCandidate(random);
        if (name.size() > kHorseNameLength) {
            continue;
        }
        // A false answer has already filed the name, so control must go straight on to the
        // push_back below. Of the taken names, seven in eight are simply drawn again and the
        // eighth gets a suffix.
        if (taken.TakenOrFile(name.view())) {
            // A name taken many times over gets a suffix of letters, so the loop always ends.
            if (++serial % 8 != 0) {
                continue;
            }
            // The suffix is the serial in base 26, lowest digit first: 8 gives "I", and 32 gives
            // "GB" (32 = 6 + 1 * 26). Different serials give different suffixes, and a 64-bit
            // number needs at most 14 letters, so 16 places are enough.
            std::array<char, 16> suffix{};
            std::size_t letters = 0;
            for (std::uint64_t n = serial; n > 0; n /= 26) {
                suffix[letters++] = static_cast<char>('A' + n % 26);
            }
            // Leaves room for the blank and the letters, so the name with its suffix is at most
            // kHorseNameLength long.
            name.Cut(kHorseNameLength - letters - 1);
            name.Append(" ");
            name.Append(std::string_view(suffix.data(), letters));
            // Even the suffixed name may be taken; then the whole candidate is dropped and a new
            // one drawn.
            if (taken.TakenOrFile(name.view())) {
                continue;
            }
        }
        Horse horse;
        horse.name = std::string(name.view());
        horses.push_back(std::move(horse));
    }
    return horses;
}

// Gives out the codes 1 … count in rising order and leaves about 4 percent of them out. Careers
// and entries draw from the full range of codes, so some of them refer to a code that has no
// Person. Two codes may share a name, as nothing checks for it.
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

// One roll is held against rising limits, so the share of a class is the gap between two limits:
// 10, 10, 35, 23, 6, 4 and 12 percent. Moving one limit changes the shares on both sides of it.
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
        // The level goes into the bits from 5 up: level 4 gives 0x08 | 0x80 = 0x88 and a quality
        // of 66.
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

// 1320 is listed twice here and 1760 twice below, which doubles their chance.
constexpr std::array<std::uint16_t, 6> kSprints = {1100, 1210, 1320, 1320, 1430, 1540};
constexpr std::array<std::uint16_t, 7> kRoutes = {1760, 1760, 1830, 1870, 1980, 2200, 2640};

// What changes about a horse as the days go by, kept by its index in Source::horses. `startsLeft`
// counts down to 0, and a horse at 0 is in no bucket.
struct HorseState {
    std::uint16_t trainer = 0;
    std::uint16_t jockey = 0;
    std::int8_t ability = 0;
    std::uint16_t startsLeft = 0;
};

// Eight years of racing (fewer when the calendar starts later) up to the end date.
struct Calendar {
    int span = 0;           // days after the first
    int first = 0;          // day number of the first day
    int secondRunFrom = 0;  // the newest tenth goes into run 2
};

// The span stops at end - 1, so the first day is never below 1. For an end of 10000 the span is
// 2920, the first day 7080 and run 2 starts at 10000 - 292 = 9708. Both the first day and the end
// date are race days, so there are span + 1 of them.
Calendar CalendarUpTo(DayNumber end) {
    Calendar calendar;
    calendar.span = std::min<int>(8 * 365, end - 1);
    calendar.first = end - calendar.span;
    calendar.secondRunFrom = end - calendar.span / 10;
    return calendar;
}

struct Runner {
    std::uint32_t horse;
    int performance;
};

// The race cards day by day, at 40 tracks, from the horses that are ready to run.
class RaceMaker {
  public:
    // The horses must all be in `source` by now, since the states and the smallest field are sized
    // from them. The generator and the source are held by reference and must outlive this object.
    RaceMaker(Random& random, Source& source, const Calendar& calendar, std::uint32_t jockeys,
              std::uint32_t trainers)
        : random_(random),
          source_(source),
          calendar_(calendar),
          jockeyCount_(jockeys),
          trainerCount_(trainers),
          states_(source.horses.size()),
          readyOn_(static_cast<std::size_t>(calendar.span) + 1),
          minField_(std::min<std::size_t>(5, source.horses.size())) {}

    // Each horse's trainer, jockey, ability, career length and first day.
    void StartCareers() {
        // Average career from the record budget of CHART.IDX (each race costs its entries + 2).
        const double budget = 3.2e6;
        // 100,000 horses would allow 32 starts each and are held to 9; the largest set, 524,287,
        // gets about 6.1.
        const double meanStarts =
            std::clamp(budget / static_cast<double>(source_.horses.size()), 1.5, 9.0);
        for (std::uint32_t h = 0; h < source_.horses.size(); ++h) {
            StartCareer(h, meanStarts);
        }
    }

    // Must be called once for each offset, from 0 to the span in rising order and after
    // StartCareers: horses that found no race stay in `ready_` for the next day, and rested ones
    // are filed under later offsets.
    void RunDay(int offset) {
        const auto day = static_cast<DayNumber>(calendar_.first + offset);
        auto& today = readyOn_[static_cast<std::size_t>(offset)];
        ready_.insert(ready_.end(), today.begin(), today.end());
        // The bucket is not needed again, because a rest lasts at least 14 days, so its memory can
        // go while the later days fill up.
        today.clear();
        today.shrink_to_fit();

        // Tracks race on five days of the week, each on its own days.
        std::vector<std::uint8_t> tracks;
        // Day and track together choose two closed days in seven. On a day with day % 7 == 2,
        // track 1 gives (3 + 2) % 7 = 5 and is closed; two days later it gives 0 and is open. At
        // least 28 of the 40 tracks are open on any day, so the list is never empty for the modulo
        // below.
        for (std::uint8_t t = 1; t <= 40; ++t) {
            if ((t * 3 + day) % 7 < 5) {
                tracks.push_back(t);
            }
        }
        // Today's races are cards of up to 10 at as many tracks as they need, the tracks taken
        // in turn from day to day; a short card starts at a later race number.
        const std::size_t wanted =
            ready_.size() < minField_
                ? 0
                : std::clamp<std::size_t>(ready_.size() / 8, 1, tracks.size() * 10);
        // Both divisions round up. 200 ready horses give 25 races on 3 cards of at most 9. There
        // are never more cards than open tracks, so each card of a day has a track of its own.
        const std::size_t cards = std::max<std::size_t>(1, (wanted + 9) / 10);
        const std::size_t perCard = (wanted + cards - 1) / std::max<std::size_t>(1, cards);
        const std::size_t rotate = static_cast<std::size_t>(offset) * 7;
        // All 64 values are drawn, however few cards there are. A start is at most 11 - perCard,
        // so the last race of a card is number 10 at most: with 9 races a card starts at 1 or 2.
        std::array<std::uint8_t, 64> cardStart{};
        for (auto& start : cardStart) {
            start = static_cast<std::uint8_t>(1 + random_.Below(static_cast<std::uint32_t>(
                                                      std::max<std::size_t>(1, 11 - perCard))));
        }
        for (std::size_t n = 0; n < wanted && ready_.size() >= minField_; ++n) {
            // When fewer horses are ready than the draw asks for, all of them run. The bound also
            // keeps DrawField from drawing out of an empty list.
            const std::size_t size = std::min<std::size_t>(ready_.size(), random_.Between(5, 12));
            // The race is counted before it is made, at its entries plus 2 records. At the limit
            // the day ends early and its horses stay ready.
            if (records_ + size + 2 > kMaxRaceRecord || races_ + 1 > kMaxIndexedRecords) {
                break;
            }
            // Races are dealt to the cards in turn, and n / cards is the round. With 3 cards, race
            // n = 7 goes to card 1 as its third race, so day, track and number together stay
            // unique.
            const std::size_t card = n % cards;
            Race race = RaceCard(day, tracks[(card + rotate) % tracks.size()],
                                 static_cast<std::uint8_t>(cardStart[card] + n / cards));
            DrawField(size);
            RunField(race, offset);
            records_ += race.entries.size() + 2;
            ++races_;
            source_.races.push_back(std::move(race));
        }
    }

  private:
    void StartCareer(std::uint32_t h, double meanStarts) {
        HorseState& state = states_[h];
        state.trainer = static_cast<std::uint16_t>(1 + random_.Below(trainerCount_));
        state.jockey = static_cast<std::uint16_t>(1 + random_.Below(jockeyCount_));
        state.ability = static_cast<std::int8_t>(random_.Between(-25, 25));
        // Geometric career length with the mean above.
        std::uint16_t starts = 1;
        // Each further start has a chance of 1 - 1/mean: for a mean of 9 the draws 0 … 888 go on.
        // The cap of 45 pulls the true average slightly below the mean.
        while (starts < 45 && random_.Below(1000) < 1000.0 * (1.0 - 1.0 / meanStarts)) {
            ++starts;
        }
        // A few horses never start; the first always does, so that every set has a race.
        state.startsLeft = h > 0 && random_.Chance(3) ? 0 : starts;
        const int debut = random_.Between(0, calendar_.span - 1);
        const int debutYear = DayNumberToDate(static_cast<DayNumber>(calendar_.first + debut)).year;
        Horse& horse = source_.horses[h];
        // A horse is two to four years old by calendar year at its debut, so one that starts in
        // 2015 is foaled in 2011 … 2013. The clamp keeps the year inside what the file format can
        // hold.
        horse.foaled = std::clamp(debutYear - random_.Between(2, 4), kFirstFoaled, kLastFoaled);
        horse.mark = random_.Chance(5);
        // The run follows the debut day, and RaceCard uses the same limit for races; a horse of
        // run 1 may therefore appear in races of run 2.
        horse.run = calendar_.first + debut >= calendar_.secondRunFrom ? 2 : 1;
        horse.trainer = state.trainer;
        if (state.startsLeft > 0) {
            readyOn_[static_cast<std::size_t>(debut)].push_back(h);
        }
    }

    // The race itself: distance, surface, going, class and values.
    Race RaceCard(DayNumber day, std::uint8_t track, std::uint8_t number) {
        Race race;
        race.day = day;
        race.track = track;
        race.race = number;
        const bool route = random_.Chance(40);
        race.distance = route ? random_.Pick(kRoutes) : random_.Pick(kSprints);
        const std::uint32_t surface = random_.Below(100);
        race.surface = surface < 68 ? 0 : surface < 86 ? 1 : surface < 92 ? 2 : 3;
        const std::uint32_t going = random_.Below(100);
        race.condition = static_cast<std::uint8_t>(going < 60   ? 0
                                                   : going < 78 ? 1
                                                                : random_.Between(2, 7));
        race.star = random_.Chance(3);
        const ClassChoice kind = PickClass(random_);
        race.classByte = kind.classByte;
        race.classAmount = kind.amount;
        // The three values are drawn one by one around the quality of the class, and each is
        // missing in 2 percent of cases. Qualities lie between 25 and 89, so the values stay
        // within 17 … 97 and fit the signed byte.
        for (auto& value : race.values) {
            value = random_.Chance(2) ? std::nullopt
                                      : std::optional<std::int8_t>(static_cast<std::int8_t>(
                                            kind.quality + random_.Between(-8, 8)));
        }
        race.run = day >= calendar_.secondRunFrom ? 2 : 1;
        return race;
    }

    // `size` ready horses drawn at random, in finishing order.
    void DrawField(std::size_t size) {
        field_.clear();
        for (std::size_t i = 0; i < size; ++i) {
            const std::size_t pick = random_.Below(static_cast<std::uint32_t>(ready_.size()));
            const std::uint32_t h = ready_[pick];
            // The last horse fills the gap, which removes the drawn one without shifting the rest.
            // It also means that no horse is drawn twice for a race.
            ready_[pick] = ready_.back();
            ready_.pop_back();
            field_.push_back(Runner{h, states_[h].ability * 2 + random_.Between(-20, 20)});
        }
        // The sort must be stable: horses of equal performance keep the order they were drawn in,
        // so a tie is settled the same way with every standard library.
        std::stable_sort(field_.begin(), field_.end(), [](const Runner& a, const Runner& b) {
            return a.performance > b.performance;
        });
    }

    // The field's entries; each horse rests, then is ready again while its career lasts.
    void RunField(Race& race, int offset) {
        for (std::size_t k = 0; k < field_.size(); ++k) {
            const std::uint32_t h = field_[k].horse;
            race.entries.push_back(EntryOf(k));
            HorseState& state = states_[h];
            // Only horses with at least one start left are ever filed as ready, so the unsigned
            // count does not wrap below 0.
            if (--state.startsLeft > 0) {
                const int rest =
                    random_.Chance(7) ? random_.Between(60, 400) : random_.Between(14, 48);
                // A rest that ends after the last day ends the career, even with starts left: with
                // a span of 2920, a horse that runs at offset 2900 comes back after 14 days but
                // not after 30.
                if (offset + rest <= calendar_.span) {
                    readyOn_[static_cast<std::size_t>(offset + rest)].push_back(h);
                }
            }
        }
    }

    // The entry of the k-th horse home: a trainer change now and then, its usual jockey mostly.
    Entry EntryOf(std::size_t k) {
        const std::uint32_t h = field_[k].horse;
        HorseState& state = states_[h];
        if (random_.Chance(4)) {
            state.trainer = static_cast<std::uint16_t>(1 + random_.Below(trainerCount_));
            // The entry keeps the trainer of this race while the horse takes the newest one. As
            // days run in order, Horse::trainer ends up as the trainer of its last start.
            source_.horses[h].trainer = state.trainer;
        }
        Entry entry;
        entry.horse = h;
        entry.trainer = state.trainer;
        // The second chance applies only to the 35 percent without the usual jockey, so about 0.7
        // percent of entries get code 0, which belongs to no jockey. The free draw may hit the
        // usual jockey again.
        entry.jockey = random_.Chance(65) ? state.jockey
                       : random_.Chance(2)
                           ? std::uint16_t{0}
                           : static_cast<std::uint16_t>(1 + random_.Below(jockeyCount_));
        // The winner's margin is its lead over the second horse; the others are measured from the
        // winner. Performances of 40, 33 and 20 give margins of 8, 8 and 21. A field of one
        // compares the horse with itself and gives 1.
        const std::size_t behind = k == 0 ? std::min<std::size_t>(1, field_.size() - 1) : k;
        const int lengths = field_[0].performance - field_[behind].performance;
        if (!random_.Chance(3)) {
            entry.margin = static_cast<std::uint8_t>(std::clamp(lengths + 1, 0, 240));
        }
        if (!random_.Chance(2)) {
            entry.figure =
                static_cast<std::int8_t>(std::clamp(field_[k].performance / 2 - 10, -120, 120));
        }
        return entry;
    }

    Random& random_;
    Source& source_;
    const Calendar calendar_;
    const std::uint32_t jockeyCount_;
    const std::uint32_t trainerCount_;
    std::vector<HorseState> states_;
    std::vector<std::vector<std::uint32_t>> readyOn_;  // horses that are ready on each day
    // Horses waiting for a race, in no useful order, since DrawField fills gaps from the end. It
    // carries over from day to day.
    std::vector<std::uint32_t> ready_;
    const std::size_t minField_;  // fields of 5 to 12; a smaller set runs them all together
    // Records used so far: 1 before the first race, then each race adds its entries plus 2, so
    // races of 8 and 10 horses bring it to 23.
    std::uint64_t records_ = 1;
    std::uint64_t races_ = 0;
    // The field of the current race, best performance first. DrawField fills it, and RunField and
    // EntryOf read it, so it must be drawn anew before each race.
    std::vector<Runner> field_;
};

}  // namespace

// The later steps rely on these limits: a count of 0 would divide by zero in StartCareers, and an
// end date too near day 0 would leave no days to draw a debut from.
void CheckSynthOptions(const SynthOptions& options) {
    if (options.horses < 1 || options.horses > kMaxIndexedRecords) {
        throw SourceError("--horses must be from 1 to 524,287");
    }
    const int endYear = DayNumberToDate(options.end).year;
    if (endYear < 1984 || options.end >= 0xFFFF) {
        throw SourceError("--end: the end date must be from 1984-01-01 to 2153-05-02");
    }
}

Source Synthesize(const SynthOptions& options) {
    cli::Progress silent;
    return Synthesize(options, silent);
}

Source Synthesize(const SynthOptions& options, cli::Progress& progress) {
    CheckSynthOptions(options);
    progress.Phase("generating horses", 0);
    Random random(options.seed);
    Source source;
    // Both counts grow with the horses: 10,000 of them give 106 jockey codes and 280 trainer
    // codes. They are the highest codes and not the number of names, and RaceMaker needs them in
    // that sense.
    const std::uint32_t jockeyCount =
        std::min<std::uint32_t>(kMaxJockeyCode, options.horses / 150 + 40);
    const std::uint32_t trainerCount =
        std::min<std::uint32_t>(kMaxTrainerCode, options.horses / 40 + 30);
    source.jockeys = MakePeople(random, jockeyCount);
    source.trainers = MakePeople(random, trainerCount);
    source.horses = MakeHorses(random, options.horses);

    const Calendar calendar = CalendarUpTo(options.end);
    // Built only now because it sizes its tables from the finished list of horses.
    RaceMaker maker(random, source, calendar, jockeyCount, trainerCount);
    maker.StartCareers();
    progress.Phase("generating race days", static_cast<std::uint64_t>(calendar.span) + 1);
    // The end date itself is a race day, hence <=. The races land in `source` by rising day;
    // within a day they go round the cards and are not sorted by track.
    for (int offset = 0; offset <= calendar.span; ++offset) {
        maker.RunDay(offset);
        progress.Advance(static_cast<std::uint64_t>(offset) + 1);
    }
    return source;
}

}  // namespace stalvo::datatool
