/*
 * Logs the condition, message and source position of a failed assertion, then aborts, so control
 * never returns to the caller.
 */
#include "platform/core/Assert.h"

#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace qx::platform::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    Log::Error(std::string("assertion failed: ") + condition + " (" + message + ") at " + file + ":" +
               std::to_string(line));
    std::abort();
}

}  // namespace qx::platform::detail
