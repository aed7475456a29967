#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace qx::online {

// A report of one gallery entry for the service's moderators, as the report form sends it. It
// lives on its own, so closing the details view does not end it.
class GalleryReport : public platform::Component {
public:
    static constexpr std::size_t kMinReasonLength = 10;  // UTF-16 code units, nothing trimmed
    static constexpr const char* kTooShort = "The length of the reason must be no less than 10.";
    static constexpr const char* kSubmitted = "Report submitted!";

    // Length of UTF-8 text in UTF-16 code units, as the game counts characters.
    static std::size_t Utf16Length(const std::string& text);

    void Show(std::int32_t entryId) { id = entryId; }
    void Submit(const std::string& reason);
    void Close();

    std::int32_t id = 0;
    bool loading = false;
    bool submitVisible = true;

    platform::Event<> Changed;
    platform::Event<const std::string&> MessageShown;

private:
    platform::Sequence SubmitSequence(std::string reason);
};

}  // namespace qx::online
