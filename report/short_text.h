// A short byte string with its storage inline: the report's lines and fields are built in one
// without touching the heap. Like the system's short strings it holds at most 255 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace stalvo {

class ShortText {
  public:
    static constexpr std::size_t kCapacity = 255;

    // Appending past the capacity keeps the first 255 bytes and drops the rest; cut() then
    // tells that bytes were dropped.
    void Append(std::string_view bytes) {
        const std::size_t room = kCapacity - size_;
        if (bytes.size() > room) {
            cut_ = true;
            bytes = bytes.substr(0, room);
        }
        for (char c : bytes) {
            bytes_[size_++] = c;
        }
    }
    void Append(char c) { Append(std::string_view(&c, 1)); }
    void AppendRepeat(std::size_t count, char c) {
        for (std::size_t i = 0; i < count; ++i) {
            Append(c);
        }
    }

    // The byte at `index`, which must be inside the text (std::out_of_range otherwise).
    char At(std::size_t index) const {
        Check(index);
        return bytes_[index];
    }
    void Set(std::size_t index, char c) {
        Check(index);
        bytes_[index] = c;
    }

    void Clear() {
        size_ = 0;
        cut_ = false;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool cut() const { return cut_; }
    std::string_view view() const { return {bytes_.data(), size_}; }

  private:
    void Check(std::size_t index) const {
        if (index >= size_) {
            throw std::out_of_range("position outside the short text");
        }
    }

    std::array<char, kCapacity> bytes_{};
    std::size_t size_ = 0;
    bool cut_ = false;
};

}  // namespace stalvo
