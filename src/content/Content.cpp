#include "content/Content.h"

namespace qx::content {

void RegisterContent() {
    static bool done = false;
    if (done) return;
    done = true;
}

}  // namespace qx::content
