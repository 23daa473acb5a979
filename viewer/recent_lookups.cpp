#include "viewer/recent_lookups.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

#include "common/layout.h"
#include "common/platform/small_file.h"

namespace stalvo::viewer {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Far more than 50 names need: a longer file is read only this far.
constexpr std::size_t kReadLimit = 4096;

bool NameByte(unsigned char c) {
    const bool digit = c >= '0' && c <= '9';
    const bool lower = c >= 'a' && c <= 'z';
    return c >= 0x20 && !digit && !lower;
}

bool KeptName(std::string_view name) {
    return !name.empty() && name.size() <= kRecentNameCapacity &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return NameByte(static_cast<unsigned char>(c)); });
}

// The next line of `bytes` ended by CR LF, taken off the front; false when there is none.
bool TakeLine(std::string_view& bytes, std::string_view& line) {
    const std::size_t end = bytes.find(kLineEnd);
    if (end == std::string_view::npos) {
        return false;
    }
    line = bytes.substr(0, end);
    bytes.remove_prefix(end + kLineEnd.size());
    return true;
}

}  // namespace

std::string RecentLookupsPath(const std::string& profile) {
    return ExecFolder(profile) + std::string(kRecentFileName);
}

std::vector<std::string> ParseRecentLookups(std::string_view bytes) {
    std::vector<std::string> names;
    std::string_view line;
    if (!TakeLine(bytes, line) || line != kRecentHeader) {
        return names;
    }
    while (names.size() < kRecentLimit && TakeLine(bytes, line) && KeptName(line)) {
        if (std::find(names.begin(), names.end(), line) == names.end()) {
            names.emplace_back(line);
        }
    }
    return names;
}

std::string FormatRecentLookups(const std::vector<std::string>& names) {
    std::string bytes(kRecentHeader);
    bytes += kLineEnd;
    std::size_t written = 0;
    for (const std::string& name : names) {
        if (written == kRecentLimit) {
            break;
        }
        if (KeptName(name)) {
            bytes += name;
            bytes += kLineEnd;
            ++written;
        }
    }
    return bytes;
}

// One thread that replaces the file with the newest bytes it was given. Each Give() counts as
// one version; the thread writes the newest version waiting and records it as done.
class RecentLookups::Writer {
  public:
    explicit Writer(std::string path) : path_(std::move(path)), thread_([this] { Loop(); }) {}

    ~Writer() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Give(std::string bytes) {
        {
            const std::lock_guard lock(mutex_);
            waiting_ = std::move(bytes);
            ++given_;
        }
        wake_.notify_all();
    }

    void WaitForAll() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return written_ == given_; });
    }

  private:
    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return written_ != given_ || stopping_; });
            if (written_ == given_) {
                return;  // stopping, with nothing left to write
            }
            const std::uint64_t version = given_;
            const std::string bytes = std::move(waiting_);
            lock.unlock();
            platform::ReplaceFileWhole(path_, bytes);
            lock.lock();
            written_ = version;
            done_.notify_all();
        }
    }

    const std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::string waiting_;
    std::uint64_t given_ = 0;
    std::uint64_t written_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: started once the rest is made
};

RecentLookups::RecentLookups(std::string path) : path_(std::move(path)) {}

RecentLookups::~RecentLookups() {
    // The writer's destructor writes what is still waiting before its thread ends.
    writer_.reset();
}

void RecentLookups::Flush() {
    if (writer_) {
        writer_->WaitForAll();
    }
}

void RecentLookups::Load() {
    Flush();
    const auto bytes = platform::ReadFileStart(path_, kReadLimit);
    names_ = bytes ? ParseRecentLookups(*bytes) : std::vector<std::string>{};
}

void RecentLookups::Add(std::string_view name) {
    if (!KeptName(name)) {
        return;
    }
    std::erase(names_, name);
    names_.insert(names_.begin(), std::string(name));
    if (names_.size() > kRecentLimit) {
        names_.resize(kRecentLimit);
    }
    std::string bytes = FormatRecentLookups(names_);
    if (!writer_) {
        try {
            writer_ = std::make_unique<Writer>(path_);
        } catch (const std::system_error&) {
            // No thread to be had: the file is written here and now, as a last resort.
            platform::ReplaceFileWhole(path_, bytes);
            return;
        }
    }
    writer_->Give(std::move(bytes));
}

std::string_view RecentCursor::Older(const std::vector<std::string>& names) {
    if (names.empty()) {
        position_ = -1;
        return {};
    }
    position_ = std::min(position_ + 1, static_cast<int>(names.size()) - 1);
    return names[static_cast<std::size_t>(position_)];
}

std::string_view RecentCursor::Newer(const std::vector<std::string>& names) {
    position_ = std::min(position_ - 1, static_cast<int>(names.size()) - 1);
    if (position_ < 0) {
        position_ = -1;
        return {};
    }
    return names[static_cast<std::size_t>(position_)];
}

}  // namespace stalvo::viewer
