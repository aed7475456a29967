/*
 * Checks the length of a report's reason, sends it, and closes the form once the service accepts
 * it; after a failure the form stays open with its submit button back for another try.
 */
#include "online/GalleryReport.h"

#include "online/GalleryApi.h"
#include "online/GameApi.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace qx::online {

using platform::HttpRequest;

std::size_t GalleryReport::Utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        // Continuation bytes add nothing, and a four-byte character takes a surrogate pair in
        // UTF-16: "é" counts 1, a four-byte emoji counts 2.
        if ((c & 0xC0) == 0x80) continue;
        units += (c & 0xF8) == 0xF0 ? 2 : 1;
    }
    return units;
}

void GalleryReport::Submit(const std::string& reason) {
    if (Utf16Length(reason) < kMinReasonLength) {
        MessageShown.Raise(kTooShort);
        return;
    }
    StartSequence(SubmitSequence(reason));
}

// The reason is taken by value because the sequence goes on after Submit() has returned.
platform::Sequence GalleryReport::SubmitSequence(std::string reason) {
    loading = true;
    submitVisible = false;
    Changed.Raise();
    HttpRequest request = GalleryApi::Report(id, reason);
    co_await request;
    if (request.succeeded()) {
        Close();
        MessageShown.Raise(kSubmitted);
        co_return;
    }
    loading = false;
    submitVisible = true;
    platform::Log::Error("the report failed: " + request.error());
    MessageShown.Raise(GameApi::StatusMessage(request));
    Changed.Raise();
}

void GalleryReport::Close() { platform::Destroy(&gameObject()); }

}  // namespace qx::online
