/*
 * Copies horse starts from a normalised SQLite database into two read stores and looks up a
 * horse's latest starts by name in either. BuildFlatDatabase must run first: it joins and numbers
 * the starts into one table, and BuildLmdbFile reads that table and packs up to seven starts per
 * name into one LMDB value. FlatPeer and LmdbPeer then each open one store, keep a statement or
 * read transaction ready between lookups, and fill the caller's PeerStarts, returning how many
 * entries are valid. The order of the fourteen numbers and two names is shared by the SQL, the
 * packing and the unpacking, so it must change in all of them together.
 */
#include "bench/fair_peers.h"

#include <lmdb.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/peer_query.h"

namespace stalvo::bench {

namespace {

// Stored in the file's user_version and compared for equality, so raising it makes existing flat
// files count as out of date. SQLite gives a new file 0, which therefore must not be used here.
constexpr int kFlatVersion = 4;

// The message is copied into the exception before anything else happens, so callers can close `db`
// while it unwinds.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw std::runtime_error(what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

// Takes several statements separated by semicolons and stops at the first that fails.
void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocates the message, so it is copied and freed before the throw, which would
        // otherwise leak it.
        const std::string text = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("sqlite: " + text + " in: " + sql);
    }
}

// MDB_NOTFOUND counts as a failure here too, so a lookup that may miss has to test for it first.
void Check(int rc, const char* what) {
    if (rc != MDB_SUCCESS) {
        throw std::runtime_error(std::string("lmdb: ") + what + ": " + mdb_strerror(rc));
    }
}

// The query's columns of the current row into `s`.
void TakeRow(sqlite3_stmt* stmt, int first, PeerStart& s) {
    // The order must match the columns of the SELECT. `first` skips leading columns: it is 2 in
    // BuildLmdbFile, where name and n come first, and 0 in FlatPeer. A NULL number reads as 0.
    int* fields[] = {&s.day,    &s.track,     &s.race,      &s.entry,       &s.distance,
                     &s.course, &s.fieldSize, &s.classByte, &s.classAmount, &s.value1,
                     &s.value2, &s.value3,    &s.margin,    &s.figure};
    for (int c = 0; c < STALVO_PEER_NUMBER_COLUMNS; ++c) {
        *fields[c] = sqlite3_column_int(stmt, first + c);
    }
    // A NULL name, as a start without a known jockey has, becomes an empty string. A longer name
    // is cut to 48 bytes, which leaves room for the terminator.
    const auto copyName = [&](int column, std::array<char, 49>& into) {
        const auto* text = sqlite3_column_text(stmt, column);
        const int size = text == nullptr ? 0 : sqlite3_column_bytes(stmt, column);
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(size), into.size() - 1);
        if (n > 0) {
            std::memcpy(into.data(), text, n);
        }
        into[n] = '\0';
    };
    copyName(first + STALVO_PEER_NUMBER_COLUMNS, s.jockey);
    copyName(first + STALVO_PEER_NUMBER_COLUMNS + 1, s.trainer);
}

// Writes four bytes, lowest first, whatever the machine's byte order: 258 becomes 02 01 00 00. The
// conversion to unsigned keeps the bit pattern of negatives, so -1 becomes four FF bytes.
void PutWord(std::vector<unsigned char>& out, int value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>(v >> shift));
    }
}

// Writes a length byte and then the characters, with no terminator: "Ann" takes four bytes, 03
// first. One byte is enough for the length because TakeRow has limited names to 48.
void PutName(std::vector<unsigned char>& out, const char* name) {
    const std::size_t n = std::strlen(name);
    out.push_back(static_cast<unsigned char>(n));
    out.insert(out.end(), name, name + n);
}

}  // namespace

// A missing or unreadable file gives false rather than an exception, and the read-only open
// doesn't create one.
bool FlatDatabaseCurrent(const std::string& path) {
    sqlite3* db = nullptr;
    bool current = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            current = sqlite3_column_int(stmt, 0) == kFlatVersion;
        }
        sqlite3_finalize(stmt);
    }
    // A failed open can still hand back a handle, so the close is outside the branch; closing null
    // does nothing.
    sqlite3_close(db);
    return current;
}

// Replaces whatever is at `path`. The numbering restarts for each horse id while the key uses the
// name, so two horses sharing a name would both produce n = 1 and make the insert fail.
void BuildFlatDatabase(const std::string& normalised, const std::string& path) {
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + path + ": " + message);
    }
    try {
        // With no journal a failed build can't be rolled back, which is why the catch block
        // deletes the file instead.
        Exec(db, "PRAGMA main.journal_mode=OFF; PRAGMA main.synchronous=OFF;");
        sqlite3_stmt* attach = nullptr;
        if (sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS src", -1, &attach, nullptr) !=
            SQLITE_OK) {
            Fail(db, "attach");
        }
        // Binding the path keeps quotes in it from being read as SQL.
        sqlite3_bind_text(attach, 1, normalised.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(attach);
        // Finalised before the check, since sqlite3_close refuses to close a connection that still
        // has a statement.
        sqlite3_finalize(attach);
        if (rc != SQLITE_DONE) {
            Fail(db, "attach " + normalised);
        }
        Exec(db,
             "CREATE TABLE starts(name TEXT NOT NULL, n INTEGER NOT NULL, day INTEGER,"
             " track INTEGER, race INTEGER, entry INTEGER, distance INTEGER, course INTEGER,"
             " field_size INTEGER, class_byte INTEGER, class_amount INTEGER, value1 INTEGER,"
             " value2 INTEGER, value3 INTEGER, margin INTEGER, figure INTEGER, jockey TEXT,"
             " trainer TEXT, PRIMARY KEY(name, n)) WITHOUT ROWID;");
        // n counts back from the latest start: days 10, 30 and 20 get n = 3, 1 and 2, with track
        // and race settling equal days. The left joins keep starts whose jockey or trainer is
        // missing. The final ordering inserts rows in primary key order.
        Exec(db,
             "BEGIN;"
             "INSERT INTO starts SELECT h.name, row_number() OVER (PARTITION BY s.horse"
             " ORDER BY s.day DESC, s.track DESC, s.race DESC) AS n, s.day, s.track, s.race,"
             " s.entry, s.distance, s.course, s.field_size, s.class_byte, s.class_amount,"
             " s.value1, s.value2, s.value3, s.margin, s.figure, j.name, t.name"
             " FROM src.horses h JOIN src.starts s ON s.horse = h.id"
             " LEFT JOIN src.jockeys j ON j.id = s.jockey"
             " LEFT JOIN src.trainers t ON t.id = s.trainer ORDER BY h.name, n;"
             "COMMIT;");
        // The log is the file's lasting mode: a reader then looks for changes in the log's
        // shared memory, with no lock or read of the file for each statement (opened read-only
        // in the rollback mode, the same lookups took 40 % longer at 10,000 horses).
        Exec(db, "DETACH DATABASE src; ANALYZE; PRAGMA user_version=" +
                     std::to_string(kFlatVersion) + "; PRAGMA main.journal_mode=WAL;");
    } catch (...) {
        sqlite3_close(db);
        std::filesystem::remove(path);
        throw;
    }
    if (sqlite3_close(db) != SQLITE_OK) {
        throw std::runtime_error("cannot close " + path);
    }
}

// Needs the table made by BuildFlatDatabase. Each record is a count byte, then for each start 14
// four-byte numbers and two length-prefixed names. Two starts with jockey "Ann" and trainer "Bo"
// take 1 + 2 * (56 + 4 + 3) = 127 bytes.
void BuildLmdbFile(const std::string& flat, const std::string& path) {
    std::filesystem::remove(path);
    // With MDB_NOSUBDIR, LMDB keeps its lock file beside the data file under this suffix.
    std::filesystem::remove(path + "-lock");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(flat.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + flat);
    }
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT name, n, day, track, race, entry, distance, course,"
                           " field_size, class_byte, class_amount, value1, value2, value3,"
                           " margin, figure, jockey, trainer FROM starts WHERE n <= 7"
                           " ORDER BY name, n",
                           -1, &rows, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot read " + flat);
    }
    MDB_env* env = nullptr;
    MDB_txn* txn = nullptr;
    try {
        Check(mdb_env_create(&env), "create");
        Check(mdb_env_set_mapsize(env, STALVO_PEER_LMDB_MAP_SIZE), "map size");
        Check(mdb_env_open(env, path.c_str(), MDB_NOSUBDIR | MDB_NOSYNC, 0644), "open");
        Check(mdb_txn_begin(env, nullptr, 0, &txn), "begin");
        MDB_dbi dbi = 0;
        Check(mdb_dbi_open(txn, nullptr, 0, &dbi), "open the table");
        std::string name;
        std::vector<unsigned char> value;
        int count = 0;
        // Stores the record gathered for `name`; before the first row there is none. MDB_APPEND
        // demands ascending keys, which the query's ORDER BY name supplies: SQLite's default text
        // order and LMDB's key order both compare bytes.
        const auto flush = [&] {
            if (count == 0) {
                return;
            }
            value[0] = static_cast<unsigned char>(count);
            MDB_val key{name.size(), name.data()};
            MDB_val data{value.size(), value.data()};
            Check(mdb_put(txn, dbi, &key, &data, MDB_APPEND), "put");
        };
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            const std::string rowName(text,
                                      static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
            if (rowName != name || count == 0) {
                flush();
                name = rowName;
                // The first byte is a placeholder that flush fills in once the number of starts is
                // known.
                value.assign(1, 0);
                count = 0;
            }
            PeerStart s;
            TakeRow(rows, 2, s);
            const int numbers[] = {s.day,    s.track,     s.race,      s.entry,       s.distance,
                                   s.course, s.fieldSize, s.classByte, s.classAmount, s.value1,
                                   s.value2, s.value3,    s.margin,    s.figure};
            for (int v : numbers) {
                PutWord(value, v);
            }
            PutName(value, s.jockey.data());
            PutName(value, s.trainer.data());
            ++count;
        }
        // The loop stores a record when the name changes, so the last one is still waiting here.
        // If reading had failed, the throw below discards it with the transaction.
        flush();
        if (rc != SQLITE_DONE) {
            throw std::runtime_error("cannot read " + flat);
        }
        Check(mdb_txn_commit(txn), "commit");
        // A commit frees the transaction, so the pointer is cleared to keep the catch block from
        // aborting it if the sync fails.
        txn = nullptr;
        // MDB_NOSYNC leaves the commit unflushed, so the sync is forced here.
        Check(mdb_env_sync(env, 1), "sync");
    } catch (...) {
        // The transaction has to end before its environment is closed.
        if (txn != nullptr) {
            mdb_txn_abort(txn);
        }
        mdb_env_close(env);
        sqlite3_finalize(rows);
        sqlite3_close(db);
        std::filesystem::remove(path);
        throw;
    }
    mdb_env_close(env);
    sqlite3_finalize(rows);
    sqlite3_close(db);
}

FlatPeer::FlatPeer(const std::string& path, FlatOpen mode) {
    // In immutable mode SQLite takes no locks and doesn't look for changes, so the file must not
    // be modified while it is open.
    const std::string name = mode == FlatOpen::immutable ? "file:" + path + "?immutable=1" : path;
    const int flags = SQLITE_OPEN_READONLY | (mode == FlatOpen::immutable ? SQLITE_OPEN_URI : 0);
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    try {
        Exec(db_, STALVO_PEER_MMAP_SIZE);
        if (sqlite3_prepare_v3(db_, STALVO_PEER_FLAT_LATEST_STARTS, -1, SQLITE_PREPARE_PERSISTENT,
                               &latest_, nullptr) != SQLITE_OK) {
            Fail(db_, "prepare the lookup");
        }
    } catch (...) {
        // The destructor doesn't run for a constructor that throws, so the connection is closed
        // here.
        sqlite3_close(db_);
        throw;
    }
}

FlatPeer::~FlatPeer() {
    sqlite3_finalize(latest_);
    sqlite3_close(db_);
}

// Entries of `out` from the returned count onwards keep their old contents; an unknown name
// returns 0.
int FlatPeer::LatestStarts(const std::string& name, PeerStarts& out) {
    // SQLITE_STATIC avoids a copy of the name. It has to stay alive while the statement is
    // stepped, and every step happens within this call.
    sqlite3_bind_text(latest_, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    int count = 0;
    int rc = SQLITE_ROW;
    // The limit is tested before stepping, so a full result leaves rc at SQLITE_ROW, which is not
    // a failure.
    while (count < kPeerStartLimit && (rc = sqlite3_step(latest_)) == SQLITE_ROW) {
        TakeRow(latest_, 0, out[static_cast<std::size_t>(count)]);
        ++count;
    }
    const bool failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    // The reset comes before the throw as well, because a statement that is still running can't be
    // bound again by the next lookup.
    sqlite3_reset(latest_);
    if (failed) {
        Fail(db_, "lookup");
    }
    return count;
}

LmdbPeer::LmdbPeer(const std::string& path) {
    try {
        Check(mdb_env_create(&env_), "create");
        Check(mdb_env_set_mapsize(env_, STALVO_PEER_LMDB_MAP_SIZE), "map size");
        Check(mdb_env_open(env_, path.c_str(), MDB_NOSUBDIR | MDB_RDONLY, 0644), "open");
        Check(mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn_), "begin");
        MDB_dbi dbi = 0;
        Check(mdb_dbi_open(txn_, nullptr, 0, &dbi), "open the table");
        dbi_ = dbi;
        // Gives up the snapshot but keeps the transaction object, so each lookup can renew it more
        // cheaply than beginning a new one.
        mdb_txn_reset(txn_);
    } catch (...) {
        if (txn_ != nullptr) {
            mdb_txn_abort(txn_);
        }
        mdb_env_close(env_);
        throw;
    }
}

LmdbPeer::~LmdbPeer() {
    mdb_txn_abort(txn_);
    mdb_env_close(env_);
}

int LmdbPeer::LatestStarts(const std::string& name, PeerStarts& out) {
    // Takes a fresh snapshot. Every way out after this must reset the transaction again, or the
    // next renew fails.
    Check(mdb_txn_renew(txn_), "renew");
    MDB_val key{name.size(), const_cast<char*>(name.data())};
    // `data` will point into the memory map and is valid only until the reset, so everything is
    // copied into `out` before then.
    MDB_val data{};
    const int rc = mdb_get(txn_, dbi_, &key, &data);
    int count = 0;
    if (rc == MDB_SUCCESS && data.mv_size > 0) {
        const auto* at = static_cast<const unsigned char*>(data.mv_data);
        const unsigned char* end = at + data.mv_size;
        count = std::min<int>(*at++, kPeerStartLimit);
        for (int i = 0; i < count; ++i) {
            PeerStart& s = out[static_cast<std::size_t>(i)];
            int* fields[] = {&s.day,    &s.track,     &s.race,      &s.entry,       &s.distance,
                             &s.course, &s.fieldSize, &s.classByte, &s.classAmount, &s.value1,
                             &s.value2, &s.value3,    &s.margin,    &s.figure};
            // A record that ends early yields just the starts whose numbers are complete.
            if (end - at < STALVO_PEER_LMDB_NUMBER_BYTES) {
                count = i;
                break;
            }
            for (int* field : fields) {
                *field = StalvoPeerWord(at);
                at += 4;
            }
            for (auto* into : {&s.jockey, &s.trainer}) {
                const std::size_t n = at < end ? *at++ : 0;
                // The copy is bounded by the array and by the bytes left. PutName's lengths are at
                // most 48, so a whole record is taken in full and `at` lands on the next field.
                const std::size_t taken =
                    std::min({n, into->size() - 1, static_cast<std::size_t>(end - at)});
                std::memcpy(into->data(), at, taken);
                (*into)[taken] = '\0';
                at += taken;
            }
        }
    } else if (rc != MDB_NOTFOUND && rc != MDB_SUCCESS) {
        // A missing name is no error and leaves the count at 0; other codes throw, after the reset
        // that the next renew needs.
        mdb_txn_reset(txn_);
        Check(rc, "get");
    }
    mdb_txn_reset(txn_);
    return count;
}

}  // namespace stalvo::bench
