#include "data/file_pair.h"

namespace stalvo {

void FilePair::Close() {
    if (!open_) {
        return;
    }
    open_ = false;
    if (mapFirst_) {
        CloseBoth(map_, index_);
    } else {
        CloseBoth(index_, map_);
    }
}

}  // namespace stalvo
