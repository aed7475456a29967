/*
 * Keeps the list type, order, search text and page as public state and loads one page of rows from
 * it. The operations first change that state and then call RefreshPage(), which drops a running
 * load and starts ListFiles(). ListFiles() clears the rows, sends a request built from the state,
 * and turns the total in the reply into the page limits before it raises Changed again.
 */
#include "online/GalleryList.h"

#include <algorithm>
#include <charconv>

#include "online/AccountManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"

namespace qx::online {

using platform::HttpRequest;
using platform::Log;

// The units are decimal: 999 gives "999 bytes", 1500 gives "1.5 KB" and 2300000 gives "2.3 MB".
std::string GalleryList::Size(std::int64_t i) {
    if (i > 999'999) return platform::FormatValue(static_cast<double>(i) / 1'000'000.0, "0.#") + " MB";
    if (i < 1000) return std::to_string(i) + " bytes";
    return platform::FormatValue(static_cast<double>(i) / 1000.0, "0.#") + " KB";
}

void GalleryList::Start() { RefreshPage(); }

void GalleryList::SetPage(std::int32_t value) {
    page = value;
    pageText = std::to_string(value);
}

void GalleryList::ListAll() {
    listType = ListType::All;
    sortAndSearchVisible = true;
    SetPage(0);
    RefreshPage();
}

void GalleryList::ListFav() {
    if (!AccountManager::IsReady()) return;
    listType = ListType::Fav;
    sortAndSearchVisible = false;
    SetPage(0);
    RefreshPage();
}

void GalleryList::ListMyOwn() {
    if (!AccountManager::IsReady()) return;
    listType = ListType::MyOwn;
    sortAndSearchVisible = false;
    SetPage(0);
    RefreshPage();
}

void GalleryList::SortByDate() {
    sortType.clear();
    SetPage(0);
    RefreshPage();
}

void GalleryList::SortByFav() {
    sortType = "fav";
    SetPage(0);
    RefreshPage();
}

void GalleryList::SortByDownloads() {
    sortType = "downloads";
    SetPage(0);
    RefreshPage();
}

void GalleryList::Search() {
    SetPage(0);
    RefreshPage();
}

void GalleryList::Search(const std::string& text) {
    searchText = text;
    Search();
}

void GalleryList::PreviousPage() {
    SetPage(page - 1);
    if (page <= 0) previousInteractable = false;
    nextInteractable = true;
    RefreshPage();
}

void GalleryList::NextPage() {
    SetPage(page + 1);
    // The page is already the new one here: from page 1 with maxPage 2 it has become 2, so the
    // next button goes off. This holds until the reply, when ListFiles() sets both buttons again
    // from the new total.
    if (page >= maxPage) nextInteractable = false;
    previousInteractable = true;
    RefreshPage();
}

void GalleryList::OnSubmitPage(const std::string& value) {
    std::string_view text(value);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars does not accept a leading plus sign, so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t number = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return;
    // Clamped in 64 bits before narrowing, so the cast cannot overflow: with maxPage 7, 5000000000
    // gives 7 and -3 gives 0.
    SetPage(static_cast<std::int32_t>(std::clamp<std::int64_t>(number, 0, maxPage)));
    RefreshPage();
}

void GalleryList::RefreshPage() {
    // Without this, a late reply to an older request could replace the rows of the newer one.
    StopAllSequences();
    StartSequence(ListFiles());
}

platform::Sequence GalleryList::ListFiles() {
    rows.clear();
    failure.clear();
    loading = true;
    Changed.Raise();

    HttpRequest request = GalleryApi::List(listType, searchText, page, sortType);
    co_await request;
    if (request.succeeded()) {
        try {
            ListResponse reply = ListResponse::FromJson(request.text());
            // Pages count from 0. With 10 rows a page, a total of 25 gives 24 / 10 = 2, a total of
            // 10 gives 0, and a total of 0 gives -1 / 10, which truncates to 0.
            maxPage = std::max(0, (reply.total - 1) / pageSize);
            // Built by inserting: g++ 12 warns falsely about copying a literal inside a coroutine.
            std::string total = std::to_string(maxPage);
            total.insert(total.begin(), '/');
            totalPagesText = std::move(total);
            if (maxPage < page) SetPage(maxPage);
            previousInteractable = page > 0;
            nextInteractable = page < maxPage;
            // A page holds at most pageSize rows, whatever the server sends.
            if (reply.data.size() > static_cast<std::size_t>(pageSize)) reply.data.resize(static_cast<std::size_t>(pageSize));
            rows = std::move(reply.data);
        } catch (const platform::DecodeError& e) {
            Log::Error(std::string("the gallery list could not be read: ") + e.what());
            failure = kUnreachable;
        }
    } else {
        Log::Error("the gallery list failed: " + request.error());
        failure = kUnreachable;
    }
    loading = false;
    Changed.Raise();
}

}  // namespace qx::online
