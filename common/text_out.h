// Where report text goes: the report file, or a byte string in tests and tools.
#pragma once

#include <string>
#include <string_view>

namespace stalvo {

class TextOut {
public:
    virtual ~TextOut() = default;
    // Writes the bytes unchanged; a failure throws IoError.
    virtual void Write(std::string_view bytes) = 0;
};

class StringOut final : public TextOut {
public:
    void Write(std::string_view bytes) override { text_.append(bytes); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The report file: created, or emptied when it exists, at construction; never appended to.
// Others may read it while it is open. Every write is checked at once; Close() reports a
// failure of the final flush. The destructor closes without throwing, so the file is closed on
// every way out of a run.
class ReportFile final : public TextOut {
public:
    explicit ReportFile(const std::string& path);  // throws IoError
    ~ReportFile() override;
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    void Write(std::string_view bytes) override;
    void Close();  // throws IoError; closing twice does nothing
    bool is_open() const { return fd_ >= 0; }

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace stalvo
