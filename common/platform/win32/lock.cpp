// The single-instance lock: a named mutex of the logon session. A holder that ends leaves it
// abandoned, which lets the next waiter go on.
#include <windows.h>

#include "common/platform/platform.h"

namespace stalvo::platform {

namespace {

class MutexLock final : public InstanceLock {
  public:
    MutexLock(HANDLE mutex, bool owned) : mutex_(mutex), owned_(owned) {}
    ~MutexLock() override {
        if (owned_) {
            ::ReleaseMutex(mutex_);
        }
        if (mutex_ != nullptr) {
            ::CloseHandle(mutex_);
        }
    }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

  private:
    HANDLE mutex_;
    bool owned_;
};

}  // namespace

std::unique_ptr<InstanceLock> AcquireInstanceLock(const std::string& name, int timeoutMs,
                                                  std::string* /*unavailable*/,
                                                  const std::string& /*profileFolder*/) {
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, name.c_str());
    if (mutex == nullptr) {
        return std::make_unique<MutexLock>(nullptr, false);
    }
    const DWORD result =
        ::WaitForSingleObject(mutex, timeoutMs > 0 ? static_cast<DWORD>(timeoutMs) : 0);
    if (result == WAIT_TIMEOUT) {
        ::CloseHandle(mutex);
        return nullptr;
    }
    // Acquired, abandoned by a holder that ended, or a failed wait: the start goes on.
    return std::make_unique<MutexLock>(mutex, result == WAIT_OBJECT_0 || result == WAIT_ABANDONED);
}

}  // namespace stalvo::platform
