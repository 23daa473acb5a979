/* The question both SQLite peers ask, in C so that the C peer program and the C++ benchmarks
 * share one text: this horse's 7 latest starts with jockey and trainer names, newest first. */
#ifndef STALVO_BENCH_PEER_QUERY_H
#define STALVO_BENCH_PEER_QUERY_H

#define STALVO_PEER_LATEST_STARTS                                                      \
    "SELECT s.day, s.track, s.race, s.entry, s.distance, s.course, s.field_size,"      \
    " s.class_byte, s.class_amount, s.value1, s.value2, s.value3, s.margin, s.figure," \
    " j.name, t.name"                                                                  \
    " FROM horses h JOIN starts s ON s.horse = h.id"                                   \
    " LEFT JOIN jockeys j ON j.id = s.jockey"                                          \
    " LEFT JOIN trainers t ON t.id = s.trainer"                                        \
    " WHERE h.name = ?1 ORDER BY s.day DESC, s.track DESC, s.race DESC LIMIT 7"

/* The number of columns of a row: 14 numbers, then the jockey's and the trainer's name. */
#define STALVO_PEER_NUMBER_COLUMNS 14

/* Large enough to map the largest data set's database whole. */
#define STALVO_PEER_MMAP_SIZE "PRAGMA mmap_size=4294967296;"

#endif
