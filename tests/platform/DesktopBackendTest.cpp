// The desktop stand-in for the Java side behind the facade: links reach the desktop's opener only when
// they are web links (one argument, no shell), album copies land in the user's pictures folder under
// the game's folder, analytics go to the log, and message boxes are shown.
#include "PlatformTestSupport.h"

#include "engine/platform/Device.h"
#include "platform/bridge/CJavaHelper.h"
#include "platform/bridge/CPlatformDelegate.h"
#include "platform/desktop/DesktopFunctionLibrary.h"
#include "platform/desktop/PicturesFolder.h"
#include "tests/support/Eventually.h"
#include "tests/support/ReadFile.h"

#include <gtest/gtest.h>

#include <thread>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using platformtest::launchFacade;

namespace {

using testsupport::readFile;

// Binary mode keeps newlines and NUL bytes exactly as given, and an existing file is truncated.
// The parent folder must already exist: a failed open is not reported here and shows up later as a
// failed comparison.
void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// Wires the facade to a real desktop backend whose files all lie under one temporary folder. Tests
// act through the facade, or through the raw backend pointer when they want to skip the facade's
// own checks, then look at the files, the log lines or the shown message boxes.
class DesktopBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to come before launchFacade, which reads the stored settings from the writable
        // folder while it builds the facade.
        platformtest::useWritableFolder(folder.path() / "writable");
        fs::create_directories(folder.path() / "writable");
        config.ratePageUrl = "https://store.example/app/nailspa";
        auto backend = std::make_unique<bridge::DesktopFunctionLibrary>(config);
        // The raw pointer is taken before the move below, which leaves the local unique_ptr empty.
        desktop = backend.get();
        // Without this, album copies would go to the pictures folder of the user running the
        // tests.
        desktop->setPicturesFolder((folder.path() / "Pictures").string());
        CJavaHelper::getInstance()->setBackend(std::move(backend));
        // The device object is shared by the whole process, so boxes are cleared here to let tests
        // count from zero.
        eng::Device::getInstance().clearShownMessageBoxes();
        facade = launchFacade();
        facade->setConfig(config);
    }
    // The facade is released while its backend is still installed, and the device object that was
    // given the opener script goes before the temporary folder is deleted.
    void TearDown() override {
        facade = nullptr;
        CJavaHelper::getInstance()->setBackend(nullptr);
        eng::Device::destroyInstance();
    }

    // An opener that appends its argument count and each argument, one per line, to a file.
    fs::path installRecordingOpener() {
        const fs::path script = folder.path() / "opener.sh";
        const fs::path record = folder.path() / "opened.txt";
        // The braces put the count and the arguments under one redirect, and >> lets successive
        // runs add up in one record. A link passed whole gives "1" and then the link; one split at
        // a blank would start with "2".
        writeFile(script,
                  "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >> '" +
                      record.string() + "'\n");
        // A file made by ofstream has no execute permission, so the script could not be started
        // without this.
        chmod(script.c_str(), 0755);
        eng::Device::getInstance().setUrlOpener(script.string());
        return record;
    }

    // The opener runs detached, so its record shows up a moment later.
    static std::string waitForLines(const fs::path& record, std::size_t lines) {
        // On a timeout the text read so far is returned, so the caller's comparison shows what did
        // arrive. Waiting for at least the given number of lines lets surplus lines through, and
        // these then fail the comparison too.
        std::string content;
        testsupport::eventually(
            [&] {
                content = readFile(record);
                return static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')) >= lines;
            },
            std::chrono::seconds(10));
        return content;
    }

    // Declared first and so destroyed last, after the facade handle, which keeps the folder in
    // place while the other members go.
    platformtest::TempFolder folder;
    PlatformConfig config;
    bridge::DesktopFunctionLibrary* desktop = nullptr; // owned by CJavaHelper
    eng::RefPtr<CPlatformDelegate> facade;
};

} // namespace

TEST_F(DesktopBackend, OnlyWebLinksReachTheOpenerAsOneArgument) {
    const fs::path record = installRecordingOpener();
    const fs::path planted = folder.path() / "planted";
    // If a shell read this link, ${IFS} would become a blank and touch would create the planted
    // file. The link itself contains no blank, since links with blanks are refused.
    const std::string metacharacters =
        "https://x.example/a;touch${IFS}" + planted.string() + "|id&`id`$(id)'\"<>";
    struct Case {
        std::string link;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"https://store.example/app?id=7&ref=game", true},
        {"http://store.example/", true},
        {"HTTPS://STORE.EXAMPLE/", true},
        {metacharacters, true},                          // handed over verbatim, never interpreted
        {"market://details?id=cn.quilvane.game", false}, // allowed for Java, not for the desktop opener
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"data:text/html,<script>1</script>", false},
        {"ftp://files.example/x", false},
        {"https://store.example/a b", false},
        {"https://store.example/\nx", false},
        {"-https://store.example/", false},
        {"--help", false},
        {"https://", false},
        {"", false},
    };
    // The whole record is compared, not just its latest entry. The four accepted links are opened
    // twice, two lines per run, so lines ends at 16.
    std::string expected;
    std::size_t lines = 0;
    // Each opener is awaited before the next starts, so the record stays in order.
    const auto awaitOpener = [&](const Case& c) {
        // A refused link leaves both the expected text and the line count as they are.
        if (c.opened) {
            expected += "1\n" + c.link + "\n";
            lines += 2;
            EXPECT_EQ(waitForLines(record, lines), expected);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        facade->doOpenStoreUrl(c.link); // through the link allow-list
        awaitOpener(c);
        // Calling the backend directly shows that it refuses bad links by itself and does not
        // depend on the facade's check.
        EXPECT_EQ(desktop->openLink(c.link), c.opened); // straight to the desktop side
        awaitOpener(c);
    }
    EXPECT_EQ(waitForLines(record, lines), expected);
    EXPECT_FALSE(fs::exists(planted));
}

TEST_F(DesktopBackend, RateOpensTheConfiguredStorePageWhenItIsAWebLink) {
    const fs::path record = installRecordingOpener();
    facade->doRate();
    EXPECT_EQ(waitForLines(record, 2), "1\nhttps://store.example/app/nailspa\n");

    // A rating page outside the allow-list is not opened; no page set opens nothing.
    for (const std::string page : {"javascript:alert(1)", ""}) {
        config.ratePageUrl = page;
        facade->setConfig(config);
        // A new capture per page, started after setConfig, means the line found must come from
        // this doRate call.
        platformtest::LogCapture log;
        facade->doRate();
        EXPECT_FALSE(log.lines().empty());
    }
    // The first page was recorded and nothing since: open one more to be sure the opener was idle.
    EXPECT_TRUE(desktop->openLink("https://last.example/"));
    EXPECT_EQ(waitForLines(record, 4), "1\nhttps://store.example/app/nailspa\n1\nhttps://last.example/\n");
}

TEST_F(DesktopBackend, AlbumCopyGoesIntoTheGamesPicturesFolderAndKeepsTheFile) {
    const fs::path writable = folder.path() / "writable";
    const fs::path photo = writable / "2015_1_3_9_5_7.png";
    // The length is explicit because construction from a plain C string would stop at the embedded
    // NUL. The 25 bytes are the 24 written characters plus the literal's closing NUL.
    const std::string bytes("\x89PNG\r\n\x1a\n picture \0 bytes", 25);
    writeFile(photo, bytes);
    // Neither Pictures nor NailSpa has been made by the test, so the first copy has to create
    // both.
    const fs::path album = folder.path() / "Pictures" / "NailSpa";

    EXPECT_TRUE(facade->doCopyPictureToPhoto(photo.string(), "2015_1_3_9_5_7.png"));
    EXPECT_EQ(readFile(album / "2015_1_3_9_5_7.png"), bytes);
    EXPECT_EQ(readFile(photo), bytes) << "the photo stays in the writable folder";

    // A source that exists but is a folder, despite its picture-like name.
    fs::create_directories(writable / "folder.png");
    struct Case {
        std::string path;
        std::string name;
    };
    // The first eight pair a good source with a bad name, the last three a plain name with a bad
    // source, so a refusal can be traced to one cause.
    const std::vector<Case> refused = {
        {photo.string(), "../escaped.png"},
        {photo.string(), "../../escaped.png"},
        {photo.string(), "sub/dir.png"},
        {photo.string(), "/tmp/absolute.png"},
        {photo.string(), ".."},
        {photo.string(), "."},
        {photo.string(), ""},
        {photo.string(), "new\nline.png"},
        {(writable / "missing.png").string(), "missing.png"},
        {(writable / "folder.png").string(), "folder.png"},
        {"relative.png", "relative.png"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path + " as " + c.name);
        EXPECT_FALSE(facade->doCopyPictureToPhoto(c.path, c.name));
        EXPECT_EQ(readFile(photo), bytes);
    }
    std::vector<std::string> inAlbum;
    // Lists everything below Pictures, so a partial copy or a stray subfolder would show. It also
    // covers "../escaped.png", which would land directly in Pictures.
    for (const auto& entry : fs::recursive_directory_iterator(folder.path() / "Pictures")) {
        inAlbum.push_back(fs::relative(entry.path(), folder.path() / "Pictures").string());
    }
    EXPECT_EQ(inAlbum, std::vector<std::string>({"NailSpa", "NailSpa/2015_1_3_9_5_7.png"}));
    // From Pictures/NailSpa, "../../escaped.png" would land here, outside the tree listed above.
    EXPECT_FALSE(fs::exists(folder.path() / "escaped.png"));

    // The same copy made off the main thread, as the photo saver's worker makes it.
    const auto copy = facade->getThreadFreePictureCopy();
    // Calling an empty function object would throw, so the test stops here if there is none.
    ASSERT_TRUE(copy);
    // The earlier copy is removed so that the bytes read below can come only from the worker's
    // copy.
    fs::remove(album / "2015_1_3_9_5_7.png");
    bool copied = false;
    // Joining at once makes it sound to read copied without a lock and keeps the captured locals
    // alive for the thread.
    std::thread([&] { copied = copy(photo.string(), "2015_1_3_9_5_7.png"); }).join();
    EXPECT_TRUE(copied);
    EXPECT_EQ(readFile(album / "2015_1_3_9_5_7.png"), bytes);
    EXPECT_FALSE(copy(photo.string(), "../escaped.png"));

    // An album folder that cannot be made: a file is in its way.
    fs::remove_all(album);
    // With a plain file holding the name NailSpa, the folder cannot be created, and the copy must
    // report failure and leave the source alone.
    writeFile(album, "not a folder");
    EXPECT_FALSE(facade->doCopyPictureToPhoto(photo.string(), "2015_1_3_9_5_7.png"));
    EXPECT_EQ(readFile(photo), bytes);
}

TEST_F(DesktopBackend, ConfiguredPicturesFolderTakesTheAlbumCopyInsteadOfTheUsers) {
    // As a headless run sets it up: no folder given to the backend itself, one in the config.
    PlatformConfig headless = config;
    headless.picturesFolder = (folder.path() / "writable" / "album").string();
    auto backend = std::make_unique<bridge::DesktopFunctionLibrary>(headless);
    // The fixture's desktop pointer refers to the backend being replaced here, so it must not be
    // used in the rest of this test.
    CJavaHelper::getInstance()->setBackend(std::move(backend));
    facade->setConfig(headless);
    const fs::path photo = folder.path() / "writable" / "2015_1_3_9_5_7.png";
    writeFile(photo, "picture");
    EXPECT_TRUE(facade->doCopyPictureToPhoto(photo.string(), "2015_1_3_9_5_7.png"));
    // The game's folder name is added below a configured folder as well, giving album/NailSpa.
    EXPECT_EQ(readFile(folder.path() / "writable" / "album" / "NailSpa" / "2015_1_3_9_5_7.png"), "picture");
    EXPECT_FALSE(fs::exists(folder.path() / "Pictures"));
}

TEST_F(DesktopBackend, PicturesFolderFollowsTheXdgUserDirs) {
    struct Case {
        const char* what;
        std::string userDirs;
        std::string expected;
    };
    // A usable value is in double quotes and is either absolute or starts with $HOME as a complete
    // name, so "$HOMEPATH/x" does not count. Everything else gives an empty result, which leaves
    // the fallback to the caller.
    const std::vector<Case> cases = {
        {"home relative", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ann/Bilder"},
        {"absolute", "XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
        {"indented, escaped quote", "  XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n",
         "/home/ann/My \"Pics\""},
        {"last entry wins", "XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/b"},
        {"home itself", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann"},
        {"relative path", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"other variable", "XDG_PICTURES_DIR=\"$HOMEPATH/x\"\n", ""},
        {"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"unterminated", "XDG_PICTURES_DIR=\"$HOME/Pictures\n", ""},
        {"commented out", "#XDG_PICTURES_DIR=\"/srv/photos\"\n", ""},
        {"absent", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bridge::picturesDirFromUserDirs(c.userDirs, "/home/ann"), c.expected);
    }

    // The real lookup: the config folder's file, else ~/Pictures.
    const fs::path home = folder.path() / "home";
    fs::create_directories(home / ".config");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    // With this variable unset, the lookup uses .config under the temporary home.
    unsetenv("XDG_CONFIG_HOME");
    // No user-dirs.dirs exists yet, so this is the fallback. The same call after the file is
    // written must give the new folder, so the answer cannot be remembered from the first lookup.
    EXPECT_EQ(bridge::userPicturesFolder(), (home / "Pictures").string());
    writeFile(home / ".config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    EXPECT_EQ(bridge::userPicturesFolder(), (home / "Fotos").string());

    // And the copy goes there when no folder is set.
    desktop->setPicturesFolder("");
    const fs::path photo = folder.path() / "writable" / "p.png";
    writeFile(photo, "png");
    EXPECT_TRUE(facade->doCopyPictureToPhoto(photo.string(), "p.png"));
    EXPECT_EQ(readFile(home / "Fotos" / "NailSpa" / "p.png"), "png");
    // Restored only after the copy, because the backend looks up the folder through HOME when it
    // copies.
    setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(DesktopBackend, SharingPutsThePictureInTheAlbumFolderAndShowsThatFolder) {
    const fs::path record = installRecordingOpener();
    const fs::path photo = folder.path() / "writable" / "album" / "photo_000003.png";
    fs::create_directories(photo.parent_path());
    writeFile(photo, "\x89PNG picture");
    facade->doShareImage(photo.string(), "photo_000003.png", "");
    const fs::path album = folder.path() / "Pictures" / "NailSpa";
    EXPECT_EQ(readFile(album / "photo_000003.png"), "\x89PNG picture");
    // The opener receives the album folder, not the path of the picture.
    EXPECT_EQ(waitForLines(record, 2), "1\n" + album.string() + "\n");

    // What cannot be copied is not shown either.
    platformtest::LogCapture log;
    facade->doShareImage(photo.string(), "../photo_000003.png", "");
    facade->doShareImage((folder.path() / "missing.png").string(), "missing.png", "");
    facade->doShareImage("relative.png", "relative.png", "");
    // One line per refusal: a name that leaves the album, a missing source and a relative source.
    EXPECT_EQ(log.lines().size(), 3u);
    // The next opener run is the only other line.
    facade->doShareImage(photo.string(), "photo_000003.png", "");
    EXPECT_EQ(waitForLines(record, 4), "1\n" + album.string() + "\n1\n" + album.string() + "\n");
}

TEST_F(DesktopBackend, AnalyticsGoToTheLogAndTheQuietOperationsSayWhatTheySkip) {
    platformtest::LogCapture log;
    facade->doEventByName("rating-last");
    facade->doEventVaule("levelFinish", 3);
    facade->doEventPageStart("HomeScene");
    facade->doEventPageEnd("HomeScene");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"event: rating-last", "event: levelFinish = 3",
                                                     "page start: HomeScene", "page end: HomeScene"}));

    // Four lines so far, so the total expected below is nine. Six calls follow but five lines are
    // added, as setEnableShake changes a setting and is not a skipped operation.
    const std::size_t before = log.lines().size();
    facade->doShowInterstitialAd();
    facade->doRequestFullAd();
    facade->doShowVedioAd();
    facade->setEnableShake(true);
    facade->doShake(5);
    facade->doSendEmail();
    EXPECT_EQ(log.lines().size(), before + 5) << "each skipped operation leaves one line";
    EXPECT_FALSE(facade->getCanPlayVedio());
    EXPECT_EQ(facade->getBannerHeight(), 0.0f);
    // The answer is the four-letter text "null", not an empty string.
    EXPECT_EQ(facade->getInstalledGames(""), "null");
    // Skipped operations stay in the log, unlike an unknown method, which brings up a message box.
    EXPECT_TRUE(eng::Device::getInstance().getShownMessageBoxes().empty());
}

TEST_F(DesktopBackend, MessageBoxesAreShown) {
    facade->doAlert("Saved!");
    // A method the desktop does not have, through one of the calls that report it.
    CJavaHelper::getInstance()->callStaticVoidIntFunction("noSuchMethod", 1);
    const auto& boxes = eng::Device::getInstance().getShownMessageBoxes();
    // The indexing below needs both entries, so a wrong count ends the test here.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Saved!");
    EXPECT_EQ(boxes[0].title, "");
    EXPECT_EQ(boxes[1].text, "function not exist!");
    // The missing method's name goes into the title while the text stays fixed; doAlert fills the
    // text and leaves the title empty.
    EXPECT_EQ(boxes[1].title, "noSuchMethod");
}
