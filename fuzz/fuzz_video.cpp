// Video files the player picks from the device's gallery: whatever the bytes, the player ends
// with a notice or a finished video, never a crash.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/media/VideoPlayer.h"
#include "platform/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/vexlor-fuzz-video-" + std::to_string(getpid());
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    qx::platform::VideoPlayer player;
    player.targetTexture = qx::platform::Texture2D::Create(16, 16);
    player.Play(path);
    player.WaitForActivity(10000);
    for (int i = 0; i < 20; ++i) player.Update(0.1);
    player.Stop();
    return 0;
}
