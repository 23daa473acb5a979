#include "data/people.h"

#include <utility>

#include "data/names.h"

namespace stalvo {

namespace {

constexpr std::size_t kPackedNameBytes = 30;
constexpr std::size_t kDecodedNameLength = 32;  // codes decoded; zero bytes fill the rest
constexpr char kNoNameChar = 127;

}  // namespace

PersonFiles::PersonFiles(std::string indexName, std::string mapName, unsigned codeBits,
                         DataFiles* files)
    : indexName_(std::move(indexName)),
      mapName_(std::move(mapName)),
      codeBits_(codeBits),
      index_(files),
      map_(files) {}

void PersonFiles::Open(const std::string& folder) {
    const std::string cut = CutFolder(folder);
    Close();
    folder_ = cut;
    try {
        index_.Open(folder_ + indexName_, kPersonRecordSize);
        map_.Open(folder_ + mapName_, kPersonMapRecordSize);
        Record<kPersonMapRecordSize> mapHeader{};
        map_.Read(0, mapHeader);
        index_.Read(0, record_);
    } catch (...) {
        index_.Discard();
        map_.Discard();
        throw;
    }
    open_ = true;
}

void PersonFiles::Close() {
    if (!open_) {
        return;
    }
    open_ = false;
    CloseBoth(index_, map_);
}

void PersonFiles::ReadIndexRecord(std::uint16_t n, MutableBytes buffer) {
    index_.Read(n, buffer);
}

void PersonFiles::ReadMapRecord(std::uint16_t n, MutableBytes buffer) {
    map_.Read(n, buffer);
}

std::string PersonFiles::Text(std::uint16_t code) {
    PersonTextBuffer text;
    TextInto(code, text);
    return std::string(text.begin(), text.end());
}

std::string PersonFiles::Name(std::uint16_t n) {
    PersonTextBuffer text;
    NameInto(n, text);
    return std::string(text.begin(), text.end());
}

void PersonFiles::TextInto(std::uint16_t code, PersonTextBuffer& text) {
    const auto c = static_cast<std::uint16_t>(code & ((1u << codeBits_) - 1u));
    if (c == 0) {
        text.fill(kNoNameChar);
        return;
    }
    Record<kPersonMapRecordSize> mapRecord{};
    map_.Read(c, mapRecord);
    mapValue_ = LittleEndian16(mapRecord, 0);
    if (mapValue_ == 0) {
        text.fill(kNoNameChar);
        return;
    }
    NameInto(mapValue_, text);
}

void PersonFiles::NameInto(std::uint16_t n, PersonTextBuffer& text) {
    index_.Read(n, record_);
    const Bytes packed = Bytes(record_).first(kPackedNameBytes);
    for (std::size_t j = 0; j < kPersonTextLength; ++j) {
        text[j] = j < kDecodedNameLength ? DecodePackedCode(PackedCodeAt(packed, j)) : '\0';
    }
}

}  // namespace stalvo
