// The last writes of a file, then its close: a failed write still closes the file, and the
// write's failure is the one raised (a close failing after it says nothing new).
#pragma once

namespace stalvo {

template <class Write, class Close>
void WriteThenClose(Write&& write, Close&& close) {
    try {
        write();
    } catch (...) {
        try {
            close();
        } catch (...) {
            // The write's failure is the one to report.
        }
        throw;
    }
    close();
}

}  // namespace stalvo
