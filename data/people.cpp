/*
 * Turns a person code into a fixed 48-character text in two steps: the code picks a map record,
 * whose value picks the index record holding the packed name. Each lookup first lets a pair left
 * for later open, then rereads the header of a file whose version changed. Decoded names stay in a
 * table of slots and are reused while the packed bytes still match.
 */
#include "data/people.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "data/names.h"

namespace stalvo {

namespace {

constexpr char kNoNameChar = 127;

}  // namespace

// The open callback captures `this`, so the object must stay at its address while `pair_` lives.
PersonFiles::PersonFiles(std::string indexName, std::string mapName, unsigned codeBits,
                         DataFiles* files)
    : indexName_(std::move(indexName)),
      mapName_(std::move(mapName)),
      codeBits_(codeBits),
      pair_(files, false, [this](RecordFile& index, RecordFile& map) { OpenSteps(index, map); }),
      decoded_(static_cast<DecodedName*>(std::calloc(kDecodedSlots, sizeof(DecodedName)))) {
    // calloc's zero bytes are the empty slots: objects of this type may begin in such memory.
    static_assert(std::is_aggregate_v<DecodedName> &&
                  std::is_trivially_destructible_v<DecodedName>);
    if (!decoded_) {
        throw std::bad_alloc();
    }
}

void PersonFiles::Free::operator()(DecodedName* names) const noexcept {
    std::free(names);
}

void PersonFiles::OpenSteps(RecordFile& index, RecordFile& map) {
    index.Open(pair_.folder() + indexName_, kPersonRecordSize);
    map.Open(pair_.folder() + mapName_, kPersonMapRecordSize);
    mapVersion_ = 0;
    indexVersion_ = 0;
    Recheck();
}

void PersonFiles::Recheck() {
    RecordFile& index = pair_.indexFile();
    RecordFile& map = pair_.mapFile();
    if (!index.isOpen() && !map.isOpen()) {
        return;
    }
    // Each noted only once its header was read: a failed read is made again at the next use.
    if (const std::uint64_t version = map.Version(); version != mapVersion_) {
        Record<kPersonMapRecordSize> mapHeader{};
        map.Read(0, mapHeader);
        mapVersion_ = version;
    }
    if (const std::uint64_t version = index.Version(); version != indexVersion_) {
        // The header lands in the buffer NameInto decodes from, so Recheck must run before the
        // record is read, not after.
        index.Read(0, record_);
        indexVersion_ = version;
    }
}

void PersonFiles::CheckFiles() {
    pair_.Ready();
    Recheck();
}

void PersonFiles::Open(const std::string& folder) {
    pair_.Open(folder);
}

void PersonFiles::Close() {
    pair_.Close();
}

void PersonFiles::ReadMapRecord(std::uint16_t n, MutableBytes buffer) {
    pair_.Ready();
    Recheck();
    pair_.mapFile().Read(n, buffer);
}

std::string PersonFiles::Text(std::uint16_t code) {
    PersonTextBuffer text;
    TextInto(code, text);
    // All 48 characters are kept, zero bytes included: the length comes from the iterators, not
    // from a terminator.
    return std::string(text.begin(), text.end());
}

std::string PersonFiles::Name(std::uint16_t n) {
    PersonTextBuffer text;
    NameInto(n, text);
    return std::string(text.begin(), text.end());
}

void PersonFiles::TextInto(std::uint16_t code, PersonTextBuffer& text) {
    // Bits above the code width are dropped: with 14 bits, 0x4005 becomes 5, and 0x4000 becomes 0,
    // which gives the no-name text.
    const auto c = static_cast<std::uint16_t>(code & ((1u << codeBits_) - 1u));
    if (c == 0) {
        text.fill(kNoNameChar);
        return;
    }
    Record<kPersonMapRecordSize> mapRecord{};
    pair_.Ready();
    Recheck();
    pair_.mapFile().Read(c, mapRecord);
    mapValue_ = LittleEndian16(mapRecord, 0);
    if (mapValue_ == 0) {
        text.fill(kNoNameChar);
        return;
    }
    NameInto(mapValue_, text);
}

void PersonFiles::NameInto(std::uint16_t n, PersonTextBuffer& text) {
    pair_.Ready();
    Recheck();
    pair_.indexFile().Read(n, record_);
    const Bytes packed = Bytes(record_).first(kPersonPackedNameBytes);
    // Records 1024 apart share a slot: 5 and 1029 displace each other.
    DecodedName& slot = decoded_[n % kDecodedSlots];
    // An empty slot has n = 0 and zero bytes, so a zero-filled record 0 would match text never
    // decoded; record 0 is therefore decoded on each call.
    const bool known = n != 0 && slot.n == n &&
                       std::memcmp(slot.packed.data(), packed.data(), kDecodedPackedBytes) == 0;
    if (!known) {
        for (std::size_t j = 0; j < kPersonDecodedLength; ++j) {
            slot.text[j] = DecodePackedCode(PackedCodeAt(packed, j));
        }
        std::memcpy(slot.packed.data(), packed.data(), kDecodedPackedBytes);
        slot.n = n;
    }
    std::memcpy(text.data(), slot.text.data(), kPersonDecodedLength);
    std::fill(text.begin() + kPersonDecodedLength, text.end(), '\0');
}

}  // namespace stalvo
