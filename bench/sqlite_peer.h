// The same lookup built the way a developer would build it with a database: the data set
// loaded into SQLite and asked "this horse's 7 latest starts with jockey and trainer names"
// through one statement prepared once.
//
// Two schemas hold the same rows and names:
//   strong  horses(name) UNIQUE, starts a WITHOUT ROWID table keyed (horse, day, track, race)
//           so the key itself is the covering index and the 7 rows are read in key order,
//           write-ahead log, memory-mapped reads; freshness as SQLite keeps it (a normal
//           locking mode: every statement starts a read transaction that looks at the log)
//   naive   a plain name index, starts a rowid table with a (horse, day, track, race) index,
//           the default rollback journal, no mmap
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace stalvo {
struct DataSet;
}

namespace stalvo::bench {

struct PeerStart {
    int day = 0;
    int track = 0;
    int race = 0;
    int entry = 0;
    int distance = 0;
    int course = 0;
    int fieldSize = 0;
    int classByte = 0;
    int classAmount = 0;
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
    int margin = 0;
    int figure = 0;
    // Names up to 48 characters, zero-terminated; empty when the person is not on file.
    std::array<char, 49> jockey{};
    std::array<char, 49> trainer{};
};

inline constexpr int kPeerStartLimit = 7;
using PeerStarts = std::array<PeerStart, kPeerStartLimit>;

enum class PeerSchema { strong, naive };

// "strong" or "naive".
const char* PeerSchemaName(PeerSchema schema);

struct PeerBuildCounts {
    std::int64_t horses = 0;
    std::int64_t starts = 0;
    std::int64_t jockeys = 0;
    std::int64_t trainers = 0;
};

// Writes a fresh database at `path` from the open data set (every horse of HORSE.IDX, every
// start of its race chain, every named jockey and trainer code).
PeerBuildCounts BuildPeerDatabase(DataSet& data, const std::string& path, PeerSchema schema);

// Whether `path` is a database of `schema` made by this version of the bench.
bool PeerDatabaseCurrent(const std::string& path, PeerSchema schema);

class SqlitePeer {
  public:
    // The strong schema is opened for reading and writing, as a program that keeps its data in
    // a write-ahead log must be (the reader takes part in the log's shared memory); nothing is
    // written. The naive one is opened read-only.
    SqlitePeer(const std::string& path, PeerSchema schema);
    ~SqlitePeer();
    SqlitePeer(const SqlitePeer&) = delete;
    SqlitePeer& operator=(const SqlitePeer&) = delete;

    // The horse's latest starts, newest first, at most 7; `name` as stored (upper case, no
    // trailing blanks). Returns how many were filled.
    int LatestStarts(const std::string& name, PeerStarts& out);

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* latest_ = nullptr;
};

// The name as the database holds it: trailing blanks and zero bytes removed.
std::string PeerName(const std::string& text);

}  // namespace stalvo::bench
