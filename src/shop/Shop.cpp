/*
 * Turns the catalogue text into Shop objects and keeps the current one for the whole process. Load
 * reads the text, Parse walks its lists with a single Reader, and the result replaces what
 * Current() holds. Mistakes in the data do not escape as exceptions: Field and Entry throw,
 * Entries catches for each entry, and the messages gather in one list that Load logs and returns.
 * Items are shared pointers, so the lists AllItems builds point to the catalogue's own entries.
 */
#include "shop/Shop.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"

namespace qx::shop {

using nlohmann::json;

namespace {

// Never holds null: it starts with an empty catalogue, and Load and SetCatalogue put a real object
// in its place, so Catalogue() can dereference it unchecked.
std::shared_ptr<const Shop>& Current() {
    static std::shared_ptr<const Shop> shop = std::make_shared<Shop>();
    return shop;
}

// An absent or null field gives the fallback, while a value the JSON library cannot convert throws
// with the entry's position. Numbers are converted, not refused: a price of 2.7 reads as 2.
template <class T>
T Field(const json& entry, const char* key, T fallback, const std::string& where) {
    auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) return fallback;
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        throw std::runtime_error(where + ": \"" + key + "\" has the wrong type");
    }
}

// One Reader serves a whole Parse, so names_ keeps names unique across pages, market and dark web,
// not just within one list.
class Reader {
public:
    explicit Reader(std::vector<std::string>& problems) : problems_(problems) {}

    std::vector<std::shared_ptr<ShopItem>> Entries(const json& list, const std::string& where) {
        std::vector<std::shared_ptr<ShopItem>> items;
        // A missing list arrives here as null and simply counts as empty; another kind of value is
        // reported.
        if (list.is_null()) return items;
        if (!list.is_array()) {
            problems_.push_back(where + " is not a list");
            return items;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            // Caught for each entry, so a broken one is reported and the rest of the list is still
            // read.
            try {
                if (auto item = Entry(list[i], at)) items.push_back(std::move(item));
            } catch (const std::exception& e) {
                problems_.push_back(e.what());
            }
        }
        return items;
    }

private:
    std::shared_ptr<ShopItem> Entry(const json& entry, const std::string& at) {
        if (!entry.is_object()) throw std::runtime_error(at + " is not an object");
        auto item = std::make_shared<ShopItem>();
        const std::string spawn = Field<std::string>(entry, "spawn", "", at);
        // With only "spawn": "Saw" given, the name is "Saw", and itemName below falls back to
        // "Saw" as well.
        item->name = Field<std::string>(entry, "name", spawn, at);
        const std::string where = at + " (" + item->name + ")";
        if (item->name.empty()) throw std::runtime_error(at + " has neither a name nor a spawn");
        if (item->name.find(',') != std::string::npos) throw std::runtime_error(where + ": a name may not hold a comma");
        // The name is claimed here, before the remaining fields are read, so an entry refused
        // further down still holds it against later ones.
        if (!names_.insert(item->name).second) throw std::runtime_error(where + ": the name is used twice");
        item->itemName = Field<std::string>(entry, "itemName", item->name, where);
        item->price = Field<int>(entry, "price", 0, where);
        item->bitcoin = Field<float>(entry, "bitcoin", 0.0f, where);
        item->large = Field<bool>(entry, "large", false, where);
        item->translateDescription = Field<bool>(entry, "translateDescription", true, where);
        item->description = Field<std::string>(entry, "description", "", where);
        item->spawnId = Field<std::string>(entry, "model", spawn, where);
        if (item->price < 0) throw std::runtime_error(where + ": a price cannot be negative");
        if (!spawn.empty()) {
            item->spawn = platform::Resources::Load("Components/" + spawn);
            // Reported but not thrown, so the entry stays in the list with a null spawn.
            if (!item->spawn) problems_.push_back(where + ": no template Components/" + spawn + " (the entry is sold out)");
        }
        return item;
    }

    std::vector<std::string>& problems_;
    std::set<std::string> names_;
};

}  // namespace

std::vector<std::shared_ptr<ShopItem>> Shop::AllItems() const {
    std::vector<std::shared_ptr<ShopItem>> all;
    for (const Page& page : pages) all.insert(all.end(), page.item.begin(), page.item.end());
    for (const auto* list : {&marketItems, &marketRandomItems, &darknet}) all.insert(all.end(), list->begin(), list->end());
    return all;
}

std::shared_ptr<ShopItem> Shop::Find(const std::string& name) const {
    // Goes through a freshly built list on each call; should a catalogue set by hand repeat a
    // name, the first in AllItems order wins.
    for (const auto& item : AllItems()) {
        if (item->name == name) return item;
    }
    return nullptr;
}

Shop Shop::Parse(const std::string& text, std::vector<std::string>& problems) {
    Shop shop;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        problems.push_back(std::string("the shop catalogue is not JSON: ") + e.what());
        return shop;
    }
    if (!doc.is_object()) {
        problems.push_back("the shop catalogue is not an object");
        return shop;
    }
    Reader reader(problems);
    if (const auto pages = doc.find("pages"); pages != doc.end() && pages->is_array()) {
        for (std::size_t i = 0; i < pages->size(); ++i) {
            const json& p = (*pages)[i];
            const std::string at = "pages[" + std::to_string(i) + "]";
            // The order matters: operator[] on a const object needs the key to exist, so
            // contains() comes first. A refused page is skipped with its entries, whose names stay
            // free.
            if (!p.is_object() || !p.contains("pageName") || !p["pageName"].is_string()) {
                problems.push_back(at + " needs a pageName");
                continue;
            }
            Page page;
            page.pageName = p["pageName"].get<std::string>();
            page.item = reader.Entries(p.value("item", json()), at + ".item");
            shop.pages.push_back(std::move(page));
        }
    } else {
        problems.push_back("the shop catalogue has no pages");
    }
    if (const auto market = doc.find("market"); market != doc.end() && market->is_object()) {
        shop.marketItems = reader.Entries(market->value("items", json()), "market.items");
        shop.marketRandomItems = reader.Entries(market->value("randomItems", json()), "market.randomItems");
        // The default replaces only a missing key; an explicit null comes through as null and is
        // reported as not a number, leaving marketRandomRate at its initial 0.2.
        const json rate = market->value("randomRate", json(0.2));
        if (rate.is_number()) shop.marketRandomRate = rate.get<float>();
        else problems.push_back("market.randomRate is not a number");
    }
    shop.darknet = reader.Entries(doc.value("darknet", json()), "darknet");
    return shop;
}

const Shop& Shop::Catalogue() { return *Current(); }

// Holding this pointer keeps a catalogue alive after Load or SetCatalogue replaces it; a plain
// reference from Catalogue() does not.
std::shared_ptr<const Shop> Shop::CatalogueShared() { return Current(); }

void Shop::SetCatalogue(std::shared_ptr<const Shop> shop) { Current() = shop ? std::move(shop) : std::make_shared<Shop>(); }

std::vector<std::string> Shop::Load() {
    std::vector<std::string> problems;
    const std::optional<std::string> text = platform::Resources::LoadText("shop.json");
    if (!text) {
        problems.push_back("assets/shop.json is missing: the shop is empty");
        Current() = std::make_shared<Shop>();
    } else {
        // The swap happens even when parsing fails: Parse then returns an empty Shop, so the
        // former catalogue does not stay current.
        Current() = std::make_shared<Shop>(Parse(*text, problems));
    }
    for (const std::string& p : problems) platform::Log::Error("shop: " + p);
    return problems;
}

}  // namespace qx::shop
