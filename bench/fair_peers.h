// The strongest peers the same question can be put to, next to the project's normalised SQLite
// schema (bench/sqlite_peer.h):
//
//   flat       one SQLite table WITHOUT ROWID keyed by (name, start number), the start number
//              counting from the horse's latest start, the jockey's and the trainer's names in
//              each row; opened read-only with memory-mapped reads, one statement prepared once
//   immutable  the same file opened with immutable=1: SQLite then takes no lock and never
//              looks whether the file changed
//   lmdb       the floor: an LMDB file of name → the packed answer (the 7 latest starts with
//              both names), read in a read-only transaction renewed for each lookup
//
// Both files are made from the normalised database, so that every peer holds the same rows.
#pragma once

#include <string>

#include "bench/sqlite_peer.h"

struct MDB_env;
struct MDB_txn;

namespace stalvo::bench {

// Writes a fresh flat database at `path` from the normalised one at `normalised`.
void BuildFlatDatabase(const std::string& normalised, const std::string& path);
// Writes a fresh LMDB file at `path` (and its lock file `path`-lock) from the flat database.
void BuildLmdbFile(const std::string& flat, const std::string& path);
bool FlatDatabaseCurrent(const std::string& path);

enum class FlatOpen { readOnly, immutable };

class FlatPeer {
  public:
    FlatPeer(const std::string& path, FlatOpen mode);
    ~FlatPeer();
    FlatPeer(const FlatPeer&) = delete;
    FlatPeer& operator=(const FlatPeer&) = delete;

    // As SqlitePeer::LatestStarts.
    int LatestStarts(const std::string& name, PeerStarts& out);

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* latest_ = nullptr;
};

class LmdbPeer {
  public:
    explicit LmdbPeer(const std::string& path);
    ~LmdbPeer();
    LmdbPeer(const LmdbPeer&) = delete;
    LmdbPeer& operator=(const LmdbPeer&) = delete;

    int LatestStarts(const std::string& name, PeerStarts& out);

  private:
    MDB_env* env_ = nullptr;
    MDB_txn* txn_ = nullptr;
    unsigned dbi_ = 0;
};

}  // namespace stalvo::bench
