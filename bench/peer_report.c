/* The smallest program that answers a found horse's question from a SQLite peer and writes the
 * answer to a file, as a whole process: the yardstick of a fresh stalvo-report.
 *
 *   stalvo_peer_report [--flat | --immutable] DATABASE NAME FILE
 *
 * Without an option it opens the normalised database as that peer is meant to be opened
 * (write-ahead log, memory-mapped reads); --flat opens the flat table read-only with
 * memory-mapped reads, --immutable the same file with immutable=1. It asks for the horse's 7
 * latest starts with jockey and trainer names, and writes one line a row to FILE (created, or
 * emptied first) with one write. Exit status 0 when the horse has starts, 1 when it has none,
 * 2 on a fault. */
#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "bench/peer_query.h"

static int Fail(sqlite3* db, const char* what) {
    fprintf(stderr, "stalvo_peer_report: %s: %s\n", what, db ? sqlite3_errmsg(db) : "no memory");
    sqlite3_close(db);
    return 2;
}

int main(int argc, char** argv) {
    int flat = 0;
    int immutable = 0;
    if (argc == 5 && strcmp(argv[1], "--flat") == 0) {
        flat = 1;
    } else if (argc == 5 && strcmp(argv[1], "--immutable") == 0) {
        flat = immutable = 1;
    } else if (argc != 4) {
        fprintf(stderr, "usage: stalvo_peer_report [--flat | --immutable] DATABASE NAME FILE\n");
        return 2;
    }
    char** args = argv + (argc - 3);
    sqlite3* db = NULL;
    char uri[4096];
    const char* database = args[0];
    int flags = SQLITE_OPEN_READWRITE;
    if (flat) {
        flags = SQLITE_OPEN_READONLY;
    }
    if (immutable) {
        snprintf(uri, sizeof uri, "file:%s?immutable=1", args[0]);
        database = uri;
        flags |= SQLITE_OPEN_URI;
    }
    if (sqlite3_open_v2(database, &db, flags, NULL) != SQLITE_OK) {
        return Fail(db, args[0]);
    }
    if (sqlite3_exec(db, STALVO_PEER_MMAP_SIZE, NULL, NULL, NULL) != SQLITE_OK) {
        return Fail(db, "mmap_size");
    }
    sqlite3_stmt* stmt = NULL;
    const char* sql = flat ? STALVO_PEER_FLAT_LATEST_STARTS : STALVO_PEER_LATEST_STARTS;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, NULL) != SQLITE_OK) {
        return Fail(db, "prepare");
    }
    sqlite3_bind_text(stmt, 1, args[1], -1, SQLITE_STATIC);
    char text[8192];
    size_t used = 0;
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < STALVO_PEER_NUMBER_COLUMNS; ++c) {
            used += (size_t)snprintf(text + used, sizeof text - used, "%d ",
                                     sqlite3_column_int(stmt, c));
        }
        const unsigned char* jockey = sqlite3_column_text(stmt, STALVO_PEER_NUMBER_COLUMNS);
        const unsigned char* trainer = sqlite3_column_text(stmt, STALVO_PEER_NUMBER_COLUMNS + 1);
        used += (size_t)snprintf(text + used, sizeof text - used, "%s|%s\r\n",
                                 jockey ? (const char*)jockey : "",
                                 trainer ? (const char*)trainer : "");
        if (used >= sizeof text) {
            used = sizeof text - 1;
        }
        ++rows;
    }
    if (rc != SQLITE_DONE) {
        sqlite3_finalize(stmt);
        return Fail(db, "step");
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    const int fd = open(args[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, text, used) != (ssize_t)used || close(fd) != 0) {
        perror(args[2]);
        return 2;
    }
    return rows > 0 ? 0 : 1;
}
