// The promotion client against the repository's local promotion server: reply rules, the icon walk,
// events, TLS, and hostile servers (bad paths, huge and stalled bodies, error pages) that must touch
// nothing but the icon files, leave no thread behind and never hold up a frame.
#include "PlatformTestSupport.h"

#include "platform/bridge/CJavaHelper.h"
#include "platform/bridge/InstalledGames.h"
#include "platform/promotion/CAdPopView.h"
#include "platform/promotion/CFileDown.h"
#include "platform/promotion/CHttpServer.h"
#include "platform/promotion/CMyGamesManager.h"
#include "platform/promotion/PromotionIcons.h"

#include "tests/support/PromotionServer.h"
#include "tests/support/ReadFile.h"
#include "tests/support/RecordingJava.h"
#include "tests/support/StepUntil.h"

#include "engine/actions/InstantActions.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

namespace fs = std::filesystem;
using testsupport::PromotionServer;
using testsupport::readFile;
using testsupport::stepFrame;
using testsupport::stepUntil;

namespace {

// Items each followed by ",", as the Java side gives them; two of the maker's games among others.
constexpr const char* kInstalledApps =
    "cn.quilvane.nailsalon;Nail Salon,com.other.app;Other,cn.quilvane.cake;Cake,";

// Linux lists one entry per thread of the process in this folder, so the count covers threads
// started by libraries as well as the engine's own.
std::size_t threadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// Looks at the eight-byte PNG signature and not at the picture behind it. With start position 0,
// rfind can match only at the beginning of the file.
bool isPng(const std::string& path) {
    return readFile(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

// Every file under root with its contents.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    // Keys are paths relative to root, such as "w/nailsalon.png". A link to a file is stored as
    // its target instead of being read, so replacing a link by a file, or pointing it elsewhere,
    // counts as a change.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) {
            files[fs::relative(entry.path(), root).string()] =
                entry.is_symlink() ? "link:" + fs::read_symlink(entry.path()).string()
                                   : readFile(entry.path());
        }
    }
    return files;
}

// Runs the real client against a local server with a folder tree of its own: "w" is the writable
// folder and "outside" is its neighbour, which must stay untouched. The log and the Java calls are
// collected for the whole test, so counts taken from them add up over several requests.
class PromotionClient : public ::testing::Test {
protected:
    void SetUp() override {
        // A sanitizer's runtime may start a helper thread with the first thread; it is not ours.
        std::thread([] {}).join();
        // Taken before any request or download, so later comparisons show threads that were left
        // behind.
        baselineThreads = threadCount();
        fs::create_directories(writable);
        fs::create_directories(outside);
        std::ofstream(outside / "canary.png") << "canary";
        platformtest::useWritableFolder(writable);
        eng::SettingsStore::getInstance().setBool("music", false); // stored settings that must stay intact
        // The client asks Java for the installed apps, so the recording backend has to be in place
        // before a test makes one.
        CJavaHelper::getInstance()->setBackend(std::make_unique<testsupport::RecordingJava>(
            javaCalls, std::map<std::string, std::string>{{"GetInstallApps", kInstalledApps}}));
        eng::Device::getInstance().setLanguageOverride("en");
    }

    // The client goes first and takes its handlers out of CHttpServer, then the server object, the
    // HTTP client and the stage follow. The languages and the show event switch are static and
    // would otherwise carry over into the next test.
    void TearDown() override {
        CMyGamesManager::releaseInstance();
        CHttpServer::releaseInstance();
        eng::HttpClient::destroyInstance();
        eng::Stage::destroyInstance();
        CMyGamesManager::clearLanguages();
        CAdPopView::setEnableShowEvent(false);
        CJavaHelper::getInstance()->setBackend(nullptr);
        eng::Device::getInstance().clearLanguageOverride();
        eng::SettingsStore::destroyInstance();
    }

    // The certificate file is set only for an https server that is to be trusted. Without it the
    // system's certificate store decides, and that store does not know the test certificate.
    PromotionConfig configFor(const PromotionServer& promotionServer, bool trustIt) const {
        PromotionConfig config;
        config.baseUrl = promotionServer.baseUrl();
        if (trustIt && promotionServer.baseUrl().rfind("https", 0) == 0) {
            config.caFile = promotionServer.caFile();
        }
        return config;
    }

    // The server, and a client made the way launch makes it.
    CMyGamesManager* launch(const std::string& scenario, bool tls = false) {
        // The server has to be up first, because the base address in the configuration comes from
        // it.
        server = std::make_unique<PromotionServer>(scenario, tls);
        return makeClient(configFor(*server, true));
    }
    // Can be called again within a test: the old client is released first, so the new one starts
    // with empty lists. The configuration and the languages are in place before getInstance builds
    // the client.
    CMyGamesManager* makeClient(const PromotionConfig& config) {
        CMyGamesManager::releaseInstance();
        CHttpServer::getInstance()->setConfig(config);
        CMyGamesManager::addLanguage(eng::Language::Chinese);
        CMyGamesManager::addLanguage(eng::Language::English);
        CMyGamesManager* client = CMyGamesManager::getInstance();
        client->setFilterString("Quoraventile");
        // The call refers to the fixture's counter, which is fine because TearDown releases the
        // client before the fixture goes.
        client->setDownFinishedCall(eng::Call::create([this] { ++finishedCalls; }));
        return client;
    }
    static CMyGamesManager* client() { return CMyGamesManager::getInstance(); }

    // Steps frames until nothing is on its way: no request, no download, no pending finished or error
    // step, for a few frames in a row. Gives up after a while instead of hanging.
    static bool settle() {
        // A steady clock is used, so a change of the system time cannot shorten or stretch the 20
        // s.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int quiet = 0;
        while (quiet < 3 && std::chrono::steady_clock::now() < giveUp) {
            stepFrame();
            // Asks whether a client exists before using client(), because getInstance would build
            // a new one in a test that has released it.
            const bool idle = eng::HttpClient::getInstance().getPendingCount() == 0 &&
                              (!CMyGamesManager::hasInstance() || !client()->isBusy());
            // One busy frame starts the count again: idle, idle, busy, idle, idle, idle ends after
            // the sixth frame. A reply can start a download a frame later, so a single idle frame
            // does not mean that the work is over.
            quiet = idle ? quiet + 1 : 0;
        }
        return quiet >= 3;
    }
    // The full-screen list holds games whose icon is in place, in the order in which they became
    // ready; a game still waiting for its icon is not in it.
    static std::vector<std::string> readyNames() {
        std::vector<std::string> names;
        for (const sGamesInfo* game : client()->getGamesInfoByType(EGamesInfoType_FullScreen)) {
            names.push_back(game->name);
        }
        return names;
    }
    static std::vector<std::string> readySns() {
        std::vector<std::string> sns;
        for (const sGamesInfo* game : client()->getGamesInfoByType(EGamesInfoType_FullScreen)) {
            sns.push_back(game->sn);
        }
        return sns;
    }
    // Counts the lines that begin with prefix since the start of the test. A test that loops over
    // scenarios has to compare with the count before or expect the total.
    int logged(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : log.lines()) {
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    // Declared first because the two paths below are built from it. Members are destroyed in
    // reverse order, so the folder is also removed last, after the server has gone.
    testsupport::TempFolder root;
    const fs::path writable = root.path() / "w";
    const fs::path outside = root.path() / "outside";
    std::vector<std::string> javaCalls;
    platformtest::LogCapture log;
    std::unique_ptr<PromotionServer> server;
    int finishedCalls = 0;
    std::size_t baselineThreads = 0;
};
using promotionclient = PromotionClient;

} // namespace

TEST_F(promotionclient, RepliesFromTheServerFollowTheRules) {
    launch("games");
    struct Case {
        std::string scenario;
        std::string language;
        std::vector<std::string> names;
        std::vector<std::string> sns;
        bool finished; // the down finished call ran
    };
    std::vector<std::string> many;
    std::vector<std::string> manySns;
    for (int i = 0; i < 32; ++i) {
        many.push_back("Game " + std::to_string(i));
        manySns.push_back(std::to_string(i));
    }
    // The UTF-8 bytes of U+FFFD, which stand in for bytes that are not valid UTF-8.
    const std::string replacement = "\xEF\xBF\xBD";
    // Rows share one client and run in order, so a row starts with the list the row before left;
    // the rejected replies follow "empty" and find it empty. An empty list still counts as a
    // finished walk, while a rejected reply starts none. With Chinese set, a game can still appear
    // under its English name, as Cake Shop does.
    const std::vector<Case> cases = {
        {"games", "en", {"Nail Salon", "Cake Shop"}, {"1001", "1002"}, true},
        {"games", "zh", {"美甲沙龙", "Cake Shop"}, {"1001", "1002"}, true},
        {"empty", "en", {}, {}, true},
        {"code500", "en", {}, {}, false},
        {"no-data", "en", {}, {}, false},
        {"data-object", "en", {}, {}, false},
        {"bad-json", "en", {}, {}, false},
        {"lowercase-keys", "en", {"Cake"}, {"1004"}, true},
        {"bad-types", "en", {"Kept"}, {""}, true},
        {"bad-store", "en", {"No link", "Web"}, {"4004", "4005"}, true},
        {"many", "en", many, manySns, true},
        {"long", "en", {std::string(64, 'L'), "Long SN"}, {"6001", ""}, true},
        {"bad-utf8", "en", {"Nail" + replacement + "Spa"}, {"3001"}, true},
        {"bad-utf8", "zh", {replacement + replacement}, {"3001"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario + " " + c.language);
        // The scenario and the language are both set before the request, so the reply is made and
        // read under the settings of its own row.
        server->setScenario(c.scenario);
        eng::Device::getInstance().setLanguageOverride(c.language);
        // Counted anew for each row, so a walk that reported its end twice would show as 2.
        finishedCalls = 0;
        client()->doReauestGamesInfoByType(EGamesInfoType_FullScreen);
        ASSERT_TRUE(settle());
        EXPECT_EQ(readyNames(), c.names);
        EXPECT_EQ(readySns(), c.sns);
        EXPECT_EQ(finishedCalls, c.finished ? 1 : 0);
        for (const sGamesInfo* game : client()->getGamesInfoByType(EGamesInfoType_FullScreen)) {
            EXPECT_TRUE(isPng(game->iconPath)) << game->iconPath;
            // The icon lies directly in the writable folder, not in a folder below it.
            EXPECT_EQ(fs::path(game->iconPath).parent_path(), writable);
        }
    }
    // The line break in the bad reply is logged as the four characters \x0a, so a server cannot
    // use its reply to start a log line of its own.
    EXPECT_EQ(logged("error:{\"Code\":200,\"Data\":[{\"Name\":\"x\",\\x0a"), 1) << "bad JSON logged, escaped";
    // Ten of the fourteen rows end their walk. The log covers the whole test, so the total is
    // compared here and not in the loop.
    const auto walksEnded =
        std::count_if(cases.begin(), cases.end(), [](const Case& c) { return c.finished; });
    EXPECT_EQ(logged("all down finished"), walksEnded);
}

TEST_F(promotionclient, FailedRequestsLeaveTheListAsItWas) {
    launch("games");
    client()->doReauestGamesInfoByType(EGamesInfoType_FullScreen);
    ASSERT_TRUE(settle());
    ASSERT_EQ(readyNames().size(), 2u);
    // Both scenarios fail as HTTP errors before there is a reply to read, so the two games loaded
    // above must stay.
    for (const char* scenario : {"http-500", "huge-body"}) {
        SCOPED_TRACE(scenario);
        server->setScenario(scenario);
        client()->doReauestGamesWithFilterInstalled();
        ASSERT_TRUE(settle());
        EXPECT_EQ(readyNames(), (std::vector<std::string>{"Nail Salon", "Cake Shop"}));
    }
    EXPECT_EQ(logged("HttpError:HTTP status 500"), 1);
    EXPECT_EQ(logged("HttpError:response larger than"), 1) << "the 1 GiB body is cut off at the cap";
}

TEST_F(promotionclient, AnIconAlreadyOnDiskIsNotFetchedAgain) {
    // The right signature with a tail of its own: if the icon were fetched again, the word "kept"
    // would be gone from the file.
    std::ofstream(writable / "nailsalon.png", std::ios::binary) << "\x89PNG\r\n\x1a\nkept";
    launch("games");
    client()->doReauestRecommendGames();
    ASSERT_TRUE(settle());
    EXPECT_EQ(readyNames(), (std::vector<std::string>{"Nail Salon", "Cake Shop"}));
    EXPECT_EQ(server->count("/icons/nailsalon.png"), 0);
    // The second icon was not on disk, so the walk goes on past the first and fetches this one
    // once.
    EXPECT_EQ(server->count("/icons/cakeshop.png"), 1);
    EXPECT_EQ(readFile(writable / "nailsalon.png"), "\x89PNG\r\n\x1a\nkept");
}

TEST_F(promotionclient, ASecondReplyWhileADownloadRuns) {
    // gate-icon: "Gate" (held by the server until released), then "Open".
    launch("gate-icon");
    client()->doReauestGamesInfoByType(EGamesInfoType_FullScreen);
    // Waits until the server has the request in hand, so Gate is certainly running when the second
    // reply comes.
    ASSERT_TRUE(stepUntil([&] { return server->count("/hostile/gate/gated.png") == 1; }));
    EXPECT_EQ(client()->getPendingCount(EGamesInfoType_FullScreen), 1u) << "Open waits for Gate";

    server->setScenario("games-again");
    client()->doReauestGamesInfoByType(EGamesInfoType_FullScreen);
    // Pet Clinic gets ready while Gate is still held, so a new reply's walk does not wait for a
    // download left over from the old one.
    ASSERT_TRUE(stepUntil([&] { return readyNames() == std::vector<std::string>{"Pet Clinic"}; }));
    EXPECT_TRUE(client()->isBusy()) << "Gate is still downloading";
    server->release();
    ASSERT_TRUE(settle());
    // Gate lands after Pet Clinic because it was released later. The new reply replaced the
    // waiting records, not the running download.
    EXPECT_EQ(readyNames(), (std::vector<std::string>{"Pet Clinic", "Gate"}))
        << "the running download still lands";
    EXPECT_EQ(server->count("/icons/open.png"), 0) << "the first reply's pending record was dropped";
    EXPECT_EQ(client()->getPendingCount(EGamesInfoType_FullScreen), 0u);
}

TEST_F(promotionclient, RequestsCarryFilterAndInstalledListEncoded) {
    launch("empty");
    // The filter keeps the two quilvane items and the cut takes one more character before the
    // semicolon, so this is "cn.quilvane.nailsalo,cn.quilvane.cak".
    const std::string installed = bridge::filterInstalledGames(kInstalledApps, "quilvane");
    ASSERT_NE(installed.find(','), std::string::npos) << "two of the maker's games, joined by ','";
    EXPECT_EQ(client()->getInstalled(), installed);

    client()->doReauestRecommendGames();
    // Asking for recommended games also turns the show events on.
    EXPECT_TRUE(CAdPopView::getEnableShowEvent());
    client()->doReauestGamesInfoByType(EGamesInfoType_LeftTop);
    // The name gets the prefix "Android_" and counts for requests sent from now on. The
    // recommendation request above still carries the filter that makeClient set.
    CHttpServer::getInstance()->setFilterIdAutoPlatform("x y");
    client()->doReauestGamesWithFilterInstalled();
    // An & or = left as it is would split the query, so they become %26 and %3D. The next call
    // sends a two-byte UTF-8 character, which becomes %C3%A9, one escape per byte.
    client()->doRecommendGameShow("a b&c=d");
    client()->doRecommendGameClisk("\xC3\xA9");
    ASSERT_TRUE(settle());

    std::vector<std::pair<std::string, std::string>> seen;
    for (const PromotionServer::Request& request : server->requests()) {
        seen.emplace_back(request.method, request.path);
    }
    std::sort(seen.begin(), seen.end()); // the requests run side by side
    std::vector<std::pair<std::string, std::string>> expected = {
        {"POST", "/api/MyAdRequestEvent?sn=Android_Quoraventile&installed=" + installed},
        {"GET", "/api/Promotion?type=1&sn="},
        {"GET", "/api/Promotion?type=2&sn=Android_x%20y&installed=" + installed},
        {"POST", "/api/MyAdShowEvent?sn=a%20b%26c%3Dd"},
        {"POST", "/api/MyAdClickEvent?sn=%C3%A9"},
    };
    std::sort(expected.begin(), expected.end());
    // The comma between the two games stays as it is, while the space in "x y" becomes %20. The
    // left-top request carries an empty sn and no installed list.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(logged("send:"), 5);
#ifdef NDEBUG
    // Looks at the "send:" lines as well, although two of the five requests carry the list in
    // their address.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("cn.quilvane"), std::string::npos)
            << "a release build does not log the installed list";
    }
#endif
}

TEST_F(promotionclient, EventRepliesNeverReplaceAList) {
    // The game's SN is "2", the full-screen list's tag; the event endpoints answer with an empty list.
    launch("sn-two");
    client()->doReauestGamesInfoByType(EGamesInfoType_FullScreen);
    ASSERT_TRUE(settle());
    ASSERT_EQ(readySns(), std::vector<std::string>{"2"});
    client()->doRecommendGameShow("2");
    client()->doRecommendGameClisk("2");
    ASSERT_TRUE(settle());
    // Both events did reach the server, so the unchanged list below is not due to a request that
    // was never sent.
    EXPECT_EQ(server->count("/api/MyAdShowEvent?sn=2"), 1);
    EXPECT_EQ(server->count("/api/MyAdClickEvent?sn=2"), 1);
    EXPECT_EQ(readySns(), std::vector<std::string>{"2"});
    // Event replies come back under a tag of their own with no handler behind it, so a game whose
    // SN equals a list's tag cannot steer a reply into that list.
    EXPECT_FALSE(CHttpServer::getInstance()->hasHandler(CMyGamesManager::kEventTag));
}

TEST_F(promotionclient, HostileServersTouchNothingButIconFiles) {
    launch("games");
    struct Case {
        std::string scenario;
        std::size_t ready;
        bool downError; // an icon download failed and ended the walk
    };
    // The ready count is what the list holds after the scenario. In "traversal" seven icons land
    // before one fails and ends the walk. "huge-body" and "bad-json" give no usable reply, so the
    // list stays as the row before left it, which is empty.
    const std::vector<Case> cases = {
        {"traversal", 7, true}, {"error-icon", 0, true}, {"html-icon", 1, false}, {"redirect-icon", 0, true},
        {"huge-icon", 0, true}, {"huge-body", 0, false}, {"bad-json", 0, false},  {"long", 2, false},
    };
    const fs::path settingsFile = eng::SettingsStore::getInstance().getFilePath();
    ASSERT_TRUE(fs::exists(settingsFile));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        // Taken anew for each scenario and over the whole root, so a change is put down to the
        // right server and a write outside the writable folder shows.
        const auto before = snapshot(root.path());
        const int downErrors = logged("down error");
        server->setScenario(c.scenario);
        client()->doReauestGamesInfoByType(EGamesInfoType_FullScreen);
        ASSERT_TRUE(settle());
        EXPECT_EQ(client()->getGamesInfoByType(EGamesInfoType_FullScreen).size(), c.ready);
        EXPECT_EQ(logged("down error") - downErrors, c.downError ? 1 : 0);
        for (const auto& [name, contents] : snapshot(root.path())) {
            const auto old = before.find(name);
            // Files that are the same as before are skipped; the rules below are for new and
            // changed ones.
            if (old != before.end() && old->second == contents) {
                continue;
            }
            // The parent must be exactly "w", so a file in a folder below it fails as well as one
            // beside it.
            EXPECT_EQ(fs::path(name).parent_path(), "w") << name << " changed outside the writable folder";
            EXPECT_TRUE(promotion::isPlainIconName(fs::path(name).filename().string())) << name;
            EXPECT_TRUE(isPng((root.path() / name).string()) || c.scenario == "html-icon") << name;
        }
        // The loop above sees only files that still exist, so removed ones need this second look.
        for (const auto& [name, contents] : before) {
            EXPECT_TRUE(fs::exists(root.path() / name)) << name << " was removed";
        }
    }
    EXPECT_FALSE(fs::exists("/tmp/nailspa-evil.png"));
    EXPECT_TRUE(fs::exists(writable / "nailspa-evil.png")) << "a climbing path lands in the writable folder";
    EXPECT_FALSE(fs::exists(writable / "2024_1_2_3_4_5.png")) << "never under a saved photo's name";
    EXPECT_EQ(server->count("/icons/moved.png"), 0) << "redirects are not followed";
    // The downloaded picture of a packaged name never hides the packaged one.
    ASSERT_TRUE(fs::exists(writable / "kaishi_3.png"));
    EXPECT_EQ(eng::ResourceFiles::getInstance().resolvePath("kaishi_3.png"), "");
    eng::SettingsStore::destroyInstance();
    // The store was dropped, so this reads the file again. The default passed in is true, and a
    // lost or damaged setting would therefore give true instead of the stored false.
    EXPECT_FALSE(eng::SettingsStore::getInstance().getBool("music", true))
        << "the stored settings are intact";
}

TEST_F(promotionclient, ALinkNamedLikeAnIconIsReplacedNeverFollowed) {
    std::ofstream(outside / "target.png") << "keep";
    // The link sits where the icon belongs and leads out of the writable folder. Writing through
    // it would overwrite "keep", and taking it for an icon already on disk would skip the
    // download.
    fs::create_symlink(outside / "target.png", writable / "nailsalon.png");
    launch("games");
    client()->doReauestGamesInfoByType(EGamesInfoType_FullScreen);
    ASSERT_TRUE(settle());
    EXPECT_EQ(readyNames().size(), 2u);
    EXPECT_EQ(readFile(outside / "target.png"), "keep");
    EXPECT_FALSE(fs::is_symlink(writable / "nailsalon.png"));
    EXPECT_TRUE(isPng((writable / "nailsalon.png").string()));
}

TEST_F(promotionclient, AStalledDownloadNeverHoldsUpAFrameAndStopsWithTheClient) {
    server = std::make_unique<PromotionServer>("stall-icon");
    PromotionConfig patient = configFor(*server, true);
    // Long enough that the low-speed limit cannot end the stalled download during the test.
    patient.lowSpeedSeconds = 600;
    makeClient(patient);
    client()->doReauestGamesInfoByType(EGamesInfoType_FullScreen);
    // The server holds one icon body open now, so a download is in progress while the frames below
    // run.
    ASSERT_TRUE(stepUntil([&] { return server->stalledCount() == 1; }));

    const uint64_t start = eng::Stage::getInstance().getTotalFrames();
    for (int i = 0; i < 120; ++i) {
        stepFrame();
    }
    EXPECT_EQ(eng::Stage::getInstance().getTotalFrames(), start + 120);
    EXPECT_TRUE(client()->isBusy()) << "the download is still stalled while the frames went on";
    EXPECT_EQ(server->stalledCount(), 1);
    // Leaves out the settings file, so what remains is what the download has written so far: one
    // file under a temporary name and none under the icon's own.
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(writable)) {
        if (entry.path().filename() != eng::SettingsStore::kFileName) {
            written.push_back(entry.path().filename().string());
        }
    }
    ASSERT_EQ(written.size(), 1u);
    EXPECT_TRUE(promotion::isDownloadLeftoverName(written[0]))
        << written[0] << ": a kill now would leave a file the next launch removes";

    // The client is released in the middle of a download, which has to stop it and remove its
    // temporary file without waiting for the server. The HTTP client goes too, so that none of its
    // threads is counted below.
    CMyGamesManager::releaseInstance();
    eng::HttpClient::destroyInstance();
    EXPECT_EQ(threadCount(), baselineThreads) << "no thread left running";
    for (const auto& entry : fs::directory_iterator(writable)) {
        EXPECT_EQ(entry.path().filename(), eng::SettingsStore::kFileName) << "no icon, no temporary file";
    }
}

// A kill during a download leaves its temporary file behind; the next client removes exactly those.
TEST_F(promotionclient, TemporaryIconFilesOfAKilledRunGoWhenTheClientIsMade) {
    struct Case {
        std::string name;
        bool leftover;
    };
    // A leftover is a plain icon name with its picture extension, a dot and exactly six letters or
    // digits. Five or seven characters, a dash among them or a dash in place of the dot keep the
    // file, and so does an extension that is not a picture's.
    const std::vector<Case> cases = {
        {"nailsalon.png.Ab3xZ9", true},
        {"0123456789abcdef.png.000000", true}, // a hash-named icon's
        {"Cake-Shop_2.JPEG.zzzzzz", true},
        {"nailsalon.png", false},
        {"nailsalon.png.Ab3xZ", false},
        {"nailsalon.png.Ab3xZ99", false},
        {"nailsalon.png.Ab-xZ9", false},
        {"nailsalon.png-Ab3xZ9", false},
        {"notes.txt.Ab3xZ9", false},
        {"2015_1_3_9_5_7.png.Ab3xZ9", false},    // never a saved photo's name
        {"settings.json.tmp-Ab3xZ9", false}, // the settings store's own
    };
    for (const Case& c : cases) {
        std::ofstream(writable / c.name) << "partial";
    }
    // A folder and a link with fitting names must stay, since the clean-up removes plain files.
    // The link leads to the canary, which would show whether the link was followed.
    fs::create_directory(writable / "folder.png.Ab3xZ9");
    fs::create_symlink(outside / "canary.png", writable / "link.png.Ab3xZ9");
    fs::create_directory(writable / "sub");
    std::ofstream(writable / "sub" / "deep.png.Ab3xZ9") << "partial";

    // The files must be there before this line, because the clean-up happens while the client is
    // made.
    launch("empty");
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(writable / c.name), !c.leftover) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(writable / "folder.png.Ab3xZ9"));
    EXPECT_TRUE(fs::is_symlink(writable / "link.png.Ab3xZ9"));
    EXPECT_EQ(readFile(outside / "canary.png"), "canary");
    EXPECT_TRUE(fs::exists(writable / "sub" / "deep.png.Ab3xZ9")) << "only the writable folder itself";
    // One line for each of the three rows marked as leftover, and none for the folder, the link or
    // the file further down.
    EXPECT_EQ(logged("removed "), 3);
}

TEST_F(promotionclient, ASlowDownloadIsGivenUp) {
    server = std::make_unique<PromotionServer>("stall-icon");
    PromotionConfig impatient = configFor(*server, true);
    // One second below the speed limit ends the download, so the error comes soon and the test
    // need not wait for the stalled server.
    impatient.lowSpeedSeconds = 1;
    makeClient(impatient);
    client()->doReauestGamesInfoByType(EGamesInfoType_FullScreen);
    ASSERT_TRUE(stepUntil([&] { return logged("down error") == 1; }));
    EXPECT_FALSE(client()->isBusy());
    EXPECT_TRUE(readyNames().empty());
    EXPECT_EQ(finishedCalls, 0) << "a failed icon ends the walk";
    EXPECT_FALSE(fs::exists(writable / "stalled.png"));
}

TEST_F(promotionclient, StageShutdownStopsRunningDownloads) {
    server = std::make_unique<PromotionServer>("stall-icon");
    PromotionConfig patient = configFor(*server, true);
    patient.lowSpeedSeconds = 600;
    makeClient(patient);
    client()->doReauestGamesInfoByType(EGamesInfoType_FullScreen);
    ASSERT_TRUE(stepUntil([&] { return server->stalledCount() == 1; }));
    // The client is still alive here, so the downloads have to stop through the stage's shutdown
    // and not through the client's release.
    eng::Stage::destroyInstance();
    EXPECT_FALSE(eng::Stage::hasInstance());
    EXPECT_EQ(client()->getDownloadCount(), 0u);
    // The HTTP client has not been destroyed by the test either, so the shutdown alone must bring
    // the thread count back.
    EXPECT_EQ(threadCount(), baselineThreads);
}

TEST_F(promotionclient, ADroppedDownloadLivesUntilItsOutcomeArrives) {
    launch("games");
    int finished = 0;
    CFileDown* down = CFileDown::create(CHttpServer::getInstance()->getConfig());
    down->setFinishedCallback(eng::Call::create([&] { ++finished; }));
    const std::string path = (writable / "direct.png").string();
    down->download(server->baseUrl() + "/icons/direct.png", path, true);
    stepFrame(); // the frame pool lets go of it; only the worker's reference is left
    // The file appears although no handle is held, which shows that the worker's reference keeps
    // the download going to its end.
    ASSERT_TRUE(stepUntil([&] { return fs::exists(path); }));
    // Gives a finished call plenty of frames in which to run, so the zero below does not just mean
    // that it was still to come.
    for (int i = 0; i < 120; ++i) {
        stepFrame();
    }
    EXPECT_TRUE(isPng(path));
    EXPECT_EQ(finished, 0) << "nobody kept it after its outcome, so no step is left to run";
}

TEST_F(promotionclient, TlsServersAreVerified) {
    launch("games", true);
    client()->doReauestGamesInfoByType(EGamesInfoType_FullScreen);
    ASSERT_TRUE(settle());
    EXPECT_EQ(readyNames(), (std::vector<std::string>{"Nail Salon", "Cake Shop"})) << "trusted certificate";

    // The same TLS server, but without its certificate file. The client is a new one, so the empty
    // list cannot be hiding the two games loaded before.
    makeClient(configFor(*server, false));
    client()->doReauestGamesInfoByType(EGamesInfoType_FullScreen);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(readyNames().empty()) << "the system store does not know the test certificate";
    EXPECT_EQ(logged("HttpError:"), 1);

    struct Case {
        bool trusted;
        bool saved;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        const std::string path = (writable / (c.trusted ? "trusted.png" : "untrusted.png")).string();
        // The handle keeps the download beyond its outcome, so its callback gets to run, unlike
        // with a download that nobody holds.
        eng::RefPtr<CFileDown> down(CFileDown::create(configFor(*server, c.trusted)));
        int outcomes = 0;
        // Both outcomes raise the same counter, so the wait ends either way; whether the file
        // exists then tells success from failure.
        down->setFinishedCallback(eng::Call::create([&] { ++outcomes; }));
        down->setErrorCallback(eng::Call::create([&] { ++outcomes; }));
        down->download(server->baseUrl() + "/icons/tls.png", path, true);
        ASSERT_TRUE(stepUntil([&] { return outcomes == 1; }));
        EXPECT_EQ(fs::exists(path), c.saved) << c.trusted;
    }
}

TEST_F(promotionclient, AReplyAfterTheClientWentIsDropped) {
    launch("games");
    // Sent straight through CHttpServer and the client is released before a frame is stepped, so
    // the reply finds its receiver gone.
    CHttpServer::getInstance()->send(EGamesInfoType_FullScreen, true, "");
    CMyGamesManager::releaseInstance();
    for (const char* tag : {"1", "2", "3", "4"}) {
        EXPECT_FALSE(CHttpServer::getInstance()->hasHandler(tag)) << "the client took its handlers along";
    }
    // Waits on the HTTP client alone, since asking for the promotion client would build it again.
    ASSERT_TRUE(stepUntil([] { return eng::HttpClient::getInstance().getPendingCount() == 0; }));
    stepFrame(); // the reply is handed over, to nobody
    // The request did reach the server once, so there was a reply to drop, and handling it must
    // not have brought the client back.
    EXPECT_EQ(server->count("/api/Promotion?type=2"), 1);
    EXPECT_FALSE(CMyGamesManager::hasInstance());
}
