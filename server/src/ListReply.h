#pragma once

#include <string>
#include <string_view>

namespace qx::server {

struct ListPage;

// The JSON text of a gallery list page, {"total":…,"data":[{"id","title","downloads","authorId",
// "authorName"},…]}, written straight into one string: the same text the JSON library writes,
// without building its tree of a dozen small objects a request.
std::string ListReply(const ListPage& page);
// `text` as a JSON string, quotes included, appended to `out`.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace qx::server
