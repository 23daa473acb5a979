/* The smallest program that answers a found horse's question from the strong SQLite peer and
 * writes the answer to a file, as a whole process: the yardstick of a fresh stalvo-report.
 *
 *   stalvo_peer_report DATABASE NAME FILE
 *
 * Opens the database as the strong peer does (write-ahead log, memory-mapped reads), asks for
 * the horse's 7 latest starts with jockey and trainer names, and writes one line a row to FILE
 * (created, or emptied first) with one write. Exit status 0 when the horse has starts, 1 when
 * it has none, 2 on a fault. */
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
    if (argc != 4) {
        fprintf(stderr, "usage: stalvo_peer_report DATABASE NAME FILE\n");
        return 2;
    }
    sqlite3* db = NULL;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK) {
        return Fail(db, argv[1]);
    }
    if (sqlite3_exec(db, STALVO_PEER_MMAP_SIZE, NULL, NULL, NULL) != SQLITE_OK) {
        return Fail(db, "mmap_size");
    }
    sqlite3_stmt* stmt = NULL;
    if (sqlite3_prepare_v2(db, STALVO_PEER_LATEST_STARTS, -1, &stmt, NULL) != SQLITE_OK) {
        return Fail(db, "prepare");
    }
    sqlite3_bind_text(stmt, 1, argv[2], -1, SQLITE_STATIC);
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
    const int fd = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, text, used) != (ssize_t)used || close(fd) != 0) {
        perror(argv[3]);
        return 2;
    }
    return rows > 0 ? 0 : 1;
}
