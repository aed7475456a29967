#pragma once

// Pictures and picture files for the picture apps, the virus and the browser's shops, on a
// computer with the tools installed.

#include <memory>
#include <string>

#include "ToolRig.h"
#include "platform/codec/Base64.h"
#include "platform/render/Texture2D.h"

namespace qx::test {

inline std::shared_ptr<platform::Texture2D> Picture(int w, int h, platform::Color color = platform::Color::black()) {
    auto tex = platform::Texture2D::Create(w, h, platform::TextureFormat::RGB24);
    tex->Fill(color);
    tex->Apply();
    return tex;
}
// A ".pic" file as Paint writes it: the Base64 text of a PNG.
inline std::shared_ptr<File> PictureFile(const std::string& path, int w, int h, platform::Color color = platform::Color::black()) {
    return Plain(path, platform::Base64::Encode(Picture(w, h, color)->EncodeToPNG()));
}

}  // namespace qx::test
