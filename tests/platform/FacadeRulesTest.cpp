// The facade's rules that need no Java: the link allow-list, the installed-games filter and how the
// callbacks are held.
#include "PlatformTestSupport.h"

#include "engine/actions/InstantActions.h"
#include "platform/bridge/InstalledGames.h"
#include "platform/bridge/LinkSchemes.h"
#include "platform/bridge/PlatformConfig.h"

#include <gtest/gtest.h>

// A link has to start with one of the listed schemes, whatever else it holds; the rows are tried
// against the default list of a fresh PlatformConfig.
TEST(links, OnlyAllowListedSchemesPass) {
    const std::vector<std::string> schemes = PlatformConfig{}.linkSchemes;
    struct Case {
        const char* link;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"market://details?id=cn.quilvane.game", true},
        {"https://store.example/x", true},
        {"http://store.example/x", true},
        {"MARKET://details?id=x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://x#Intent;scheme=http;end", false},
        {"content://media/external", false},
        {"/sdcard/x.apk", false},
        {"details?id=x", false},
        {":no-scheme", false},
        {"1http://x", false},
        {"ht tp://x", false},
        {"https://x\n", false},
        {"https://x\x7f", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(bridge::isLinkAllowed(c.link, schemes), c.allowed);
    }
    // The list passed in decides: market is refused once the list names just https.
    EXPECT_FALSE(bridge::isLinkAllowed("market://x", {"https"}));
}

TEST(installed, ItemsAreFilteredAndCutBeforeTheCharacterAheadOfTheSemicolon) {
    struct Case {
        const char* apps;
        const char* filter;
        const char* expected;
    };
    // In "a.game1;1" the semicolon is at index 7, so the cut falls before index 6 and leaves
    // "a.game"; "other;2" leaves "othe". With the semicolon at index 0 there is no character to
    // drop and the item stays whole. When nothing is left, the answer is the text "null", not an
    // empty string.
    const std::vector<Case> cases = {
        {"a.game1;1,other;2,b.game2;7,", "game", "a.game,b.game"},
        {"a.game1;1,other;2,b.game2;7", "game", "a.game"}, // the text after the last "," is no item
        {"a.game1;1,other;2,", "", "a.game,othe"},
        {";whole,", "", ";whole"},
        {"nosemicolon,", "", "null"},
        {"other;2,", "game", "null"},
        {",,", "", "null"},
        {"", "", "null"},
        {"x;1,y;2", "", "null"}, // its one item is cut to nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.apps) + " / " + c.filter);
        EXPECT_EQ(bridge::filterInstalledGames(c.apps, c.filter), c.expected);
    }
}

TEST(facade, CallbacksAreRetainedOnceAndReleasedWhenReplaced) {
    platformtest::TempFolder folder;
    platformtest::useWritableFolder(folder.path());
    eng::RefPtr<CPlatformDelegate> facade = platformtest::launchFacade();
    const eng::RefPtr<eng::Call> first = eng::Call::create([] {});
    const eng::RefPtr<eng::Call> second = eng::Call::create([] {});
    // Both calls are made the same way, so one baseline serves for both. No frame is stepped here,
    // so the pool keeps its reference.
    const unsigned alone = first->getReferenceCount(); // the handle and the frame pool

    // The steps end with nullptr, so the second setter starts from the same counts as the first.
    for (auto setter : {&CPlatformDelegate::setBannerShowCall, &CPlatformDelegate::setRateTouchCallBack}) {
        ((*facade).*setter)(first.get());
        ((*facade).*setter)(first.get()); // the one already held: no second reference, not freed
        EXPECT_EQ(first->getReferenceCount(), alone + 1);
        ((*facade).*setter)(second.get());
        EXPECT_EQ(first->getReferenceCount(), alone);
        EXPECT_EQ(second->getReferenceCount(), alone + 1);
        ((*facade).*setter)(nullptr);
        EXPECT_EQ(second->getReferenceCount(), alone);
    }
    // One call is left in place so that dropping the facade has something to release.
    facade->setRateTouchCallBack(first.get());
    EXPECT_EQ(facade->getRateTouchCallBack(), first.get());
    EXPECT_EQ(facade->getBannerShowCall(), nullptr);
    facade = nullptr; // the facade lets go of what it holds
    EXPECT_EQ(first->getReferenceCount(), alone);
}
