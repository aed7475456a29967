/*
 * Serves the accounts, gallery and giveaway codes over HTTP, turning each request into checks, a
 * Store call and a text, JSON or binary reply. Routes binds paths to handlers, and Guard wraps
 * each of them, so a handler refuses a request by throwing HttpError and does not have to write
 * the error reply itself. Handlers that need a signed-in caller begin with RequireUser. The
 * constructor sets limits and routes; after that Bind must succeed before Run, which blocks the
 * caller, or Start, which listens on its own thread until Stop.
 */
#include "WebService.h"

#include <httplib.h>

#include <atomic>
#include <charconv>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "Avatars.h"
#include "ListReply.h"
#include "SaveInspector.h"
#include "Secrets.h"
#include "Store.h"
#include "Text.h"
#include "platform/codec/Image.h"
#include "platform/codec/Json.h"
#include "platform/core/Log.h"

namespace qx::server {

using platform::Log;
namespace Json = platform::Json;
using httplib::Request;
using httplib::Response;

namespace {

// Applies to JSON bodies only. Uploads are bounded by the server's payload limit and by the size
// checks in Upload.
constexpr std::size_t kMaxJsonBody = 64 * 1024;

// A refusal with its status and the words the player will read.
struct HttpError : std::runtime_error {
    int status;
    HttpError(int s, const std::string& message) : std::runtime_error(message), status(s) {}
};

void Reply(Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text, "text/plain; charset=utf-8");
}

void ReplyJson(Response& res, const Json::Value& value) { res.set_content(Json::Dump(value), "application/json"); }

// The size is tested before parsing, so a huge body costs no parse. Refusing arrays and bare
// values here lets handlers look up keys without testing the type again.
Json::Value ReadJson(const Request& req) {
    if (req.body.size() > kMaxJsonBody) throw HttpError(413, "The request is too large.");
    Json::Value v = Json::Parse(req.body, 16);
    if (!v.is_object()) throw HttpError(400, "The request is not a JSON object.");
    return v;
}

// The routes admit digits only, but a number can still be too long: 99999999999999999999 does not
// fit 64 bits, from_chars reports an error, and the caller gets a 404 like for any id that does
// not exist. The id must be the route's first capture group.
std::int64_t PathId(const Request& req) {
    const std::string s = req.matches[1].str();
    std::int64_t id = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), id);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) throw HttpError(404, "Not found.");
    return id;
}

std::string CheckedText(const Json::Value& body, const char* key, bool multiline) {
    std::string text = Json::GetString(body, key);
    if (!IsCleanText(text, multiline)) throw HttpError(400, std::string("The ") + key + " holds characters that are not allowed.");
    return text;
}

Json::Value SummaryJson(const EntrySummary& e) {
    Json::Value o = Json::Value::object();
    o["id"] = e.id;
    o["title"] = e.title;
    o["downloads"] = e.downloads;
    // Sent as null once the author's account is gone, so clients have to accept a missing id.
    o["authorId"] = e.authorId ? Json::Value(*e.authorId) : Json::Value(nullptr);
    o["authorName"] = e.authorName;
    return o;
}

// The gallery's busiest replies skip the JSON tree.
void ReplyPage(Response& res, const ListPage& page) { res.set_content(ListReply(page), "application/json"); }

// Decides from the bytes, as no type is stored with a picture. Whatever is not recognised as JPEG
// is labelled PNG.
const char* ImageType(const std::string& bytes) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return platform::Image::IsJpeg(p, bytes.size()) ? "image/jpeg" : "image/png";
}

}  // namespace

// Holds the server, its settings and the listening thread. The store is kept by reference and must
// outlive the service. The thread has to be joined before this is destroyed, since destroying a
// joinable std::thread ends the program.
struct WebService::Impl {
    Store& store;
    ServiceOptions options;
    httplib::Server server;
    std::thread thread;
    // Written by the listening thread and read by Start, hence atomic.
    std::atomic<bool> ended{false};
    int port = -1;

    Impl(Store& s, ServiceOptions o) : store(s), options(o) {}

    using Handler = std::function<void(const Request&, Response&)>;

    // Every handler runs inside this: a refusal becomes its status, bad JSON a 400, and a database
    // failure a 500 whose cause goes to the log, not to the player.
    httplib::Server::Handler Guard(Handler handler) {
        // The order of the catch blocks matters: HttpError is a std::exception too, so with the
        // general block first each refusal would turn into a 500.
        return [handler = std::move(handler)](const Request& req, Response& res) {
            try {
                handler(req, res);
            } catch (const HttpError& e) {
                Reply(res, e.status, e.what());
            } catch (const platform::DecodeError& e) {
                Reply(res, 400, std::string("The request could not be read: ") + e.what());
            } catch (const std::exception& e) {
                Log::Error(std::string("server: ") + req.method + " " + req.path + " failed: " + e.what());
                Reply(res, 500, "The service is not available right now.");
            }
        };
    }

    // The signed-in caller, from the "Authorization" header (the token itself, no scheme word).
    UserRecord RequireUser(const Request& req) {
        // A missing header gives an empty text, which skips the database lookup. Missing and
        // unknown tokens end in the same 401. The store knows only hashes, so the token is hashed
        // before the search.
        const std::string token = req.get_header_value("Authorization");
        if (!token.empty()) {
            if (auto user = store.UserByToken(TokenHash(token))) return *user;
        }
        throw HttpError(401, "Please log in again.");
    }

    std::int64_t BodyId(const Json::Value& body) { return Json::GetInt64(body, "id"); }

    void Routes() {
        server.Post("/user/login", Guard([this](const Request& req, Response& res) { Login(req, res); }));
        server.Post("/user/register", Guard([this](const Request& req, Response& res) { Register(req, res); }));
        // RequireUser throws for an unknown token, so "Signed out." is sent only for a sign-in
        // that existed. Only the token in this request is removed; the user's other sign-ins stay.
        server.Post("/user/logout", Guard([this](const Request& req, Response& res) {
            RequireUser(req);
            store.RevokeToken(TokenHash(req.get_header_value("Authorization")));
            Reply(res, 200, "Signed out.");
        }));
        server.Get("/user/me", Guard([this](const Request& req, Response& res) {
            UserRecord user = RequireUser(req);
            Json::Value o = Json::Value::object();
            o["id"] = user.id;
            o["username"] = user.username;
            o["email"] = user.email;
            o["registrationDate"] = user.registeredAt;
            ReplyJson(res, o);
        }));
        server.Get(R"(/user/avatars/(\d+))", Guard([this](const Request& req, Response& res) {
            const std::int64_t id = PathId(req);
            // Avatar returns an empty text both for an unknown user and for one without a picture.
            // This lookup separates them: the first gets a 404, the second the default picture.
            if (!store.FindUserById(id)) throw HttpError(404, "Not found.");
            std::string image = store.Avatar(id);
            if (image.empty()) image = DefaultAvatar(id);
            res.set_content(image, ImageType(image));
        }));

        server.Post("/gallery/list", Guard([this](const Request& req, Response& res) {
            Json::Value body = ReadJson(req);
            const std::string sort = Json::GetString(body, "sort");
            // Any other value of sort, including an empty one, falls back to newest first. The
            // page number goes on unchecked because Store::Page clamps it, so -5 gives the first
            // page.
            const ListOrder order = sort == "fav" ? ListOrder::Favourites : sort == "downloads" ? ListOrder::Downloads : ListOrder::Date;
            ReplyPage(res, store.List(Json::GetString(body, "q"), order, Json::GetInt64(body, "page"), options.pageSize));
        }));
        server.Post("/gallery/fav/list", Guard([this](const Request& req, Response& res) {
            UserRecord user = RequireUser(req);
            ReplyPage(res, store.Favourites(user.id, Json::GetInt64(ReadJson(req), "page"), options.pageSize));
        }));
        server.Post("/gallery/me/list", Guard([this](const Request& req, Response& res) {
            UserRecord user = RequireUser(req);
            ReplyPage(res, store.Own(user.id, Json::GetInt64(ReadJson(req), "page"), options.pageSize));
        }));
        server.Get(R"(/gallery/thumbnail/(\d+))", Guard([this](const Request& req, Response& res) {
            auto image = store.Thumbnail(PathId(req));
            if (!image) throw HttpError(404, "Not found.");
            res.set_content(*image, ImageType(*image));
        }));
        server.Get(R"(/gallery/info/(\d+))", Guard([this](const Request& req, Response& res) { Details(req, res, std::nullopt); }));
        // Gives the same details as the route above, but passes the caller's id so that isFav can
        // be true; without a viewer it stays false.
        server.Get(R"(/gallery/me/info/(\d+))", Guard([this](const Request& req, Response& res) {
            Details(req, res, RequireUser(req).id);
        }));
        server.Get(R"(/gallery/visitor/download/(\d+))", Guard([this](const Request& req, Response& res) { Download(req, res); }));
        server.Get(R"(/gallery/download/(\d+))", Guard([this](const Request& req, Response& res) {
            // Called only for its refusal; the user it returns is not needed. The download itself
            // is the same as on the visitor route.
            RequireUser(req);
            Download(req, res);
        }));
        server.Post("/gallery/fav", Guard([this](const Request& req, Response& res) { Favourite(req, res, true); }));
        server.Post("/gallery/unfav", Guard([this](const Request& req, Response& res) { Favourite(req, res, false); }));
        server.Post("/gallery/edit", Guard([this](const Request& req, Response& res) { Edit(req, res); }));
        server.Delete(R"(/gallery/(\d+))", Guard([this](const Request& req, Response& res) {
            UserRecord user = RequireUser(req);
            Answer(res, store.Remove(user.id, PathId(req)), "Deleted.", "You can only delete your own uploads.");
        }));
        server.Post("/gallery/report", Guard([this](const Request& req, Response& res) { ReportEntry(req, res); }));
        server.Post("/gallery/upload", Guard([this](const Request& req, Response& res) { Upload(req, res); }));

        server.Get(R"(/giveaway/(.+))", Guard([this](const Request& req, Response& res) {
            Reward reward;
            // Redeem fills reward only for Done, and the two other cases throw, so the code after
            // the switch reads a filled reward.
            switch (store.Redeem(req.matches[1].str(), reward)) {
                case Store::RedeemResult::Unknown: throw HttpError(404, "Unknown code.");
                case Store::RedeemResult::UsedUp: throw HttpError(410, "This code has been used up.");
                case Store::RedeemResult::Done: break;
            }
            Json::Value o = Json::Value::object();
            o["cash"] = reward.cash;
            o["btc"] = reward.btc;
            ReplyJson(res, o);
        }));

        server.set_error_handler([](const Request&, Response& res) {
            // Refusals written by Guard already have a body and are left as they are. What remains
            // are errors raised by the server itself, such as an unmatched path or a body over the
            // payload limit.
            if (!res.body.empty()) return;
            const char* text = res.status == 404   ? "Not found."
                               : res.status == 413 ? "The upload is too large."
                                                   : "The request was not understood.";
            Reply(res, res.status, text);
        });
        if (options.logRequests) {
            server.set_logger([](const Request& req, const Response& res) {
                Log::Info("server: " + req.method + " " + req.path + " " + std::to_string(res.status));
            });
        }
    }

    // Turns a store outcome into a reply. Favourite and ReportEntry pass an empty text for
    // forbidden because SetFavourite and AddReport do not return that outcome.
    void Answer(Response& res, Outcome outcome, const char* done, const char* forbidden) {
        if (outcome == Outcome::NotFound) throw HttpError(404, "Not found.");
        if (outcome == Outcome::Forbidden) throw HttpError(403, forbidden);
        Reply(res, 200, done);
    }

    void Login(const Request& req, Response& res) {
        Json::Value body = ReadJson(req);
        const std::string username = Json::GetString(body, "username");
        const std::string password = Json::GetString(body, "password");
        // A name that breaks the rules cannot have been registered here, so it skips the database
        // and is treated like an unknown one. Without a user the password goes to
        // SpendVerificationTime, and both kinds of failure share one 401, so the words do not
        // reveal whether the name exists.
        auto user = IsValidUsername(username) ? store.FindUser(username) : std::nullopt;
        if (!user) {
            SpendVerificationTime(password);
        } else if (VerifyPassword(user->passwordHash, password)) {
            // The client gets the token itself and the store only its hash, so this reply is the
            // one chance to hand it out.
            const std::string token = NewToken();
            store.AddToken(TokenHash(token), user->id, UtcNow());
            Reply(res, 200, token);
            return;
        }
        throw HttpError(401, "Wrong user name or password.");
    }

    void Register(const Request& req, Response& res) {
        if (!options.registrationOpen) throw HttpError(403, "Registration is closed on this server.");
        Json::Value body = ReadJson(req);
        const std::string username = Json::GetString(body, "username");
        const std::string email = Json::GetString(body, "email");
        const std::string password = Json::GetString(body, "password");
        if (!IsValidUsername(username))
            throw HttpError(400, "A user name has 3 to 32 letters, digits, '_', '-' or '.'.");
        if (!IsValidEmail(email)) throw HttpError(400, "That is not an e-mail address.");
        if (password.size() < 8 || password.size() > 1024) throw HttpError(400, "A password has at least 8 characters.");
        // Whether the name is free is left to the insert in AddUser. A separate lookup beforehand
        // could let two requests both find the name free.
        if (!store.AddUser(username, email, HashPassword(password), UtcNow())) throw HttpError(409, "That user name is taken.");
        Reply(res, 201, "Account created.");
    }

    void Details(const Request& req, Response& res, std::optional<std::int64_t> viewer) {
        auto d = store.Details(PathId(req), viewer);
        if (!d) throw HttpError(404, "Not found.");
        Json::Value o = SummaryJson(d->summary);
        o["description"] = d->description ? Json::Value(*d->description) : Json::Value(nullptr);
        o["version"] = d->version;
        o["createdAt"] = d->createdAt;
        o["fileSize"] = d->fileSize;
        o["fav"] = d->favourites;
        o["isFav"] = d->isFav;
        ReplyJson(res, o);
    }

    void Download(const Request& req, Response& res) {
        auto file = store.Download(PathId(req));
        if (!file) throw HttpError(404, "Not found.");
        res.set_content(*file, "application/octet-stream");
    }

    void Favourite(const Request& req, Response& res, bool on) {
        UserRecord user = RequireUser(req);
        // Marking an entry that is already marked, or unmarking one that is not, still answers
        // "Done.", so a client can repeat the request.
        Answer(res, store.SetFavourite(user.id, BodyId(ReadJson(req)), on), "Done.", "");
    }

    void Edit(const Request& req, Response& res) {
        UserRecord user = RequireUser(req);
        Json::Value body = ReadJson(req);
        const std::string title = CheckedText(body, "title", false);
        const std::string description = CheckedText(body, "description", true);
        // Has to follow the CheckedText calls, because the lengths are counted by Utf16Length,
        // which needs well-formed UTF-8. Upload keeps the same order.
        CheckTitleAndDescription(title, description);
        Answer(res, store.Edit(user.id, BodyId(body), title, description), "Saved.", "You can only edit your own uploads.");
    }

    void CheckTitleAndDescription(const std::string& title, const std::string& description) {
        if (title.empty()) throw HttpError(400, "The title cannot be empty.");
        // The limits count UTF-16 units, not bytes or visible characters: three emoji of four
        // bytes each count as 6.
        if (Utf16Length(title) > options.maxTitleLength)
            throw HttpError(400, "The title is longer than " + std::to_string(options.maxTitleLength) + " characters.");
        if (Utf16Length(description) > options.maxDescriptionLength)
            throw HttpError(400, "The description is longer than " + std::to_string(options.maxDescriptionLength) + " characters.");
    }

    void ReportEntry(const Request& req, Response& res) {
        UserRecord user = RequireUser(req);
        Json::Value body = ReadJson(req);
        const std::string reason = CheckedText(body, "reason", true);
        const std::size_t length = Utf16Length(reason);
        // The lower bound is fixed while the upper one comes from the options, and both count
        // UTF-16 units.
        if (length < 10) throw HttpError(400, "The length of the reason must be no less than 10.");
        if (length > options.maxReasonLength) throw HttpError(400, "The reason is too long.");
        Answer(res, store.AddReport(user.id, BodyId(body), reason, UtcNow()), "Report submitted!", "");
    }

    void Upload(const Request& req, Response& res) {
        UserRecord user = RequireUser(req);
        if (!req.is_multipart_form_data()) throw HttpError(400, "The upload is not a form.");
        // A field that was not sent becomes an empty text, so the checks below treat missing and
        // empty alike.
        auto field = [&req](const char* name) { return req.has_file(name) ? req.get_file_value(name).content : std::string(); };
        const std::string title = field("title");
        const std::string description = field("description");
        const std::string file = field("file");
        const std::string thumbnail = field("thumbnail");
        if (!IsCleanText(title, false)) throw HttpError(400, "The title holds characters that are not allowed.");
        if (!IsCleanText(description, true)) throw HttpError(400, "The description holds characters that are not allowed.");
        CheckTitleAndDescription(title, description);
        // Cheap size tests come before the picture is decoded and the save inspected, so oversized
        // input is turned away early. maxFileBytes limits the file as uploaded; the separate
        // maxInflatedBytes goes to InspectSave.
        if (file.empty()) throw HttpError(400, "The upload has no file.");
        if (file.size() > options.maxFileBytes) throw HttpError(413, "The file is too large.");
        if (thumbnail.size() > options.maxThumbnailBytes) throw HttpError(413, "The picture is too large.");
        CheckThumbnail(thumbnail);
        SaveSummary save = InspectSave(file, options.maxInflatedBytes);
        // The status depends on the exact words of the error. If InspectSave words it differently,
        // the reply becomes a 400 instead of a 413.
        if (!save.valid) throw HttpError(save.error == "The saved room is too large." ? 413 : 400, save.error);

        NewEntry entry;
        entry.authorId = user.id;
        entry.title = title;
        // An empty description stays unset and is stored as NULL, the same result as clearing it
        // through Edit.
        if (!description.empty()) entry.description = description;
        // Taken from the inspected save, not from a form field, so the uploader does not type it
        // in.
        entry.version = save.version;
        entry.createdAt = UtcNow();
        entry.file = file;
        entry.thumbnail = thumbnail;
        Json::Value o = Json::Value::object();
        o["id"] = store.AddEntry(entry);
        ReplyJson(res, o);
    }

    void CheckThumbnail(const std::string& bytes) {
        // Widened before it is squared, so the product is computed in 64 bits. With a side of 512
        // it is 262,144, an area that a picture of 1 by 262,144 also has, which is why each side
        // is tested separately after decoding.
        const auto side = static_cast<std::uint64_t>(options.maxThumbnailSide);
        try {
            auto image = platform::Image::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), side * side);
            // This HttpError is thrown inside the try but is not a DecodeError, so it passes the
            // catch below and keeps its own message.
            if (image.width > options.maxThumbnailSide || image.height > options.maxThumbnailSide)
                throw HttpError(400, "The picture is larger than " + std::to_string(options.maxThumbnailSide) + " pixels a side.");
        } catch (const platform::DecodeError&) {
            throw HttpError(400, "The picture is not a PNG or JPEG image.");
        }
    }
};

WebService::WebService(Store& store, ServiceOptions options) : impl_(std::make_unique<Impl>(store, options)) {
    auto& server = impl_->server;
    // Zero or a negative setting becomes one thread. The connection limit is set to the same
    // number, which is enough because each Store call gives its connection back before a handler
    // makes the next one.
    const int threads = options.threads > 0 ? options.threads : 1;
    impl_->store.database().SetMaxConnections(static_cast<std::size_t>(threads));
    // The server takes ownership of the pool returned here, so nothing in this class deletes it.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // Room for the largest allowed upload and its form; anything longer is refused unread (413).
    server.set_payload_max_length(options.maxFileBytes + options.maxThumbnailBytes + 64 * 1024);
    server.set_keep_alive_max_count(1000);
    // Replies go out whole at once: small ones would otherwise wait for the client's delayed ACK.
    server.set_tcp_nodelay(true);
    impl_->Routes();
}

// Stopping here joins the listening thread before impl_ is destroyed.
WebService::~WebService() { Stop(); }

// Port 0 lets the system pick a free port. The result is the port really bound, or -1 on failure,
// and port() repeats it later.
int WebService::Bind(const std::string& host, int port) {
    if (port == 0) {
        impl_->port = impl_->server.bind_to_any_port(host);
    } else {
        impl_->port = impl_->server.bind_to_port(host, port) ? port : -1;
    }
    return impl_->port;
}

void WebService::Run() { impl_->server.listen_after_bind(); }

void WebService::Start() {
    // Reset before the thread starts; a value left from an earlier run would end the wait below
    // too soon.
    impl_->ended = false;
    impl_->thread = std::thread([this] {
        impl_->server.listen_after_bind();
        // Set when listening ends for whatever reason. If it fails at once, is_running may not
        // turn true, and this flag is what lets Start return.
        impl_->ended = true;
    });
    // Stop() only reaches a server that is already listening: wait for that (or for its failure).
    while (!impl_->server.is_running() && !impl_->ended) std::this_thread::yield();
}

void WebService::Stop() {
    impl_->server.stop();
    // The thread is joinable only after Start and until the first join, so Stop can be called
    // twice, or after Run, and the destructor can call it again.
    if (impl_->thread.joinable()) impl_->thread.join();
}

int WebService::port() const { return impl_->port; }

}  // namespace qx::server
