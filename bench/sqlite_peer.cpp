/*
 * Builds an SQLite copy of a data set and answers the latest-starts lookup from it. The build goes
 * through the horse records in number order, inserts a horse and then the starts found along its
 * race chain, adds the jockeys and trainers, commits, and then makes the indexes and writes the
 * schema version that the currency check compares. SqlitePeer holds one connection and one
 * prepared statement; a lookup binds, steps and resets that shared statement, so two lookups on
 * one object must not overlap.
 */
#include "bench/sqlite_peer.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "bench/peer_query.h"
#include "data/chart_record.h"
#include "data/data_set.h"
#include "data/names.h"

namespace stalvo::bench {

namespace {

// A chain longer than this is taken to loop back on itself.
constexpr int kChainLimit = 4096;
// Byte positions in a horse record: the key that starts the race chain is copied from 20, the
// trainer word is read at 24 and the year byte at 31.
constexpr std::size_t kLatestKeyOffset = 20;
constexpr std::size_t kHorseTrainerOffset = 24;
constexpr std::size_t kHorseYearOffset = 31;

// SQLite keeps the error text on the connection, so this must run before another call on `db`
// replaces it.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw std::runtime_error(what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

// `sql` may hold several statements separated by semicolons; the first that fails stops the rest.
void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message != nullptr ? message : "unknown error";
        // The text was allocated by SQLite, so it is copied first and then given back through
        // SQLite's own free.
        sqlite3_free(message);
        throw std::runtime_error(std::string("sqlite: ") + text + " in: " + sql);
    }
}

// Owns one prepared statement. It has to be destroyed before its connection is closed, since
// sqlite3_close refuses while a statement is still open.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            Fail(db, std::string("prepare ") + sql);
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
    void Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes: LoadPeople binds a temporary string that
        // is gone before Run steps the statement.
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void Run() {
        // An INSERT yields no rows, so success is SQLITE_DONE. A broken UNIQUE or PRIMARY KEY rule
        // in the strong schema comes out here as an exception and ends the build.
        if (sqlite3_step(stmt_) != SQLITE_DONE) {
            Fail(db_, "insert");
        }
        // A stepped statement must be reset before it can be bound again. Bindings outlive a
        // reset, so they are cleared too, and a value left unbound is NULL instead of the previous
        // row's.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Written into the database, so that a file made by an older bench, or of the other schema,
// is made again.
int SchemaVersion(PeerSchema schema) {
    // Both numbers differ from 0, the user_version of a database that never set one.
    return schema == PeerSchema::strong ? 2 : 1;
}

// The INSERT into starts names no columns, so this order must match its parameters ?1 to ?17 and
// the Bind calls in LoadStarts.
constexpr const char* kStartColumns =
    "horse INTEGER NOT NULL, day INTEGER NOT NULL, track INTEGER NOT NULL,"
    " race INTEGER NOT NULL, entry INTEGER, distance INTEGER, course INTEGER,"
    " field_size INTEGER, class_byte INTEGER, class_amount INTEGER, value1 INTEGER,"
    " value2 INTEGER, value3 INTEGER, margin INTEGER, figure INTEGER, jockey INTEGER,"
    " trainer INTEGER";

void CreateTables(sqlite3* db, PeerSchema schema) {
    // Without a rollback journal a failed build cannot be undone inside the file;
    // BuildPeerDatabase deletes the file instead.
    Exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    // UNIQUE makes SQLite build its own index on the name, which is why CreateIndexes adds none
    // for the strong schema.
    const std::string unique = schema == PeerSchema::strong ? " UNIQUE" : "";
    const std::string starts = schema == PeerSchema::strong
                                   ? std::string("CREATE TABLE starts(") + kStartColumns +
                                         ", PRIMARY KEY(horse, day, track, race)) WITHOUT ROWID;"
                                   : std::string("CREATE TABLE starts(") + kStartColumns + ");";
    Exec(db, ("CREATE TABLE horses(id INTEGER PRIMARY KEY, name TEXT NOT NULL" + unique +
              ", trainer INTEGER, foaled INTEGER);"
              "CREATE TABLE jockeys(id INTEGER PRIMARY KEY, name TEXT NOT NULL);"
              "CREATE TABLE trainers(id INTEGER PRIMARY KEY, name TEXT NOT NULL);" +
              starts)
                 .c_str());
}

// Must run after COMMIT: SQLite cannot switch to write-ahead logging inside a transaction. ANALYZE
// follows the indexes so that its statistics cover them.
void CreateIndexes(sqlite3* db, PeerSchema schema) {
    if (schema == PeerSchema::naive) {
        Exec(db,
             "CREATE INDEX horses_name ON horses(name);"
             "CREATE INDEX starts_horse_day ON starts(horse, day, track, race);");
    }
    Exec(db,
         ("ANALYZE; PRAGMA user_version=" + std::to_string(SchemaVersion(schema)) + ";").c_str());
    if (schema == PeerSchema::strong) {
        // The log is the file's lasting mode: every later open reads through it.
        Exec(db, "PRAGMA journal_mode=WAL;");
    }
}

// LatestStarts reads the result by position: STALVO_PEER_NUMBER_COLUMNS integers, then the
// jockey's name, then the trainer's.
constexpr const char* kLatestStarts = STALVO_PEER_LATEST_STARTS;
constexpr const char* kMapSize = STALVO_PEER_MMAP_SIZE;

// Every jockey or trainer code whose map record names someone.
template <typename NameOf>
std::int64_t LoadPeople(sqlite3* db, const char* sql, std::int64_t mapRecords, NameOf nameOf) {
    Statement insert(db, sql);
    std::int64_t count = 0;
    // Code 0 is passed over, so a map of 5 records gives codes 1 to 4 and a map of one record
    // gives none.
    for (std::int64_t code = 1; code < mapRecords; ++code) {
        const std::string text = nameOf(static_cast<std::uint16_t>(code));
        // A first byte of 127 marks a code to leave out. An empty text does not count as one and
        // is stored as an empty name.
        if (!text.empty() && static_cast<unsigned char>(text[0]) == 127) {
            continue;
        }
        insert.Bind(1, code);
        insert.Bind(2, PeerName(text));
        insert.Run();
        ++count;
    }
    return count;
}

// Follows one horse's race chain through the chart files and inserts every start.
std::int64_t LoadStarts(Charts& charts, Statement& insert, std::int64_t horse, Bytes horseRecord) {
    ChartKey key{};
    // The first key comes from the horse record and later ones from the entry just read, so the
    // walk goes from the latest start backwards.
    CopyBytes(horseRecord, kLatestKeyOffset, key, 0, kChartKeySize);
    std::int64_t count = 0;
    ChartRecord race{};
    ChartRecord closing{};
    ChartRecord entry{};
    for (int step = 0; step < kChainLimit; ++step) {
        if (KeyIsNone(key) || KeyDay(key) == 0) {
            break;
        }
        const std::int32_t r = charts.FindRace(key, race);
        // A key whose race is not found ends the chain quietly; the starts inserted so far stay.
        if (r < 0) {
            break;
        }
        const unsigned n = Byte(race, kEntryCountOffset);
        const unsigned k = KeyEntry(key);
        // A race record is followed by its n entries and then a closing record. With r = 100, n =
        // 8 and k = 3 the entry is record 103 and the closing one 109.
        charts.ReadChartRecord(r + static_cast<std::int64_t>(n) + 1, closing);
        charts.ReadChartRecord(r + static_cast<std::int64_t>(k), entry);
        insert.Bind(1, horse);
        insert.Bind(2, KeyDay(key));
        insert.Bind(3, KeyTrack(key));
        insert.Bind(4, KeyRace(key));
        insert.Bind(5, k);
        insert.Bind(6, Distance(race));
        insert.Bind(7, Byte(race, kCourseOffset));
        insert.Bind(8, n);
        insert.Bind(9, Byte(closing, kClassByteOffset));
        insert.Bind(10, LittleEndian16(closing, kClassAmountOffset));
        insert.Bind(11, Byte(race, kRaceValue1Offset));
        insert.Bind(12, Byte(race, kRaceValue1Offset + 1));
        insert.Bind(13, Byte(race, kRaceValue1Offset + 2));
        insert.Bind(14, Byte(entry, kMarginOffset));
        insert.Bind(15, Byte(entry, kRunnerValue4Offset));
        // The bits above the code are masked off so that the number matches an id in the people
        // tables: 0xC005 & 0x3FFF is 5.
        insert.Bind(16, LittleEndian16(entry, kJockeyWordOffset) & 0x3FFF);
        insert.Bind(17, LittleEndian16(entry, kTrainerWordOffset) & 0x7FFF);
        insert.Run();
        ++count;
        // This overwrites `key`, so it has to follow the binds that take day, track and race from
        // it.
        CopyBytes(entry, kPreviousKeyOffset, key, 0, kChartKeySize);
    }
    return count;
}

}  // namespace

const char* PeerSchemaName(PeerSchema schema) {
    return schema == PeerSchema::strong ? "strong" : "naive";
}

// A file that is missing, unreadable or of another version gives false, not an exception. Opening
// read-only keeps the check from creating the file.
bool PeerDatabaseCurrent(const std::string& path, PeerSchema schema) {
    sqlite3* db = nullptr;
    bool current = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            current = sqlite3_column_int(stmt, 0) == SchemaVersion(schema);
        }
        sqlite3_finalize(stmt);
    }
    // SQLite can hand back a connection even when opening fails, so it is closed on both paths;
    // closing null does nothing.
    sqlite3_close(db);
    return current;
}

// Blanks inside the name stay, and a name of nothing but blanks becomes empty.
std::string PeerName(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) {
        --end;
    }
    return text.substr(0, end);
}

PeerBuildCounts BuildPeerDatabase(DataSet& data, const std::string& path, PeerSchema schema) {
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + path + ": " + message);
    }
    PeerBuildCounts counts;
    try {
        CreateTables(db, schema);
        // One transaction spans all the inserts, which spares SQLite a commit for each row.
        Exec(db, "BEGIN");
        {
            Statement horses(db, "INSERT INTO horses VALUES(?1, ?2, ?3, ?4)");
            Statement starts(db,
                             "INSERT INTO starts VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10,"
                             " ?11, ?12, ?13, ?14, ?15, ?16, ?17)");
            const std::int64_t last =
                static_cast<std::int64_t>(data.horses.n1()) + data.horses.n2();
            HorseRecord record{};
            for (std::int64_t n = 1; n <= last; ++n) {
                data.horses.ReadHorseRecord(n, record);
                const std::string name =
                    PeerName(UnpackName(Bytes(record).first(kHorsePackedNameBytes),
                                        static_cast<int>(kHorseNameLength)));
                // The record number is the horse's id, and LoadStarts stores the same number in
                // starts.horse.
                horses.Bind(1, n);
                horses.Bind(2, name);
                horses.Bind(3, LittleEndian16(record, kHorseTrainerOffset) & 0x7FFF);
                // The low seven bits count years from 1980: 0x94 & 0x7F is 20, giving 2000.
                horses.Bind(4, 1980 + (Byte(record, kHorseYearOffset) & 0x7F));
                horses.Run();
                ++counts.horses;
                counts.starts += LoadStarts(data.charts, starts, n, record);
            }
        }
        counts.jockeys = LoadPeople(db, "INSERT INTO jockeys VALUES(?1, ?2)",
                                    data.jockeys.files().mapFile().RecordCount(),
                                    [&](std::uint16_t c) { return data.jockeys.JockeyText(c); });
        counts.trainers = LoadPeople(db, "INSERT INTO trainers VALUES(?1, ?2)",
                                     data.trainers.files().mapFile().RecordCount(),
                                     [&](std::uint16_t c) { return data.trainers.TrainerText(c); });
        Exec(db, "COMMIT");
        CreateIndexes(db, schema);
    } catch (...) {
        // Unwinding has already finalised the statements, so the connection can close, and the
        // half-built file is removed after that.
        sqlite3_close(db);
        std::filesystem::remove(path);
        throw;
    }
    if (sqlite3_close(db) != SQLITE_OK) {
        throw std::runtime_error("cannot close " + path);
    }
    return counts;
}

// A constructor that throws gets no destructor call, so each failing path here closes the
// connection itself.
SqlitePeer::SqlitePeer(const std::string& path, PeerSchema schema) {
    const int flags = schema == PeerSchema::strong ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    if (schema == PeerSchema::strong) {
        try {
            // The map size belongs to the connection, not to the file, so it is set again at each
            // open.
            Exec(db_, kMapSize);
        } catch (...) {
            sqlite3_close(db_);
            throw;
        }
    }
    if (sqlite3_prepare_v3(db_, kLatestStarts, -1, SQLITE_PREPARE_PERSISTENT, &latest_, nullptr) !=
        SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw std::runtime_error("cannot prepare the lookup: " + message);
    }
}

SqlitePeer::~SqlitePeer() {
    // The statement goes first; with it still open sqlite3_close would fail and leak the
    // connection.
    sqlite3_finalize(latest_);
    sqlite3_close(db_);
}

namespace {

void CopyName(sqlite3_stmt* stmt, int column, std::array<char, 49>& into) {
    const auto* text = sqlite3_column_text(stmt, column);
    const int size = text == nullptr ? 0 : sqlite3_column_bytes(stmt, column);
    // At most 48 bytes are copied, leaving room for the closing zero. A NULL column has size 0 and
    // gives an empty name.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), into.size() - 1);
    if (n > 0) {
        std::memcpy(into.data(), text, n);
    }
    into[n] = '\0';
}

}  // namespace

int SqlitePeer::LatestStarts(const std::string& name, PeerStarts& out) {
    // SQLITE_STATIC saves a copy; `name` outlives the steps, and the binding is cleared before
    // returning.
    sqlite3_bind_text(latest_, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    int count = 0;
    int rc = SQLITE_ROW;
    // The count is tested first, so after the seventh row no further step is taken and rc stays
    // SQLITE_ROW. That is why `failed` accepts SQLITE_ROW as well as SQLITE_DONE.
    while (count < kPeerStartLimit && (rc = sqlite3_step(latest_)) == SQLITE_ROW) {
        PeerStart& s = out[static_cast<std::size_t>(count)];
        // The pointers stand in the order of the query's integer columns; a column added there
        // needs its field at the same place here.
        int* fields[] = {&s.day,    &s.track,     &s.race,      &s.entry,       &s.distance,
                         &s.course, &s.fieldSize, &s.classByte, &s.classAmount, &s.value1,
                         &s.value2, &s.value3,    &s.margin,    &s.figure};
        for (int c = 0; c < STALVO_PEER_NUMBER_COLUMNS; ++c) {
            *fields[c] = sqlite3_column_int(latest_, c);
        }
        CopyName(latest_, STALVO_PEER_NUMBER_COLUMNS, s.jockey);
        CopyName(latest_, STALVO_PEER_NUMBER_COLUMNS + 1, s.trainer);
        ++count;
    }
    const bool failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    // The reset ends the read transaction and readies the statement for the next bind, so it comes
    // before the throw as well.
    sqlite3_reset(latest_);
    sqlite3_clear_bindings(latest_);
    if (failed) {
        Fail(db_, "lookup");
    }
    return count;
}

}  // namespace stalvo::bench
