// The web service's replies as the client reads them: the account, a list page, an entry's
// details, a giveaway reward, a version text and a title made into a file name. A reply that does
// not read raises DecodeError and nothing else; whatever reads stays within its limits.
#include <string>
#include <string_view>

#include "online/GalleryEntry.h"
#include "online/GalleryList.h"
#include "online/GameApi.h"
#include "online/WebRecords.h"
#include "platform/codec/DecodeError.h"
#include "save/SaveUtility.h"

namespace {
template <class F>
void Read(F read) {
    try {
        read();
    } catch (const qx::platform::DecodeError&) {
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qx::online;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Read([&] { (void)MeResponse::FromJson(text); });
    Read([&] {
        const ListResponse list = ListResponse::FromJson(text);
        for (const SaveInfo& row : list.data) (void)GalleryList::Size(row.downloads);
    });
    Read([&] {
        const SaveDetails details = SaveDetails::FromJson(text);
        (void)GalleryEntry::VersionFits(GalleryEntry::GameVersion(), details.version);
        (void)GalleryList::Size(details.fileSize);
    });
    Read([&] { (void)GiveawayResponse::FromJson(text); });
    Read([&] { (void)GameApi::Decompress(std::vector<std::uint8_t>(data, data + size)); });
    const std::string name = qx::save_management::SaveUtility::GetSafeFileName(std::string(text));
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) __builtin_trap();
    return 0;
}
