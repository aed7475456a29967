#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"

namespace qx::server {

struct UserRecord {
    std::int64_t id = 0;
    std::string username;
    std::string email;
    std::string passwordHash;
    std::string registeredAt;  // ISO 8601, UTC
};

// A row of a gallery list.
struct EntrySummary {
    std::int64_t id = 0;
    std::string title;
    std::int64_t downloads = 0;
    std::optional<std::int64_t> authorId;  // none once the author's account is gone
    std::string authorName;
};

struct EntryDetails {
    EntrySummary summary;
    std::optional<std::string> description;
    std::string version;
    std::string createdAt;
    std::int64_t fileSize = 0;
    std::int64_t favourites = 0;
    bool isFav = false;
};

struct ListPage {
    std::int64_t total = 0;
    std::vector<EntrySummary> entries;
};

enum class ListOrder { Date, Favourites, Downloads };

struct NewEntry {
    std::int64_t authorId = 0;
    std::string title;
    std::optional<std::string> description;
    std::string version;
    std::string createdAt;
    std::string file;       // the gzip-compressed save, as uploaded
    std::string thumbnail;  // PNG or JPEG bytes
};

struct Report {
    std::int64_t id = 0;
    std::int64_t entryId = 0;
    std::string entryTitle;
    std::optional<std::int64_t> reporterId;
    std::string reason;
    std::string createdAt;
};

struct Reward {
    std::int64_t cash = 0;
    double btc = 0;
};

// What happened to a change asked for by a user.
enum class Outcome { Done, NotFound, Forbidden };

// Everything the service keeps, on either database. Safe to use from many threads at once: each
// call borrows a pooled connection, and nothing is cached in the process, so several servers can
// share one PostgreSQL database.
class Store {
public:
    explicit Store(std::unique_ptr<Database> database);
    ~Store();
    // Creates what is missing of the schema.
    void Migrate();
    Database& database() { return *database_; }

    // Accounts. Names are unique regardless of case; AddUser gives nothing when the name is taken.
    std::optional<std::int64_t> AddUser(const std::string& username, const std::string& email,
                                        const std::string& passwordHash, const std::string& now);
    std::optional<UserRecord> FindUser(const std::string& username);
    std::optional<UserRecord> FindUserById(std::int64_t id);
    bool RemoveUser(const std::string& username);
    bool SetPassword(const std::string& username, const std::string& passwordHash);
    void SetAvatar(std::int64_t userId, const std::string& image);
    // The stored picture; an empty text when the user has none.
    std::string Avatar(std::int64_t userId);

    // Sign-in tokens, kept by their hash only.
    void AddToken(const std::string& tokenHash, std::int64_t userId, const std::string& now);
    std::optional<UserRecord> UserByToken(const std::string& tokenHash);
    void RevokeToken(const std::string& tokenHash);
    std::int64_t RevokeTokens(std::int64_t userId);

    // The gallery. Pages are zero-based.
    std::int64_t AddEntry(const NewEntry& entry);
    // `query` is a part of the title (any case), or "author:" and an author's name.
    ListPage List(const std::string& query, ListOrder order, std::int64_t page, std::int64_t pageSize);
    ListPage Favourites(std::int64_t userId, std::int64_t page, std::int64_t pageSize);
    ListPage Own(std::int64_t userId, std::int64_t page, std::int64_t pageSize);
    std::optional<EntryDetails> Details(std::int64_t id, std::optional<std::int64_t> viewer);
    // The stored file; counts a download.
    std::optional<std::string> Download(std::int64_t id);
    std::optional<std::string> Thumbnail(std::int64_t id);
    Outcome SetFavourite(std::int64_t userId, std::int64_t id, bool favourite);
    Outcome Edit(std::int64_t userId, std::int64_t id, const std::string& title, const std::string& description);
    Outcome Remove(std::int64_t userId, std::int64_t id);
    Outcome AddReport(std::int64_t userId, std::int64_t id, const std::string& reason, const std::string& now);
    std::vector<Report> Reports();

    // Giveaway codes. Redeem counts a use and gives nothing for an unknown code or one used up.
    void AddCode(const std::string& code, std::int64_t cash, double btc, std::int64_t maxUses);
    enum class RedeemResult { Done, Unknown, UsedUp };
    RedeemResult Redeem(const std::string& code, Reward& reward);

private:
    // `where` is empty for every entry.
    ListPage Page(const std::string& where, std::vector<SqlValue> params, const std::string& order,
                  std::int64_t page, std::int64_t pageSize, const std::string& join = "");

    std::unique_ptr<Database> database_;
};

}  // namespace qx::server
