/*
 * Builds one unsent request per gallery operation; the caller sends it and reads the reply. The
 * addresses all start from url(), and the JSON bodies come from the WebRecords structs. Details
 * and Download choose between a member and a visitor address by whether a user is signed in, and
 * the other requests that need the user's token pass through Authorized(), except Upload, which
 * takes its token from the caller.
 */
#include "online/GalleryApi.h"

#include "online/AccountManager.h"
#include "online/GameApi.h"
#include "online/WebRecords.h"

namespace qx::online {

using platform::HttpForm;
using platform::HttpRequest;

namespace {
std::string Id(std::int32_t id) { return std::to_string(id); }

// Takes the request by value and hands it back, so a builder can wrap a new request in a single
// return expression.
HttpRequest Authorized(HttpRequest request) {
    GameApi::Authorize(request);
    return request;
}

// The view owns nothing: it is valid only while the vector lives and keeps its storage.
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
}  // namespace

std::string GalleryApi::url() { return GameApi::Url("/gallery"); }
std::string GalleryApi::ThumbnailUrl(std::int32_t id) { return url() + "/thumbnail/" + Id(id); }

// Only the full list sends the search text and the sort order; the two personal lists send just
// the page number and need the token.
HttpRequest GalleryApi::List(ListType type, const std::string& q, std::int32_t page, const std::string& sort) {
    switch (type) {
        case ListType::Fav: return Authorized(HttpRequest::PostJson(url() + "/fav/list", PageRequest{page}.ToJson()));
        case ListType::MyOwn: return Authorized(HttpRequest::PostJson(url() + "/me/list", PageRequest{page}.ToJson()));
        case ListType::All: break;
    }
    return HttpRequest::PostJson(url() + "/list", ListRequest{q, page, sort}.ToJson());
}

HttpRequest GalleryApi::Details(std::int32_t id) {
    if (!AccountManager::User()) return HttpRequest::Get(url() + "/info/" + Id(id));
    return Authorized(HttpRequest::Get(url() + "/me/info/" + Id(id)));
}

HttpRequest GalleryApi::Download(std::int32_t id) {
    HttpRequest request = AccountManager::User() ? Authorized(HttpRequest::Get(url() + "/download/" + Id(id)))
                                                 : HttpRequest::Get(url() + "/visitor/download/" + Id(id));
    // Set after the choice of address, so the size limit holds for members and visitors alike.
    request.SetMaxResponseBytes(GameApi::kMaxDownloadBytes);
    return request;
}

HttpRequest GalleryApi::Favourite(std::int32_t id, bool favourite) {
    return Authorized(HttpRequest::PostJson(url() + (favourite ? "/fav" : "/unfav"), FavRequest{id}.ToJson()));
}

HttpRequest GalleryApi::Edit(std::int32_t id, const std::string& title, const std::string& description) {
    return Authorized(HttpRequest::PostJson(url() + "/edit", EditRequest{id, title, description}.ToJson()));
}

HttpRequest GalleryApi::Delete(std::int32_t id) { return Authorized(HttpRequest::Delete(url() + "/" + Id(id))); }

HttpRequest GalleryApi::Report(std::int32_t id, const std::string& reason) {
    return Authorized(HttpRequest::PostJson(url() + "/report", ReportRequest{id, reason}.ToJson()));
}

HttpRequest GalleryApi::Upload(const std::string& token, const std::string& title, const std::string& description,
                               const std::vector<std::uint8_t>& fileData, const std::vector<std::uint8_t>& thumbnailData) {
    HttpForm form;
    form.AddField("title", title);
    form.AddFile("file", AsText(fileData), "file.dat", "application/octet-stream");
    form.AddFile("thumbnail", AsText(thumbnailData), "file.dat", "application/octet-stream");
    if (!description.empty()) form.AddField("description", description);
    HttpRequest request = HttpRequest::PostForm(url() + "/upload", std::move(form));
    // The given token is set directly, so an upload does not depend on AccountManager's current
    // user.
    request.SetRequestHeader("Authorization", token);
    return request;
}

}  // namespace qx::online
