/* The floor of a fresh process: the same answer as stalvo_peer_report, read from the LMDB file
 * of name → packed answer (see bench/fair_peers.h), written as that program writes it.
 *
 *   stalvo_peer_lmdb FILE.mdb NAME FILE
 *
 * Exit status 0 when the horse has starts, 1 when it has none, 2 on a fault. */
#include <fcntl.h>
#include <lmdb.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "bench/peer_query.h"

/* Looks the name up in one read-only transaction, unpacks the value into text in a stack buffer,
   and writes that buffer out once the database is closed. The set-up calls share one rc, so the
   first failure skips the rest and is reported against the database path. A missing name is no
   fault: it leaves the output file empty and gives status 1. */
static int Fail(const char* what, int rc) {
    fprintf(stderr, "stalvo_peer_lmdb: %s: %s\n", what, mdb_strerror(rc));
    return 2;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: stalvo_peer_lmdb FILE.mdb NAME FILE\n");
        return 2;
    }
    MDB_env* env = NULL;
    MDB_txn* txn = NULL;
    MDB_dbi dbi = 0;
    int rc = mdb_env_create(&env);
    if (rc == 0) {
        rc = mdb_env_set_mapsize(env, STALVO_PEER_LMDB_MAP_SIZE);
    }
    if (rc == 0) {
        rc = mdb_env_open(env, argv[1], MDB_NOSUBDIR | MDB_RDONLY, 0644);
    }
    if (rc == 0) {
        rc = mdb_txn_begin(env, NULL, MDB_RDONLY, &txn);
    }
    if (rc == 0) {
        rc = mdb_dbi_open(txn, NULL, 0, &dbi);
    }
    if (rc != 0) {
        return Fail(argv[1], rc);
    }
    /* The key is the name's bytes without the terminating zero, and must match the stored key
       exactly. */
    MDB_val key = {strlen(argv[2]), argv[2]};
    MDB_val data = {0, NULL};
    rc = mdb_get(txn, dbi, &key, &data);
    if (rc != 0 && rc != MDB_NOTFOUND) {
        return Fail("get", rc);
    }
    char text[8192];
    size_t used = 0;
    int rows = 0;
    if (rc == 0 && data.mv_size > 0) {
        const unsigned char* at = data.mv_data;
        const unsigned char* end = at + data.mv_size;
        const int count = *at++;
        /* A start is begun only while its 56 bytes of numbers (14 columns of 4) remain, so a
           shortened value ends the loop early and rows counts the starts printed. */
        for (; rows < count && end - at >= STALVO_PEER_LMDB_NUMBER_BYTES; ++rows) {
            for (int c = 0; c < STALVO_PEER_NUMBER_COLUMNS; ++c, at += 4) {
                used += (size_t)snprintf(text + used, sizeof text - used, "%d ",
                                         (int)StalvoPeerWord(at));
            }
            char names[2][256];
            for (int k = 0; k < 2; ++k) {
                /* A length byte is at most 255, so a name and its zero fit in 256. A length of 20
                   with 5 bytes left copies 5. */
                size_t n = at < end ? *at++ : 0;
                if (n > (size_t)(end - at)) {
                    n = (size_t)(end - at);
                }
                memcpy(names[k], at, n);
                names[k][n] = '\0';
                at += n;
            }
            used +=
                (size_t)snprintf(text + used, sizeof text - used, "%s|%s\r\n", names[0], names[1]);
            if (used >= sizeof text) {
                used = sizeof text - 1;
            }
        }
    }
    /* The value lies in LMDB's map and is valid only until the transaction ends; what is needed is
       already in text. */
    mdb_txn_abort(txn);
    mdb_env_close(env);
    const int fd = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, text, used) != (ssize_t)used || close(fd) != 0) {
        perror(argv[3]);
        return 2;
    }
    return rows > 0 ? 0 : 1;
}
