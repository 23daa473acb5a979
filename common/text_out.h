// Where report text goes: the report file, or a byte string in tests and tools.
#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "common/platform/file.h"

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
    // Room for `bytes` taken at once, so that writing up to that many allocates no more.
    void Reserve(std::size_t bytes) { text_.reserve(bytes); }

  private:
    std::string text_;
};

class ReportFile;

// A whole file written beside the one at `path` (through a link, beside the file it leads to):
// into "<path>.part", which Close() closes and renames over the file, so that a failure (a full
// disk) leaves the file as it was and no part beside it. A FIFO, a device or a folder at the
// path is refused at construction, as an open of it would be. Failures throw IoError naming
// `path`. After a failed write, Close() removes the part and throws that write's error; the
// destructor removes a part not renamed in.
class FileBeside final : public TextOut {
  public:
    explicit FileBeside(const std::string& path);  // throws IoError (operation create)
    ~FileBeside() override;
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    void Write(std::string_view bytes) override;
    void Close();

  private:
    std::string path_;
    std::string part_;
    std::unique_ptr<ReportFile> file_;
    std::exception_ptr failure_;  // the first failed write's error
};

// The whole file at `path` through a FileBeside.
void WriteFileBeside(const std::string& path, std::string_view bytes);

// The report file: created, or emptied when it exists, at construction; never appended to.
// Others may read it while it is open. Writes are gathered in a 4 KiB buffer that goes to the
// file when it fills and at Close(); a failure of such a write throws from the Write() that
// filled the buffer, or from Close() for the last bytes. After a failed write the bytes not
// yet written are dropped. The destructor writes what is left and closes without throwing, so
// the file is closed on every way out of a run; a caller that must know the report arrived
// calls Close().
class ReportFile final : public TextOut {
  public:
    explicit ReportFile(const std::string& path);  // throws IoError
    ~ReportFile() override;
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    void Write(std::string_view bytes) override;
    void Close();  // throws IoError; closing twice does nothing
    bool isOpen() const { return file_.isOpen(); }

  private:
    static constexpr std::size_t kBufferSize = 4096;

    // Writes the buffered bytes; throws IoError, with the buffer emptied either way.
    void Flush();

    platform::OutputFile file_;
    std::size_t buffered_ = 0;
    std::array<char, kBufferSize> buffer_;
};

}  // namespace stalvo
