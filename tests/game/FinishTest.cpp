// The finish screen over a level: hearts earned, the score bar, the pictures, OK and the back key, and
// that nothing beneath it can be touched.
#include "ScreenTestSupport.h"

#include "game/level/LevelBaseLayer.h"
#include "game/screens/FinishLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"

#include "engine/audio/AudioEngine.h"
#include "engine/events/KeyCode.h"
#include "engine/progress/FillSprite.h"
#include "engine/resources/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Opens the finish screen over a minimal level and checks what it shows and how it ends that
// level. The fixture writes the pictures and the sound to disk, then builds a scene with the level
// in it. The screen takes the percentage and both pictures from the level when it is created, so a
// test prepares the level first and calls openFinish() afterwards. Later steps read the node tree,
// finding parts by type and name, and let frames() run the heart animations.
eng::RefPtr<eng::Image> greyImage(int width, int height) {
    // Four bytes a pixel. The width is widened first so that the whole product is computed in
    // size_t and not in int.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 128);
    auto image = eng::RefPtr<eng::Image>::adopt(new eng::Image());
    image->initFromPixels(pixels.data(), width, height, false);
    return image;
}

// A level that only keeps pictures and a score.
class StageLevel : public LevelBaseLayer {
public:
    // The level goes at the end of the frame unless something has taken it by then, so callers add
    // it to a scene straight away.
    static StageLevel* create() { return eng::makeReleasedAtFrameEnd<StageLevel>(); }
    // The temporary RefPtr lets go at the end of the statement, so the picture lasts through the
    // reference the setter takes. It is portrait and the finished one landscape, which makes
    // height the tighter side in one frame and width in the other.
    void initUnFinishImg() override { setUnFinishImg(greyImage(300, 400).get()); }
    eng::RefPtr<eng::Image> getFinishImage() override {
        ++finishImagesMade;
        return greyImage(600, 400);
    }
    // Counts requests, so a test can tell that opening one screen makes the finished picture once.
    int finishImagesMade = 0;
};

class FinishFixture : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        gametest::ScreenFixture::SetUp();
        writeSheet("img/finishLayer.plist", {{"tankuang_1.png", 700, 900},
                                             {"tankuang_2.png", 300, 300},
                                             {"tankuang_3.png", 40, 40},
                                             {"tankuang_4.png", 40, 40},
                                             {"tankuang_5_1.png", 300, 30},
                                             {"tankuang_5_2.png", 310, 34},
                                             {"tankuang_5_3.png", 50, 50},
                                             {"tankuang_6_1.png", 60, 60},
                                             {"tankuang_6_2.png", 60, 60},
                                             {"tankuang_7.png", 400, 100},
                                             {"tankuang_8.png", 160, 80}});
        writePicture("img/shuzi_baise.png", 110, 16);
        // A short silent file is enough: the sound test asks whether the effect was loaded, not
        // what is heard.
        gametest::writeSilentWav(resources.path() / "audio/get_heart.wav", 0.1f);
        eng::FrameAtlas::getInstance().addSheet("img/gameScene.plist");
        scene = eng::Scene::create();
        level = StageLevel::create();
        scene->addChild(level);
        runScene(scene);
    }
    // What the level end does: the screen named "finishLayer" on top of the level.
    FinishLayer* openFinish(float percentage) {
        // Must come before create(), which reads the score from the level; a percentage set later
        // would not change the hearts already laid out.
        level->setPercentage(percentage);
        FinishLayer* finish = FinishLayer::create(level);
        level->addChild(finish, 200, "finishLayer");
        return finish;
    }
    // Keeps the order in which findAll() meets the hearts. The fly-in test relies on it: index 0
    // is the first heart to appear and index 2 the last.
    static std::vector<eng::Sprite*> hearts(FinishLayer* finish) {
        std::vector<eng::Sprite*> found;
        for (eng::Sprite* sprite : findAll<eng::Sprite>(finish)) {
            if (sprite->getName() == "heart") {
                found.push_back(sprite);
            }
        }
        return found;
    }

    eng::Scene* scene = nullptr;
    StageLevel* level = nullptr;
};
using finish = FinishFixture;

} // namespace

TEST_F(finish, HeartsEarnedAreWholeMultiplesOfTheThirds) {
    struct Case {
        float percentage;
        int hearts;
    };
    // The steps lie at multiples of 32.9: 32.8 earns nothing, 32.9 one heart, 65.8 two. On paper
    // 98.7 is three times 32.9, but as floats 98.7f is a hair below three times 32.9f, so it still
    // earns two.
    const Case cases[] = {{100.0f, 3}, {98.7f, 2}, {65.8f, 2}, {32.9f, 1}, {32.8f, 0}, {0.0f, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(FinishLayer::heartsForPercentage(c.percentage), c.hearts) << c.percentage;
        FinishLayer* screen = openFinish(c.percentage);
        EXPECT_EQ(screen->getGainHeartNum(), c.hearts) << c.percentage;
        EXPECT_EQ(hearts(screen).size(), static_cast<std::size_t>(c.hearts));
        // The cases share one level, so each screen is taken off before the next is added under
        // the same name.
        screen->detach();
    }
}

TEST_F(finish, HeartsFlyInOneAfterAnother) {
    FinishLayer* screen = openFinish(100.0f);
    const std::vector<eng::Sprite*> shown = hearts(screen);
    ASSERT_EQ(shown.size(), 3u);
    // One frame in, the hearts exist but are hidden: each waits for its own delay before it shows.
    frames(1);
    for (eng::Sprite* heart : shown) {
        EXPECT_FALSE(heart->isVisible());
    }
    frames(26); // 0.45 s: the first two are in, the third waits for 0.5 s
    EXPECT_TRUE(shown[0]->isVisible());
    EXPECT_TRUE(shown[1]->isVisible());
    EXPECT_FALSE(shown[2]->isVisible());
    // 57 frames in total, 0.95 s: the third heart has started at 0.5 s and has settled at its full
    // size.
    frames(30);
    EXPECT_TRUE(shown[2]->isVisible());
    EXPECT_FLOAT_EQ(shown[2]->getScale(), 1.0f);
}

TEST_F(finish, EveryHeartRingsAndNoHeartStaysSilent) {
    // Starts with a fresh engine, because an effect loaded by an earlier test would still count as
    // loaded. The reference is taken after the destroy, as an older one would dangle.
    eng::AudioEngine::destroyInstance();
    eng::AudioEngine& mixer = eng::AudioEngine::getInstance();
    // The heartless screen has to go first: once the effect is loaded it stays so, and its absence
    // could no longer be shown. Its 60 frames cover the time in which hearts would have landed.
    openFinish(32.8f);
    frames(60);
    EXPECT_FALSE(mixer.isEffectLoaded("audio/get_heart.wav")) << "no heart, no sound";
    openFinish(100.0f);
    frames(26); // 0.43 s: the first heart has landed
    EXPECT_TRUE(mixer.isEffectLoaded("audio/get_heart.wav"));
    eng::AudioEngine::destroyInstance();
}

TEST_F(finish, ScoreMarkerAndTextFollowThePercentage) {
    struct Case {
        float percentage;
        float along;
        const char* text;
    };
    // At 1 % the marker stands at 0.012 of the bar and not at 0.01, so it keeps a little off the
    // left end, while the fill itself stays at 1. Further along it follows exactly. The text is
    // rounded: 98.7 becomes 99.
    const Case cases[] = {{1.0f, 0.012f, "1:"}, {50.0f, 0.5f, "50:"}, {98.7f, 0.987f, "99:"}};
    for (const Case& c : cases) {
        FinishLayer* screen = openFinish(c.percentage);
        auto bars = findAll<eng::FillSprite>(screen);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_FLOAT_EQ(bars[0]->getPercentage(), c.percentage);
        eng::Node* marker = bars[0]->getChildByName("marker");
        ASSERT_NE(marker, nullptr);
        // The marker is the bar's child, so its x counts from the bar's own left edge and can be
        // compared with a share of the width.
        EXPECT_NEAR(marker->getPosition().x, c.along * bars[0]->getContentSize().width, 0.01f);
        auto* score = dynamic_cast<eng::CharMapLabel*>(marker->getChildByName("score"));
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(score->getString(), c.text);
        screen->detach();
    }
}

TEST_F(finish, ShowsBothPicturesAndOwnsTheFinishedOne) {
    // Called before the screen opens, since the fixture leaves the level without a before picture.
    level->initUnFinishImg();
    FinishLayer* screen = openFinish(70.0f);
    EXPECT_EQ(level->finishImagesMade, 1);
    for (const char* name : {"leftView", "rightView"}) {
        eng::ui::ScrollView* view = nullptr;
        for (auto* candidate : findAll<eng::ui::ScrollView>(screen)) {
            if (candidate->getName() == name) {
                view = candidate;
            }
        }
        ASSERT_NE(view, nullptr) << name;
        EXPECT_EQ(view->getContentSize(), eng::Size(288, 288));
        auto pictures = findAll<eng::Sprite>(view);
        ASSERT_EQ(pictures.size(), 1u) << name;
        // Fitted with a small margin: 0.97 of the tighter side.
        const eng::Size size = pictures[0]->getContentSize();
        // The longer side comes to 0.97 x 288 = 279.36. The 300 x 400 picture is scaled by 0.698
        // to about 210 x 279, the 600 x 400 one by 0.466 to about 279 x 186.
        EXPECT_NEAR(pictures[0]->getScale() * std::max(size.width, size.height), 0.97f * 288, 0.5f);
    }
    screen->detach();

    // Without a before picture the left frame stays empty.
    StageLevel* bare = StageLevel::create();
    scene->addChild(bare);
    FinishLayer* plain = FinishLayer::create(bare);
    bare->addChild(plain, 200, "finishLayer");
    for (auto* view : findAll<eng::ui::ScrollView>(plain)) {
        EXPECT_EQ(findAll<eng::Sprite>(view).size(), view->getName() == "leftView" ? 0u : 1u)
            << view->getName();
    }
}

TEST_F(finish, NothingBeneathCanBeTouched) {
    openFinish(100.0f);
    MySprite* home = level->getHomeBtn();
    ASSERT_NE(home, nullptr);
    // The tap lands on the middle of the level's own button with the screen lying over it. Both
    // the button and the running scene must be as they were.
    tap(centreOf(home));
    frames();
    EXPECT_TRUE(home->isVisible());
    EXPECT_EQ(eng::Stage::getInstance().getScene(), scene);
}

TEST_F(finish, OkAndTheBackKeyEndTheLevel) {
    for (bool byKey : {false, true}) {
        // An empty scene comes in between so that the previous round's scene is replaced first.
        // Each round needs a new level, because the last one is already over.
        runScene(eng::Scene::create());
        scene = eng::Scene::create();
        level = StageLevel::create();
        scene->addChild(level);
        runScene(scene);
        FinishLayer* screen = openFinish(100.0f);
        if (byKey) {
            key(eng::KeyCode::Back);
        } else {
            MySprite* ok = nullptr;
            for (MySprite* button : findAll<MySprite>(screen)) {
                // Keeps the earlier match when the name differs, so a button visited after the
                // right one does not reset the pointer.
                ok = button->getName() == "okBtn" ? button : ok;
            }
            ASSERT_NE(ok, nullptr);
            tap(centreOf(ok));
        }
        frames();
        // The screen has removed itself by now, so it is looked up by name under the level; the
        // old pointer must not be used.
        EXPECT_EQ(level->getChildByName("finishLayer"), nullptr) << byKey;
        EXPECT_TRUE(level->isGameOver()) << byKey;
        EXPECT_EQ(eng::Stage::getInstance().getScene(), scene);
    }
}
