// The jockey and trainer pairs: <name>.IDX (32-byte records, names in 48 packed codes, opened
// first) and <name>.MAP (2-byte records: code → index record number, 0 for no name).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/bytes.h"
#include "data/file_pair.h"
#include "data/person_record.h"

namespace stalvo {

// One pair; Jockeys and Trainers differ only in file names and code width.
class PersonFiles {
  public:
    // `files`: see RecordFile; nullptr reads the disk without a cache.
    PersonFiles(std::string indexName, std::string mapName, unsigned codeBits,
                DataFiles* files = nullptr);
    PersonFiles(const PersonFiles&) = delete;
    PersonFiles& operator=(const PersonFiles&) = delete;

    void Open(const std::string& folder);
    void Close();
    void ReadMapRecord(std::uint16_t n, MutableBytes buffer);
    // Opens a pair left for later and takes again what the open took from a file that changed:
    // fails as opening the pair now would.
    void CheckFiles();

    // 48 characters: the first 32 decoded characters and 16 zero bytes, or 48 × 0x7F when the
    // code (low codeBits bits) is 0 or its map record holds 0.
    std::string Text(std::uint16_t code);
    std::string Name(std::uint16_t n);
    // The same texts written into the caller's buffer, without allocating.
    void TextInto(std::uint16_t code, PersonTextBuffer& text);
    void NameInto(std::uint16_t n, PersonTextBuffer& text);

    bool isOpen() const { return pair_.isOpen(); }
    unsigned codeBits() const { return codeBits_; }
    const std::string& folder() const { return pair_.folder(); }
    const RecordFile& indexFile() const { return pair_.indexFile(); }
    const RecordFile& mapFile() const { return pair_.mapFile(); }
    RecordFile& indexFile() { return pair_.indexFile(); }
    RecordFile& mapFile() { return pair_.mapFile(); }
    FilePair& pair() { return pair_; }

  private:
    // A name decoded before, filed by its index record: decoding 32 packed codes costs more than
    // reading the record. The record is still read each time (through the files' freshness
    // checks and the block cache), and the name is taken only while the record holds the same
    // packed bytes, so it can never be older than the record itself.
    static constexpr std::size_t kDecodedSlots = 1024;
    static constexpr std::size_t kDecodedPackedBytes = (kPersonDecodedLength * 5 + 7) / 8;
    struct DecodedName {
        std::uint16_t n = 0;  // 0: the slot is empty
        std::array<std::uint8_t, kDecodedPackedBytes> packed{};
        std::array<char, kPersonDecodedLength> text{};
    };
    void OpenSteps(RecordFile& index, RecordFile& map);
    // The headers, read at open only to see that they are there, read again from a file that
    // may have changed since: the next lookup sees what opening the pair now would.
    void Recheck();

    std::string indexName_;
    std::string mapName_;
    unsigned codeBits_;
    FilePair pair_;
    PersonRecord record_{};
    std::uint16_t mapValue_ = 0;
    struct Free {
        void operator()(DecodedName* names) const noexcept;
    };
    // Zero-filled by calloc, so that memory the system hands over already cleared is not
    // written again (a short-lived stalvo-report makes one of these for each pair).
    std::unique_ptr<DecodedName[], Free> decoded_;
    std::uint64_t indexVersion_ = 0;
    std::uint64_t mapVersion_ = 0;
};

class Jockeys {
  public:
    explicit Jockeys(DataFiles* files = nullptr) : files_{"jockey.IDX", "jockey.MAP", 14, files} {}
    void OpenJockeyFiles(const std::string& folder) { files_.Open(folder); }
    void CloseJockeyFiles() { files_.Close(); }
    std::string JockeyText(std::uint16_t code) { return files_.Text(code); }
    void JockeyTextInto(std::uint16_t code, PersonTextBuffer& text) { files_.TextInto(code, text); }
    std::string JockeyName(std::uint16_t n) { return files_.Name(n); }
    const PersonFiles& files() const { return files_; }
    PersonFiles& files() { return files_; }

  private:
    PersonFiles files_;
};

class Trainers {
  public:
    explicit Trainers(DataFiles* files = nullptr)
        : files_{"trainer.IDX", "trainer.MAP", 15, files} {}
    void OpenTrainerFiles(const std::string& folder) { files_.Open(folder); }
    void CloseTrainerFiles() { files_.Close(); }
    std::string TrainerText(std::uint16_t code) { return files_.Text(code); }
    void TrainerTextInto(std::uint16_t code, PersonTextBuffer& text) {
        files_.TextInto(code, text);
    }
    std::string TrainerName(std::uint16_t n) { return files_.Name(n); }
    const PersonFiles& files() const { return files_; }
    PersonFiles& files() { return files_; }

  private:
    PersonFiles files_;
};

}  // namespace stalvo
