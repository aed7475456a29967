/*
 * Formats a megabyte count in steps of 1000, not 1024: 1000 is the first in gigabytes, 1000000 in
 * terabytes.
 */
#include "save/Conversion.h"

#include "platform/core/Format.h"

namespace qx::save_management {

std::string Conversion::Size(std::int64_t i) {
    if (i > 999999) return platform::Format("{0:0.#}TB", static_cast<double>(i) / 1000000.0);
    if (i < 1000) return std::to_string(i) + "MB";
    return platform::Format("{0:0.#}GB", static_cast<double>(i) / 1000.0);
}

}  // namespace qx::save_management
