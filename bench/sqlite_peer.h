// The same lookup built the way a developer would build it with a database: the data set
// loaded into SQLite (horses with a name index, starts with a (horse, date) index, jockeys and
// trainers), asked "this horse's 7 latest starts with jockey and trainer names" through one
// prepared statement.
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

struct PeerBuildCounts {
    std::int64_t horses = 0;
    std::int64_t starts = 0;
    std::int64_t jockeys = 0;
    std::int64_t trainers = 0;
};

// Writes a fresh database at `path` from the open data set (every horse of HORSE.IDX, every
// start of its race chain, every named jockey and trainer code).
PeerBuildCounts BuildPeerDatabase(DataSet& data, const std::string& path);

class SqlitePeer {
  public:
    explicit SqlitePeer(const std::string& path);  // opens read-only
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
