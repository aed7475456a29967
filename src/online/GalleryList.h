#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "online/GalleryApi.h"
#include "online/WebRecords.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace qx::online {

// What the gallery page lists: which list, its order, the search text and the page, and the
// rows of the last reply. The page draws the rows and its controls from this state when Changed
// is raised, and binds its buttons to the operations below. At most one list request runs:
// every reload abandons the one before.
class GalleryList : public platform::Component {
public:
    static constexpr std::int32_t pageSize = GalleryApi::kPageSize;
    static constexpr const char* kUnreachable = "The gallery could not be reached. Check the connection and try again.";

    // Bytes as the details view shows them: "512 bytes", "1.5 KB", "2.3 MB".
    static std::string Size(std::int64_t bytes);

    void Start() override;

    void ListAll();
    // Both need an account (AccountManager::IsReady); the list type stays when there is none.
    void ListFav();
    void ListMyOwn();
    void SortByDate();
    void SortByFav();
    void SortByDownloads();
    // Page 0 of the current list with the search text as it stands.
    void Search();
    // Writes text into the search field first (the details view's author search).
    void Search(const std::string& text);
    void PreviousPage();
    void NextPage();
    // The page field's text after editing: a decimal integer, clamped to 0 … maxPage; other
    // text changes nothing.
    void OnSubmitPage(const std::string& value);
    void RefreshPage();

    std::int32_t Page() const { return page; }
    void SetPage(std::int32_t value);

    // State (read by the page).
    ListType listType = ListType::All;
    std::string sortType;    // "", "fav" or "downloads"
    std::string searchText;  // the search field
    std::int32_t page = 0;
    std::int32_t maxPage = 0;
    std::string pageText = "0";         // the page field
    std::string totalPagesText = "/0";
    bool sortAndSearchVisible = true;
    bool previousInteractable = false;
    bool nextInteractable = false;
    bool loading = false;
    // Why the last list is empty when its request failed (the page says so in place of rows);
    // empty after a reply.
    std::string failure;
    std::vector<SaveInfo> rows;

    platform::Event<> Changed;

private:
    platform::Sequence ListFiles();
};

}  // namespace qx::online
