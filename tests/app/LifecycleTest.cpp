// The app's life cycle played through the real game, headless: going to the background, coming back,
// and the GL context taken away in the middle of strokes, dialogs and the end screens. What was drawn
// must come back pixel for pixel; the music must follow the stored switch; the clock must not jump.
//
// Frames are a quarter of the design size (192 x 320) to keep the runs short; touch points below are
// frame pixels of that size.
#include "app/GameHost.h"
#include "app/HeadlessRunner.h"
#include "app/InputScript.h"

#include "game/level/GameScene.h"
#include "game/level/LevelBaseLayer.h"
#include "game/levels/FingerLayer2.h"
#include "game/levels/LevelThreeLayer.h"
#include "game/screens/CameraLayer.h"
#include "game/shell/Audio.h"
#include "game/shell/GameData.h"
#include "game/shell/SceneManager.h"

#include "platform/rate/CRateDialog.h"

#include "engine/audio/AudioEngine.h"
#include "engine/render/GL.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Texture.h"
#include "engine/resources/Image.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/RenderTexture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 320;
constexpr float kFrameTime = 1.0f / 60.0f;

struct Point {
    float x, y;
};
// Level one's tray and top bar.
constexpr Point kSoap{38.4f, 296.5f};
constexpr Point kShower{76.8f, 296.5f};
constexpr Point kNext{157.0f, 14.5f};
// The home screen's sound button.
constexpr Point kSoundSwitch{20.25f, 302.0f};

// A design point (768 x 1280, y up) as a frame pixel.
constexpr Point fromDesign(float x, float y) {
    return {x * kWidth / 768.0f, (1280.0f - y) * kHeight / 1280.0f};
}
// Level three: the round-square shape, the first finger's nail on the hand, the polish button, the
// card two to the right of the middle one, and a point of the close-up's nail given as fractions of it.
constexpr Point kRoundSquare = fromDesign(0.36f * 768.0f, 94.0f);
constexpr Point kFirstNail = fromDesign(131.2f, 707.9f);
constexpr Point kPolish = fromDesign(0.2f * 768.0f, 94.0f);
constexpr Point kCardTwoRight = fromDesign(680.0f, 276.0f);
constexpr Point onCloseUpNail(float fx, float fy) {
    return fromDesign(384.0f + (fx - 0.5f) * 221.0f, 823.0f + (fy - 0.5f) * 292.0f);
}

std::string fmt(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

std::string at(double t, const std::string& command) {
    return fmt(t) + " " + command + "\n";
}

// A stroke as script lines: down at `from`, a move every frame along each leg, up where it ends. A leg
// to the point the finger is already at is a hold: no moves, as a finger lying still sends none.
struct Leg {
    Point to;
    double seconds;
};
std::string stroke(double start, Point from, const std::vector<Leg>& legs) {
    std::string lines = at(start, "down " + fmt(from.x) + " " + fmt(from.y));
    double t = start;
    Point p = from;
    for (const Leg& leg : legs) {
        const bool hold = leg.to.x == p.x && leg.to.y == p.y;
        const int steps = static_cast<int>(leg.seconds * 60.0 + 0.5);
        for (int i = 1; i <= steps && !hold; ++i) {
            const double f = static_cast<double>(i) / steps;
            lines += at(t + i / 60.0,
                        "move " + fmt(p.x + (leg.to.x - p.x) * f) + " " + fmt(p.y + (leg.to.y - p.y) * f));
        }
        t += leg.seconds;
        p = leg.to;
    }
    return lines + at(t + 1 / 60.0, "up " + fmt(p.x) + " " + fmt(p.y));
}

// Soap up the hand, then the shower down part of it: foam, dirt and washed skin side by side. The shower
// starts at `showerStart`; each stroke holds still for a while half-way.
std::string soapAndShower(double soapStart, double showerStart) {
    return stroke(soapStart, kSoap, {{{100, 200}, 0.5}, {{100, 200}, 0.4}, {{150, 125}, 0.5}}) +
           stroke(showerStart, kShower, {{{80, 220}, 0.4}, {{80, 220}, 0.3}, {{60, 125}, 0.5}});
}

// Pixels whose channels differ by more than `tolerance`.
int pixelsApart(const eng::Image& a, const eng::Image& b, int tolerance = 2) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) {
        return a.getWidth() * a.getHeight();
    }
    int apart = 0;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            const eng::Rgba p = a.getPixel(x, y);
            const eng::Rgba q = b.getPixel(x, y);
            if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance ||
                std::abs(p.b - q.b) > tolerance || std::abs(p.a - q.a) > tolerance) {
                ++apart;
            }
        }
    }
    return apart;
}

constexpr int kFramePixels = kWidth * kHeight;

nlohmann::json heartBar(const nlohmann::json& node) {
    if (node.contains("percentage")) {
        return node["percentage"];
    }
    for (const nlohmann::json& child : node["children"]) {
        if (nlohmann::json found = heartBar(child); !found.is_null()) {
            return found;
        }
    }
    return nullptr;
}

class lifecycle : public ::testing::Test {
protected:
    void TearDown() override {
        host.reset();
        // The game's singletons outlive a host; the next run in this process starts afresh.
        GameData::destroyInstance();
        Audio::purgeInstance();
        SceneManager::destroyInstance();
        eng::SettingsStore::destroyInstance();
    }

    app::AppOptions options(const std::string& run, std::optional<int> startLevel) const {
        app::AppOptions o;
        o.headless = true;
        o.frameSize = eng::Size(kWidth, kHeight);
        o.resourcesDir = NAILSPA_TEST_RESOURCES;
        o.writableDir = folder.file(run + "/writable");
        o.shotsDir = folder.file(run);
        o.seed = 7;
        o.startLevel = startLevel;
        return o;
    }

    // Plays a script through the headless runner, as `nailspa --headless --script` does.
    void play(const std::string& run, const std::string& script, std::optional<int> startLevel) {
        const app::InputScript parsed = app::parseInputScript(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        ASSERT_EQ(app::runHeadless(options(run, startLevel), parsed), 0);
        TearDown();
    }

    eng::RefPtr<eng::Image> shot(const std::string& run, const std::string& name) const {
        eng::RefPtr<eng::Image> image(eng::Image::create());
        EXPECT_TRUE(image->initFromFile(folder.file(run + "/" + name))) << name;
        return image;
    }

    nlohmann::json dump(const std::string& run, const std::string& name) const {
        std::ifstream in(folder.file(run + "/" + name));
        return nlohmann::json::parse(in, nullptr, false);
    }

    // A game driven frame by frame, for what a script cannot ask.
    void start(std::optional<int> startLevel, const std::string& run = "host") {
        host = std::make_unique<app::GameHost>();
        ASSERT_TRUE(host->start(options(run, startLevel), eng::HeadlessContext::create(kWidth, kHeight)));
    }
    void frames(int n, float dt = kFrameTime) {
        for (int i = 0; i < n; ++i) {
            host->frame(dt);
        }
    }
    void tap(Point p) {
        host->input().touchDown(1, {p.x, p.y});
        frames(1);
        host->input().touchUp(1, {p.x, p.y});
        frames(1);
    }
    eng::RefPtr<eng::Image> screen() const { return host->context().readPixels(); }
    static LevelBaseLayer* level() {
        auto* scene = dynamic_cast<GameScene*>(eng::Stage::getInstance().getScene());
        return scene ? scene->getCurLayer() : nullptr;
    }

    testsupport::TempFolder folder;
    std::unique_ptr<app::GameHost> host;
};

TEST_F(lifecycle, LevelOneMasksComeBackAfterTheContextIsLost) {
    const std::string script = at(0.9, "shot start.png") + soapAndShower(1.0, 3.5) +
                               // Tools home, drops settled.
                               at(6.5, "shot painted.png") + at(6.5, "dump painted.json") +
                               at(6.6, "context-loss") + at(6.7, "shot lost.png") +
                               // Android's way: away, the context goes, back.
                               at(6.8, "background") + at(6.9, "context-loss") + at(7.0, "foreground") +
                               at(7.1, "shot back.png") + at(7.1, "dump back.json") + at(7.2, "quit");
    play("run", script, 1);

    const auto painted = shot("run", "painted.png");
    EXPECT_GT(pixelsApart(*shot("run", "start.png"), *painted), kFramePixels / 50)
        << "the strokes left too little on the hand for the comparison to mean anything";
    EXPECT_EQ(pixelsApart(*painted, *shot("run", "lost.png")), 0) << "foam, dirt or washed skin moved";
    EXPECT_EQ(pixelsApart(*painted, *shot("run", "back.png")), 0) << "lost while away";

    const nlohmann::json before = dump("run", "painted.json");
    const nlohmann::json after = dump("run", "back.json");
    ASSERT_FALSE(before.is_discarded());
    EXPECT_EQ(before["settings"], after["settings"]);
    EXPECT_GT(heartBar(before["tree"]).get<double>(), 0.0);
    EXPECT_EQ(heartBar(before["tree"]), heartBar(after["tree"]));
}

TEST_F(lifecycle, StrokesInterruptedMidwayEndAsUnbrokenOnes) {
    // Both runs spend the same time away, so their clocks agree: the plain one before anything starts,
    // the other while the soap lies still on the hand. The other also loses the context while each
    // tool is moving.
    const std::string ending = at(6.6, "shot end.png") + at(6.7, "quit");
    play("plain", at(0.4, "background") + at(0.6, "foreground") + soapAndShower(1.0, 3.5) + ending, 1);
    play("interrupted",
         soapAndShower(1.0, 3.5) + at(1.3, "context-loss") + at(1.6, "background") + at(1.7, "context-loss") +
             at(1.8, "foreground") + at(3.7, "context-loss") + ending,
         1);
    EXPECT_EQ(pixelsApart(*shot("plain", "end.png"), *shot("interrupted", "end.png")), 0);
}

TEST_F(lifecycle, FinishScreenLooksTheSameAfterALostContext) {
    // Level one's finish screen with its before and after pictures, lost while its hearts pop in and
    // again once it is still.
    const std::string toFinish = stroke(1.0, kSoap, {{{100, 200}, 0.5}}) + at(2.4, "shot level.png") +
                                 at(2.5, "down " + fmt(kNext.x) + " " + fmt(kNext.y)) +
                                 at(2.6, "up " + fmt(kNext.x) + " " + fmt(kNext.y));
    const std::string ending = at(4.5, "shot finish.png") + at(4.6, "quit");
    play("plain", toFinish + ending, 1);
    play("lost", toFinish + at(2.8, "context-loss") + at(4.2, "context-loss") + ending, 1);
    const auto finish = shot("plain", "finish.png");
    EXPECT_GT(pixelsApart(*finish, *shot("plain", "level.png")), kFramePixels / 10) << "no finish screen";
    EXPECT_EQ(pixelsApart(*finish, *shot("lost", "finish.png")), 0);
}

TEST_F(lifecycle, DialogLostWhileOpeningEndsAsAnUnbrokenOne) {
    // The rating dialog pops in over level one's finish screen (a quarter second); one run loses the
    // context half-way, the other does not.
    std::vector<eng::RefPtr<eng::Image>> ends;
    for (const bool lose : {false, true}) {
        start(1, lose ? "lost" : "plain");
        frames(10);
        tap(kNext);
        frames(60);
        CRateDialog::create()->show(nullptr);
        frames(7);
        if (lose) {
            ASSERT_TRUE(host->loseContext());
        }
        frames(30);
        ends.push_back(screen());
        TearDown();
    }
    EXPECT_EQ(pixelsApart(*ends[0], *ends[1]), 0);
}

TEST_F(lifecycle, PhotoScreenLooksTheSameAfterALostContext) {
    start(1);
    frames(20);
    // Some foam on the hand, so the framed picture holds what the masks drew.
    host->input().touchDown(1, {kSoap.x, kSoap.y});
    for (int i = 1; i <= 30; ++i) {
        host->input().touchMove(1, {kSoap.x + 2.0f * i, kSoap.y - 3.0f * i});
        frames(1);
    }
    host->input().touchUp(1, {kSoap.x + 60.0f, kSoap.y - 90.0f});
    frames(60);
    LevelBaseLayer* shown = level();
    ASSERT_NE(shown, nullptr);
    // The photo screen's buttons come with the last level's sheet.
    eng::FrameAtlas::getInstance().addSheet("img/levelLayer4_1.plist");
    shown->addChild(CameraLayer::create(shown), 100, "cameraLayer");
    frames(2);
    const auto before = screen();

    ASSERT_TRUE(host->loseContext());
    frames(1);
    EXPECT_EQ(pixelsApart(*before, *screen()), 0);
    host->enterBackground();
    ASSERT_TRUE(host->loseContext());
    host->enterForeground();
    frames(1);
    EXPECT_EQ(pixelsApart(*before, *screen()), 0);
}

TEST_F(lifecycle, MusicPausesAwayAndResumesOnlyWhenSwitchedOn) {
    start(std::nullopt);
    frames(20);
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    eng::Stage& stage = eng::Stage::getInstance();
    ASSERT_TRUE(audio.isMusicPlaying()) << "the home screen plays music";

    struct Case {
        const char* what;
        bool musicOn;
    };
    for (const Case& c : {Case{"music on", true}, Case{"music off", false}}) {
        SCOPED_TRACE(c.what);
        if (!c.musicOn) {
            tap(kSoundSwitch);
            ASSERT_FALSE(audio.isMusicPlaying());
        }
        const auto settings = eng::SettingsStore::getInstance().getAllValues();
        const double clock = stage.getTotalTime();
        host->enterBackground();
        EXPECT_FALSE(audio.isMusicPlaying());
        frames(30);
        EXPECT_EQ(stage.getTotalTime(), clock) << "time went on while away";
        host->enterForeground();
        // However long the app was away, the first frame back takes no time.
        frames(1, 0.5f);
        EXPECT_EQ(stage.getDeltaTime(), 0.0f);
        EXPECT_EQ(stage.getTotalTime(), clock);
        frames(1);
        EXPECT_GT(stage.getTotalTime(), clock);
        EXPECT_EQ(audio.isMusicPlaying(), c.musicOn);
        EXPECT_EQ(eng::SettingsStore::getInstance().getAllValues(), settings);
    }
    EXPECT_FALSE(eng::SettingsStore::getInstance().getBool("music", true));
}

TEST_F(lifecycle, ALostContextBringsBackWhatWasKeptWhenTheGameWentAway) {
    // Nothing can be read from a context that is gone: a render texture comes back as the copy made
    // when the game went to the background, not as its framebuffer held it at the loss.
    start(1);
    frames(10);
    eng::RenderTexture* canvas = eng::RenderTexture::create(16, 16);
    ASSERT_NE(canvas, nullptr);
    eng::Stage::getInstance().getScene()->addChild(canvas, 1000);
    canvas->clear(1, 0, 0, 1);
    frames(1);
    host->enterBackground();
    ASSERT_TRUE(canvas->getTexture()->hasKeptContents());
    // Green straight into the texture after the copy, past the engine.
    const GLuint name = canvas->getTexture()->getName();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    glDeleteFramebuffers(1, &framebuffer);

    ASSERT_TRUE(host->loseContext());
    EXPECT_EQ(glIsTexture(name), GL_FALSE) << "a GL name outlived its context";
    host->enterForeground();
    frames(1);
    const auto contents = canvas->copyToImage();
    const eng::Rgba middle = contents->getPixel(8, 8);
    EXPECT_EQ(std::vector<int>({middle.r, middle.g, middle.b, middle.a}), std::vector<int>({255, 0, 0, 255}))
        << "read back from the dying context";
}

TEST_F(lifecycle, ALossInFrontIsPlayedAsGoingAwayAndBack) {
    // Only an app sent away loses its context on a phone: in front, the loss is played as going away
    // and coming back at once.
    start(std::nullopt);
    frames(20);
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    eng::Stage& stage = eng::Stage::getInstance();
    for (const bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn ? "music on" : "music off");
        if (!musicOn) {
            tap(kSoundSwitch);
            ASSERT_FALSE(audio.isMusicPlaying());
        }
        const auto settings = eng::SettingsStore::getInstance().getAllValues();
        const double clock = stage.getTotalTime();
        ASSERT_TRUE(host->loseContext());
        EXPECT_FALSE(host->inBackground());
        EXPECT_EQ(audio.isMusicPlaying(), musicOn);
        frames(1, 0.5f);
        EXPECT_EQ(stage.getTotalTime(), clock) << "the clock jumped over the loss";
        frames(1);
        EXPECT_GT(stage.getTotalTime(), clock);
        EXPECT_EQ(eng::SettingsStore::getInstance().getAllValues(), settings);
    }
}

TEST_F(lifecycle, LevelThreePolishStaysWhereItWasRubbed) {
    // The close-up mid-polish: the lower half of the nail rubbed, then the life cycle strikes, and again
    // while the finger rubs the upper half. Every run goes away and comes back at the same moments, so
    // their clocks agree; two of them lose the context there, one while away and one in front.
    struct Case {
        const char* what;
        bool away;
        bool lose;
    };
    const Case cases[] = {
        {"away", true, false}, {"away and lost", true, true}, {"lost in front", false, true}};
    std::vector<eng::RefPtr<eng::Image>> reference;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(3, c.what);
        frames(60);
        tap(kRoundSquare);
        frames(48);
        tap(kFirstNail);
        frames(24);
        auto* three = dynamic_cast<LevelThreeLayer*>(level());
        ASSERT_NE(three, nullptr);
        ASSERT_NE(three->getCloseUp(), nullptr) << "no close-up";
        tap(kPolish);
        frames(21);
        tap(kCardTwoRight);
        frames(21);
        const auto bare = screen();

        const auto interrupt = [&] {
            if (c.away) {
                host->enterBackground();
            }
            if (c.lose) {
                ASSERT_TRUE(host->loseContext());
            }
            host->enterForeground();
            frames(1);
        };
        // Four rows across the nail, a move a frame, and off the nail before the finger lifts (the brush
        // keeps stamping where the finger was last). The life cycle strikes after `interruptAt` moves.
        const auto rub = [&](float fromY, float toY, int interruptAt) {
            std::vector<Point> path;
            for (int row = 0; row < 4; ++row) {
                const float fy = fromY + (toY - fromY) * static_cast<float>(row) / 3.0f;
                const bool rightward = row % 2 == 0;
                path.push_back(onCloseUpNail(rightward ? 0.02f : 0.98f, fy));
                path.push_back(onCloseUpNail(rightward ? 0.98f : 0.02f, fy));
            }
            path.push_back(onCloseUpNail(-0.6f, toY));
            Point here = path.front();
            host->input().touchDown(1, {here.x, here.y});
            frames(1);
            int moves = 0;
            for (const Point& to : path) {
                for (int i = 1; i <= 10 && (to.x != here.x || to.y != here.y); ++i) {
                    const float f = static_cast<float>(i) / 10.0f;
                    host->input().touchMove(1, {here.x + (to.x - here.x) * f, here.y + (to.y - here.y) * f});
                    frames(1);
                    if (++moves == interruptAt) {
                        interrupt();
                    }
                }
                here = to;
            }
            host->input().touchUp(1, {here.x, here.y});
            frames(12);
        };
        rub(0.04f, 0.5f, 0);
        const auto halfway = screen();
        EXPECT_GT(pixelsApart(*bare, *halfway), 400)
            << "too little polish for the comparison to mean anything";
        interrupt();
        const auto back = screen();
        EXPECT_EQ(pixelsApart(*halfway, *back), 0) << "the polish moved or went";
        rub(0.5f, 0.96f, 35);
        frames(30);
        const auto end = screen();
        EXPECT_GT(pixelsApart(*halfway, *end), 400) << "the upper half was not rubbed";
        if (reference.empty()) {
            reference = {back, end};
        } else {
            EXPECT_EQ(pixelsApart(*reference[0], *back), 0);
            EXPECT_EQ(pixelsApart(*reference[1], *end), 0)
                << "the stroke broken by the loss ended differently";
        }
        TearDown();
    }
}

} // namespace
