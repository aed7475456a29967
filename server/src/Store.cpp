/*
 * Stores accounts, sign-in tokens, gallery entries, favourites, reports and giveaway codes in SQL
 * tables and turns result rows back into plain records. Each query method borrows one connection
 * for the length of its call, binds its values as $n parameters and reads columns by position, so
 * a SELECT list and the code reading it must change together. Steps that belong together, such as
 * a favourite and its counter, run in a Transaction that takes effect at Commit. The gallery lists
 * share one paging query, which returns a total and one page of rows.
 */
#include "Store.h"

#include <algorithm>
#include <cctype>

namespace qx::server {
namespace {

// Inserts and lookups on username_key both go through here, so "Ann" and "ANN" meet at the key
// "ann". Changing the rule would leave stored keys that no lookup produces. The lambda takes an
// unsigned char because std::tolower is undefined for negative values.
std::string NameKey(const std::string& name) {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

// A LIKE pattern that finds `text` anywhere, with the pattern's own characters taken literally.
std::string ContainsPattern(const std::string& text) {
    // The text 50%_a becomes %50\%\_a%: the outer signs match whatever surrounds it, the inner
    // ones only themselves. The backslash escapes because List names it in its ESCAPE clause.
    std::string out = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    out += '%';
    return out;
}

// Reads by position, so a query must select its columns in the order of kUserColumns, as the join
// in UserByToken also does.
UserRecord ToUser(const SqlRow& r) {
    return UserRecord{r.Int(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4)};
}

constexpr const char* kUserColumns = "id, username, email, password_hash, registered_at";
// Page reads this list and kLaterPageColumns with the same indexes, so the two must keep the same
// columns in the same order. This one needs users joined as u.
constexpr const char* kListColumns = "e.id, e.title, e.downloads, e.author_id, COALESCE(u.username, '')";
// The same columns for a later page of a list: the author's name is looked up only for the rows on
// the page, where the join would also look it up for every row the OFFSET skips. On the first page
// the join is the cheaper of the two.
constexpr const char* kLaterPageColumns =
    "e.id, e.title, e.downloads, e.author_id, COALESCE((SELECT u.username FROM users u WHERE u.id = e.author_id), '')";
// Keeps page * pageSize inside 64 bits: at 50 rows a page the largest offset is 5,000,000,000, far
// below the limit of about 9.2e18.
constexpr std::int64_t kMaxPage = 100'000'000;

}  // namespace

Store::Store(std::unique_ptr<Database> database) : database_(std::move(database)) {}
Store::~Store() = default;

void Store::Migrate() {
    auto c = database_->Acquire();
    database_->Migrate(*c, database_->SchemaStatements());
}

std::optional<std::int64_t> Store::AddUser(const std::string& username, const std::string& email,
                                           const std::string& passwordHash, const std::string& now) {
    auto c = database_->Acquire();
    // The conflict is settled inside the INSERT, so of two calls racing for one name only one gets
    // a row back. The other sees an empty result, not an error, and returns nullopt.
    auto r = c->Query(
        "INSERT INTO users (username, username_key, email, password_hash, registered_at) VALUES ($1, $2, $3, $4, $5)"
        " ON CONFLICT (username_key) DO NOTHING RETURNING id",
        {username, NameKey(username), email, passwordHash, now});
    if (r.rows.empty()) return std::nullopt;
    return r.rows[0].Int(0);
}

std::optional<UserRecord> Store::FindUser(const std::string& username) {
    auto c = database_->Acquire();
    auto r = c->Query(std::string("SELECT ") + kUserColumns + " FROM users WHERE username_key = $1", {NameKey(username)});
    if (r.rows.empty()) return std::nullopt;
    return ToUser(r.rows[0]);
}

std::optional<UserRecord> Store::FindUserById(std::int64_t id) {
    auto c = database_->Acquire();
    auto r = c->Query(std::string("SELECT ") + kUserColumns + " FROM users WHERE id = $1", {id});
    if (r.rows.empty()) return std::nullopt;
    return ToUser(r.rows[0]);
}

bool Store::RemoveUser(const std::string& username) {
    auto c = database_->Acquire();
    Transaction t(*c);
    auto user = c->Query("SELECT id FROM users WHERE username_key = $1", {NameKey(username)});
    if (user.rows.empty()) return false;
    const std::int64_t id = user.rows[0].Int(0);
    // Their favourites go with the account: the counts they added go too.
    c->Query("UPDATE entries SET fav_count = fav_count - 1 WHERE id IN (SELECT entry_id FROM favourites WHERE user_id = $1)", {id});
    // Must come after the count update, whose subquery still needs this user's rows in favourites
    // to know which entries to lower.
    c->Query("DELETE FROM users WHERE id = $1", {id});
    t.Commit();
    return true;
}

bool Store::SetPassword(const std::string& username, const std::string& passwordHash) {
    auto c = database_->Acquire();
    Transaction t(*c);
    // RETURNING id shows whether the name exists and supplies the id for the token delete. The
    // shared transaction makes the new password and the end of old sign-ins take effect together.
    auto r = c->Query("UPDATE users SET password_hash = $1 WHERE username_key = $2 RETURNING id", {passwordHash, NameKey(username)});
    if (r.rows.empty()) return false;
    // A new password ends every sign-in made with the old one.
    c->Query("DELETE FROM tokens WHERE user_id = $1", {r.rows[0].Int(0)});
    t.Commit();
    return true;
}

void Store::SetAvatar(std::int64_t userId, const std::string& image) {
    auto c = database_->Acquire();
    c->Query("UPDATE users SET avatar = $1 WHERE id = $2", {Blob{image}, userId});
}

std::string Store::Avatar(std::int64_t userId) {
    auto c = database_->Acquire();
    auto r = c->Query("SELECT avatar FROM users WHERE id = $1", {userId});
    // An unknown id gives an empty text too, so a caller that must tell it from a user without a
    // picture has to look the user up first.
    return r.rows.empty() ? std::string() : r.rows[0].Text(0);
}

void Store::AddToken(const std::string& tokenHash, std::int64_t userId, const std::string& now) {
    auto c = database_->Acquire();
    c->Query("INSERT INTO tokens (token_hash, user_id, created_at) VALUES ($1, $2, $3)", {tokenHash, userId, now});
}

std::optional<UserRecord> Store::UserByToken(const std::string& tokenHash) {
    auto c = database_->Acquire();
    auto r = c->Query("SELECT u.id, u.username, u.email, u.password_hash, u.registered_at FROM tokens t"
                      " JOIN users u ON u.id = t.user_id WHERE t.token_hash = $1",
                      {tokenHash});
    if (r.rows.empty()) return std::nullopt;
    return ToUser(r.rows[0]);
}

void Store::RevokeToken(const std::string& tokenHash) {
    auto c = database_->Acquire();
    c->Query("DELETE FROM tokens WHERE token_hash = $1", {tokenHash});
}

std::int64_t Store::RevokeTokens(std::int64_t userId) {
    auto c = database_->Acquire();
    return c->Query("DELETE FROM tokens WHERE user_id = $1", {userId}).changes;
}

// The entry and its bytes go into two tables in one transaction, so a failed second insert leaves
// no entry without a file. Storing the size in entries lets Details report it without reading the
// file.
std::int64_t Store::AddEntry(const NewEntry& e) {
    auto c = database_->Acquire();
    Transaction t(*c);
    SqlValue description = e.description ? SqlValue(*e.description) : SqlValue(std::monostate{});
    auto r = c->Query(
        "INSERT INTO entries (author_id, title, description, version, created_at, file_size) VALUES ($1, $2, $3, $4, $5, $6)"
        " RETURNING id",
        {e.authorId, e.title, description, e.version, e.createdAt, static_cast<std::int64_t>(e.file.size())});
    const std::int64_t id = r.rows.at(0).Int(0);
    c->Query("INSERT INTO entry_files (entry_id, file, thumbnail) VALUES ($1, $2, $3)", {id, Blob{e.file}, Blob{e.thumbnail}});
    t.Commit();
    return id;
}

// The condition, order and join are pasted into the SQL, so callers pass fixed text there and put
// outside values in params, numbered from $1.
ListPage Store::Page(const std::string& where, std::vector<SqlValue> params, const std::string& order,
                     std::int64_t page, std::int64_t pageSize, const std::string& join) {
    page = std::clamp<std::int64_t>(page, 0, kMaxPage);
    // The whole gallery is counted with no WHERE at all, which SQLite answers from the b-tree's
    // page headers instead of stepping through every row.
    const std::string condition = where.empty() ? std::string() : " WHERE " + where;
    const std::string from = " FROM entries e " + join + condition;
    const std::string select =
        page == 0 ? std::string("SELECT ") + kListColumns + " FROM entries e LEFT JOIN users u ON u.id = e.author_id " + join + condition
                  : std::string("SELECT ") + kLaterPageColumns + from;
    auto c = database_->Acquire();
    ListPage result;
    result.total = c->Query("SELECT COUNT(*)" + from, params).rows.at(0).Int(0);
    // The count has to run before these are added, because its text has no placeholders for them.
    // With one condition value the query ends in LIMIT $2 OFFSET $3, and page 2 at 20 rows skips
    // 40.
    params.push_back(pageSize);
    params.push_back(page * pageSize);
    auto rows = c->Query(select + " ORDER BY " + order + " LIMIT $" +
                             std::to_string(params.size() - 1) + " OFFSET $" + std::to_string(params.size()),
                         params);
    for (const SqlRow& r : rows.rows) result.entries.push_back({r.Int(0), r.Text(1), r.Int(2), r.OptionalInt(3), r.Text(4)});
    return result;
}

ListPage Store::List(const std::string& query, ListOrder order, std::int64_t page, std::int64_t pageSize) {
    static const std::string kAuthor = "author:";
    std::string where;
    std::vector<SqlValue> params;
    // Searching backwards from position 0 can match only at the start, so "my author:x" is still a
    // title search. For an unknown author the subquery is NULL, which equals no author_id, and the
    // list comes back empty.
    if (query.rfind(kAuthor, 0) == 0) {
        where = "e.author_id = (SELECT id FROM users WHERE username_key = $1)";
        params.push_back(NameKey(query.substr(kAuthor.size())));
    } else if (!query.empty()) {
        where = "LOWER(e.title) LIKE LOWER($1) ESCAPE '\\'";
        params.push_back(ContainsPattern(query));
    }
    // The id breaks ties between equal counts or dates. Without it the order of equal rows is
    // open, and an entry could appear on two pages or on none.
    const char* orderBy = order == ListOrder::Favourites ? "e.fav_count DESC, e.id DESC"
                          : order == ListOrder::Downloads ? "e.downloads DESC, e.id DESC"
                                                          : "e.created_at DESC, e.id DESC";
    return Page(where, std::move(params), orderBy, page, pageSize);
}

ListPage Store::Favourites(std::int64_t userId, std::int64_t page, std::int64_t pageSize) {
    return Page("f.user_id = $1", {userId}, "e.created_at DESC, e.id DESC", page, pageSize,
                "JOIN favourites f ON f.entry_id = e.id");
}

ListPage Store::Own(std::int64_t userId, std::int64_t page, std::int64_t pageSize) {
    return Page("e.author_id = $1", {userId}, "e.created_at DESC, e.id DESC", page, pageSize);
}

std::optional<EntryDetails> Store::Details(std::int64_t id, std::optional<std::int64_t> viewer) {
    auto c = database_->Acquire();
    // Without a viewer, 0 only fills the $2 placeholder; isFav also tests viewer, so that count
    // has no effect. Columns 0 to 4 come from kListColumns and the added ones are 5 to 10.
    auto r = c->Query(std::string("SELECT ") + kListColumns +
                          ", e.description, e.version, e.created_at, e.file_size, e.fav_count,"
                          " (SELECT COUNT(*) FROM favourites f WHERE f.entry_id = e.id AND f.user_id = $2)"
                          " FROM entries e LEFT JOIN users u ON u.id = e.author_id WHERE e.id = $1",
                      {id, viewer ? SqlValue(*viewer) : SqlValue(std::int64_t{0})});
    if (r.rows.empty()) return std::nullopt;
    const SqlRow& row = r.rows[0];
    EntryDetails d;
    d.summary = {row.Int(0), row.Text(1), row.Int(2), row.OptionalInt(3), row.Text(4)};
    d.description = row.OptionalText(5);
    d.version = row.Text(6);
    d.createdAt = row.Text(7);
    d.fileSize = row.Int(8);
    d.favourites = row.Int(9);
    d.isFav = viewer && row.Int(10) > 0;
    return d;
}

std::optional<std::string> Store::Download(std::int64_t id) {
    auto c = database_->Acquire();
    auto r = c->Query("SELECT file FROM entry_files WHERE entry_id = $1", {id});
    if (r.rows.empty()) return std::nullopt;
    // Runs after the lookup, so an unknown id counts nothing, while repeated downloads each add
    // one.
    c->Query("UPDATE entries SET downloads = downloads + 1 WHERE id = $1", {id});
    return r.rows[0].Text(0);
}

std::optional<std::string> Store::Thumbnail(std::int64_t id) {
    auto c = database_->Acquire();
    auto r = c->Query("SELECT thumbnail FROM entry_files WHERE entry_id = $1", {id});
    if (r.rows.empty()) return std::nullopt;
    return r.rows[0].Text(0);
}

Outcome Store::SetFavourite(std::int64_t userId, std::int64_t id, bool favourite) {
    auto c = database_->Acquire();
    Transaction t(*c);
    if (c->Query("SELECT id FROM entries WHERE id = $1", {id}).rows.empty()) return Outcome::NotFound;
    // Holds the rows really added or removed: marking the same entry twice gives 1, then 0. Moving
    // the counter only on a real change keeps fav_count in step with the favourites table.
    const std::int64_t changed =
        favourite ? c->Query("INSERT INTO favourites (user_id, entry_id) VALUES ($1, $2) ON CONFLICT DO NOTHING", {userId, id}).changes
                  : c->Query("DELETE FROM favourites WHERE user_id = $1 AND entry_id = $2", {userId, id}).changes;
    if (changed > 0) {
        c->Query(favourite ? "UPDATE entries SET fav_count = fav_count + 1 WHERE id = $1"
                           : "UPDATE entries SET fav_count = fav_count - 1 WHERE id = $1",
                 {id});
    }
    t.Commit();
    return Outcome::Done;
}

Outcome Store::Edit(std::int64_t userId, std::int64_t id, const std::string& title, const std::string& description) {
    auto c = database_->Acquire();
    auto owner = c->Query("SELECT author_id FROM entries WHERE id = $1", {id});
    if (owner.rows.empty()) return Outcome::NotFound;
    // An entry whose author is gone has an empty optional here, which differs from any userId, so
    // nobody can edit it.
    if (owner.rows[0].OptionalInt(0) != userId) return Outcome::Forbidden;
    SqlValue text = description.empty() ? SqlValue(std::monostate{}) : SqlValue(description);
    // The author is tested again because no transaction spans the two statements. An entry deleted
    // in between matches no row and is answered with NotFound.
    auto r = c->Query("UPDATE entries SET title = $1, description = $2 WHERE id = $3 AND author_id = $4", {title, text, id, userId});
    return r.changes > 0 ? Outcome::Done : Outcome::NotFound;
}

Outcome Store::Remove(std::int64_t userId, std::int64_t id) {
    auto c = database_->Acquire();
    auto owner = c->Query("SELECT author_id FROM entries WHERE id = $1", {id});
    if (owner.rows.empty()) return Outcome::NotFound;
    if (owner.rows[0].OptionalInt(0) != userId) return Outcome::Forbidden;
    auto r = c->Query("DELETE FROM entries WHERE id = $1 AND author_id = $2", {id, userId});
    return r.changes > 0 ? Outcome::Done : Outcome::NotFound;
}

Outcome Store::AddReport(std::int64_t userId, std::int64_t id, const std::string& reason, const std::string& now) {
    auto c = database_->Acquire();
    // One read serves two ends: no row means no such entry, and the title is copied so the report
    // keeps it even after a later edit.
    auto entry = c->Query("SELECT title FROM entries WHERE id = $1", {id});
    if (entry.rows.empty()) return Outcome::NotFound;
    c->Query("INSERT INTO reports (entry_id, entry_title, reporter_id, reason, created_at) VALUES ($1, $2, $3, $4, $5)",
             {id, entry.rows[0].Text(0), userId, reason, now});
    return Outcome::Done;
}

std::vector<Report> Store::Reports() {
    auto c = database_->Acquire();
    std::vector<Report> out;
    for (const SqlRow& r : c->Query("SELECT id, entry_id, entry_title, reporter_id, reason, created_at FROM reports ORDER BY id").rows)
        out.push_back({r.Int(0), r.Int(1), r.Text(2), r.OptionalInt(3), r.Text(4), r.Text(5)});
    return out;
}

void Store::AddCode(const std::string& code, std::int64_t cash, double btc, std::int64_t maxUses) {
    auto c = database_->Acquire();
    // Adding an existing code replaces its reward and limit but leaves uses alone, so earlier uses
    // still count against the new limit.
    c->Query("INSERT INTO codes (code, cash, btc, max_uses) VALUES ($1, $2, $3, $4) ON CONFLICT (code) DO UPDATE"
             " SET cash = excluded.cash, btc = excluded.btc, max_uses = excluded.max_uses",
             {code, cash, btc, maxUses});
}

Store::RedeemResult Store::Redeem(const std::string& code, Reward& reward) {
    auto c = database_->Acquire();
    // Testing the limit and counting the use in one statement stops two requests from both taking
    // the last use. A max_uses of 0 means no limit. With max_uses 3 and uses 2, uses becomes 3;
    // the next call finds 3 < 3 false and gets no row.
    auto r = c->Query("UPDATE codes SET uses = uses + 1 WHERE code = $1 AND (max_uses = 0 OR uses < max_uses) RETURNING cash, btc", {code});
    if (r.rows.empty()) {
        // An update without a row has two causes, told apart by whether the code exists at all.
        // The caller's reward stays untouched in both.
        return c->Query("SELECT 1 FROM codes WHERE code = $1", {code}).rows.empty() ? RedeemResult::Unknown : RedeemResult::UsedUp;
    }
    reward = {r.rows[0].Int(0), r.rows[0].Real(1)};
    return RedeemResult::Done;
}

}  // namespace qx::server
