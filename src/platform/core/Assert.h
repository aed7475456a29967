#pragma once

// Programming errors only; bad data from outside is an expected outcome, never an assertion.
#define QX_ASSERT(condition, message)                                                   \
    do {                                                                                \
        if (!(condition)) ::qx::platform::detail::AssertFailed(#condition, message, __FILE__, __LINE__); \
    } while (false)

namespace qx::platform::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}
