/* The questions the SQLite and LMDB peers are asked, in C so that the C peer programs and the
 * C++ benchmarks share one text: this horse's 7 latest starts with jockey and trainer names,
 * newest first. */
#ifndef STALVO_BENCH_PEER_QUERY_H
#define STALVO_BENCH_PEER_QUERY_H

#include <stdint.h>
#include <string.h>

/* The normalised schema: horses, starts, jockeys, trainers. */
#define STALVO_PEER_LATEST_STARTS                                                      \
    "SELECT s.day, s.track, s.race, s.entry, s.distance, s.course, s.field_size,"      \
    " s.class_byte, s.class_amount, s.value1, s.value2, s.value3, s.margin, s.figure," \
    " j.name, t.name"                                                                  \
    " FROM horses h JOIN starts s ON s.horse = h.id"                                   \
    " LEFT JOIN jockeys j ON j.id = s.jockey"                                          \
    " LEFT JOIN trainers t ON t.id = s.trainer"                                        \
    " WHERE h.name = ?1 ORDER BY s.day DESC, s.track DESC, s.race DESC LIMIT 7"

/* The flat schema: one row a start, keyed by (name, n), n = 1 for the latest start. */
#define STALVO_PEER_FLAT_LATEST_STARTS                                          \
    "SELECT day, track, race, entry, distance, course, field_size, class_byte," \
    " class_amount, value1, value2, value3, margin, figure, jockey, trainer"    \
    " FROM starts WHERE name = ?1 ORDER BY n LIMIT 7"

/* The number of columns of a row: 14 numbers, then the jockey's and the trainer's name. */
#define STALVO_PEER_NUMBER_COLUMNS 14

/* Large enough to map the largest data set's database whole. */
#define STALVO_PEER_MMAP_SIZE "PRAGMA mmap_size=4294967296;"

/* The LMDB floor's value for a name: one byte of start count, then for each start its 14
 * numbers as little-endian 32-bit words and the two names, each one length byte and its
 * bytes. */
#define STALVO_PEER_LMDB_NUMBER_BYTES (STALVO_PEER_NUMBER_COLUMNS * 4)
#define STALVO_PEER_LMDB_MAP_SIZE ((size_t)4 << 30)

static inline int32_t StalvoPeerWord(const unsigned char* at) {
    return (int32_t)((uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 |
                     (uint32_t)at[3] << 24);
}

#endif
