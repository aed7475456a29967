// The game's web service on loopback (SQLite): gallery list pages and save downloads per second,
// each against the same bytes served as a static file by the same HTTP library, in one run.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "LocalService.h"
#include "Secrets.h"
#include "Text.h"
#include "platform/codec/Gzip.h"
#include "platform/codec/Image.h"
#include "platform/storage/FileSystem.h"

using namespace qx;

namespace {

constexpr int kEntries = 500;
constexpr int kClients = 4;
constexpr int kListPage = 3;
// Comes out as {"q":"","page":3,"sort":""}. The set-up probe and the timed requests send the same
// body, so the static twin holds the answer to the very question being timed.
const std::string kListBody = R"({"q":"","page":)" + std::to_string(kListPage) + R"(,"sort":""})";

// One service and one static server for the whole run, both with the same thread pool size.
struct Servers {
    std::string folder;
    std::unique_ptr<server::LocalService> service;
    httplib::Server files;
    std::thread filesThread;
    int filesPort = 0;
    // Ends as the id of the last entry added, the one both the probe and ServiceDownload fetch.
    std::int64_t downloadId = 0;

    Servers() {
        // The process id keeps two runs at the same time from sharing a database or static files.
        folder = (std::filesystem::temp_directory_path() / ("vexlor-bench-" + std::to_string(::getpid()))).string();
        // Creates the parent folder as well, which must exist before the database is opened in it.
        std::filesystem::create_directories(folder + "/static");
        service = std::make_unique<server::LocalService>(server::OpenSqlite(folder + "/db.sqlite3"));
        const auto author = service->AddUser("Bencher", "correct horse");
        // A room of a realistic size: a 128 × 128 picture in its header and some content.
        std::string content = R"({"items":[)";
        // The comma goes before every item but the first, which keeps the list valid JSON.
        for (int i = 0; i < 400; ++i) content += std::string(i ? "," : "") + R"({"spawnId":"Desk","id":)" + std::to_string(i) + "}";
        content += "]}";
        // 128 × 128 pixels of four bytes make 65,536 bytes, all of one value.
        std::vector<std::uint8_t> rgba(128 * 128 * 4, 128);
        auto png = platform::Image::EncodePng(rgba.data(), 128, 128, false);
        // The file is one header line, a newline and then the content, compressed together.
        auto file = platform::Gzip::Compress(R"({"version":"0.1.0","roomName":"Bench"})" "\n" + content);
        // All entries carry the same file and picture; the number in the title tells them apart.
        for (int i = 0; i < kEntries; ++i) {
            server::NewEntry e;
            e.authorId = author;
            e.title = "Room " + std::to_string(i);
            e.version = "0.1.0";
            e.createdAt = server::UtcNow();
            e.file.assign(file.begin(), file.end());
            e.thumbnail.assign(png.begin(), png.end());
            downloadId = service->store().AddEntry(e);
        }
        // The static twins: the very bytes the service answers with.
        httplib::Client probe("127.0.0.1", service->port());
        // Asked only after all the entries are stored, so the list answer is the one the timed
        // requests will get.
        auto list = probe.Post("/gallery/list", kListBody, "application/json");
        auto download = probe.Get("/gallery/visitor/download/" + std::to_string(downloadId));
        platform::FileSystem::WritePlain(folder + "/static/list.json", list ? list->body : "");
        platform::FileSystem::WritePlain(folder + "/static/file.dat", download ? download->body : "");

        // The library takes ownership of the pool returned here and deletes it when the server
        // stops listening.
        files.new_task_queue = [] { return new httplib::ThreadPool(server::ServiceOptions{}.threads); };
        // A client's connection is closed after this many requests, so a high limit keeps
        // reconnecting a small part of the static side's time.
        files.set_keep_alive_max_count(1000);
        files.set_tcp_nodelay(true);
        files.set_mount_point("/static", folder + "/static");
        // Binding comes before the thread starts, so the port is known here and already reserved
        // when clients ask for it.
        filesPort = files.bind_to_any_port("127.0.0.1");
        // Listening blocks until stop is called, so it needs its own thread. The wait that follows
        // keeps the constructor from returning before the server runs.
        filesThread = std::thread([this] { files.listen_after_bind(); });
        while (!files.is_running()) std::this_thread::yield();
    }
    ~Servers() {
        // Makes the listening call return; joining first would wait forever.
        files.stop();
        filesThread.join();
        // The service goes before the folder, since its database file lives there.
        service.reset();
        // With an error code the removal reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// Initialisation of a local static happens once even when several benchmark threads arrive
// together. The servers stop and the folder is removed when the program exits.
Servers& Shared() {
    static Servers servers;
    return servers;
}

// Each benchmark thread is one player's client, keeping its connection open like curl does.
void Requests(benchmark::State& state, int port, const std::function<httplib::Result(httplib::Client&)>& call) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        auto res = call(client);
        // A request that never got an answer has no response to read, so that is tested before the
        // status. One failure ends this thread's loop and marks the run as failed, so no rate is
        // built on error pages.
        if (!res || res->status != 200) {
            state.SkipWithError("a request failed");
            break;
        }
        bytes += static_cast<std::int64_t>(res->body.size());
    }
    // Counts this thread's requests only; the library adds up the threads, so the reported rate is
    // that of all four clients.
    state.SetItemsProcessed(state.iterations());
    // Response bodies only, without headers.
    state.SetBytesProcessed(bytes);
}

void ServiceList(benchmark::State& state) {
    Requests(state, Shared().service->port(), [](httplib::Client& c) { return c.Post("/gallery/list", kListBody, "application/json"); });
}
void StaticList(benchmark::State& state) {
    Requests(state, Shared().filesPort, [](httplib::Client& c) { return c.Get("/static/list.json"); });
}
void ServiceDownload(benchmark::State& state) {
    // Built before the timed loop, so forming the path is not part of a request's cost.
    const std::string path = "/gallery/visitor/download/" + std::to_string(Shared().downloadId);
    Requests(state, Shared().service->port(), [&](httplib::Client& c) { return c.Get(path); });
}
void StaticDownload(benchmark::State& state) {
    Requests(state, Shared().filesPort, [](httplib::Client& c) { return c.Get("/static/file.dat"); });
}

// The same list page straight from the store, without HTTP: the database's share of a list request.
void StoreList(benchmark::State& state) {
    server::Store& store = Shared().service->store();
    // Asks for the same page number and empty search as kListBody, with the default page size.
    // Comparing its rate with ServiceList shows how much the layers above the store add.
    for (auto _ : state) benchmark::DoNotOptimize(store.List("", server::ListOrder::Date, kListPage, server::ServiceOptions{}.pageSize));
    state.SetItemsProcessed(state.iterations());
}

class Ratio : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perSecond;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // The library derives this counter from SetItemsProcessed. A run without it leaves no
            // entry, and a later run of the same function replaces the earlier one.
            auto it = r.counters.find("items_per_second");
            if (it != r.counters.end()) perSecond[r.run_name.function_name] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

// Clients spend much of their time waiting for the server, so a rate based on their processor time
// would come out too high; real time counts the waiting.
BENCHMARK(ServiceList)->Threads(kClients)->UseRealTime();
BENCHMARK(StaticList)->Threads(kClients)->UseRealTime();
BENCHMARK(StoreList)->Threads(kClients)->UseRealTime();
BENCHMARK(ServiceDownload)->Threads(kClients)->UseRealTime();
BENCHMARK(StaticDownload)->Threads(kClients)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Shared();  // set up before the clocks start
    Ratio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Gives 0 when either side is absent or has no rate. Otherwise 6,000 against 10,000 requests
    // per second gives 0.60, above the goal of 0.5.
    auto ratio = [&](const char* a, const char* b) {
        auto x = reporter.perSecond.find(a), y = reporter.perSecond.find(b);
        return x == reporter.perSecond.end() || y == reporter.perSecond.end() || y->second <= 0 ? 0.0 : x->second / y->second;
    };
    // Looking up a benchmark that did not run adds a zero entry, so a filtered run still prints
    // this line, with 0 in its place.
    std::printf("list requests/s: service %.0f, static file %.0f, ratio %.2f (goal at least 0.5)\n",
                reporter.perSecond["ServiceList"], reporter.perSecond["StaticList"], ratio("ServiceList", "StaticList"));
    std::printf("download requests/s: service %.0f, static file %.0f, ratio %.2f\n", reporter.perSecond["ServiceDownload"],
                reporter.perSecond["StaticDownload"], ratio("ServiceDownload", "StaticDownload"));
    benchmark::Shutdown();
}
