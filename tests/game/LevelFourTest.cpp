// Level four played headless through the touch layer: the four panels and their carousels, the heart
// bar's category weights, ring drags over the ten places, tattoos, backdrops and the photo at the end.
#include "LevelTestSupport.h"

#include "game/hand/Hand.h"
#include "game/level/GameScene.h"
#include "game/levels/LevelFourLayer.h"
#include "game/menus/CoverView.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/MySprite.h"
#include "game/shell/PButton.h"

#include "engine/events/KeyCode.h"
#include "engine/progress/FillSprite.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/Image.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace gametest;

namespace {

// Drives the level with simulated taps, drags and key presses, then reads the outcome back from
// the level's own getters. startLevelFour puts a fresh level in `four`, and the helpers for
// panels, cards and rings read through that pointer, so it has to run first. choose opens a
// category's panel when needed and taps a card; the tests then compare the heart percentage, the
// rings by place, the tattoos and the loaded textures. Panels, rows and dropped pieces move over
// several frames, so a number of frames is run before a settled result is checked. The photo
// fixture adds real drawing and carries the dressed hand through to a saved picture.
constexpr int kRings = 0;
constexpr int kBracelets = 1;
constexpr int kTattoos = 2;
constexpr int kBackdrops = 3;

// The ring places of the level, as fractions of the hand.
const eng::Vec2 kPlaces[10] = {
    {0.2061f, 0.4962f}, {0.1677f, 0.5583f}, {0.3518f, 0.5596f}, {0.3406f, 0.6325f}, {0.4991f, 0.5886f},
    {0.4984f, 0.6597f}, {0.6579f, 0.5569f}, {0.6755f, 0.6312f}, {0.8129f, 0.3766f}, {0.85f, 0.4455f},
};

// The pattern must hold exactly one %d. The result is cut at 63 characters; the longest pattern
// used here, the bracelet picture path, gives about 30.
std::string numbered(const char* pattern, int n) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

// Supplies made-up pictures under the names the level asks for, so the tests depend on frame names
// and sizes, not on real artwork.
class LevelFourFixture : public LevelFixture {
protected:
    // These tests read positions, names and textures, not pixels, so drawing is left off; the
    // photo fixture turns it back on.
    bool drawsFrames() const override { return false; }

    void SetUp() override {
        LevelFixture::SetUp();
        std::vector<SheetFrame> sheet = {{"jiezhi_1.png", 100, 100},
                                         {"shoulian_1.png", 100, 100},
                                         {"wensheng_1.png", 100, 100},
                                         {"beijing_1.png", 100, 100},
                                         {"meijia_xuankuang_3_4.png", 740, 200},
                                         {"meijia_xuankuang_1_4.png", 740, 60},
                                         {"meijia_xuankuang_2_8_4.png", 150, 170},
                                         {"paizhao_1.png", 130, 130},
                                         {"tool_tips1.png", 40, 40},
                                         {"anniu_zhuye.png", 80, 80},
                                         {"anniu_xiayiye.png", 80, 80}};
        // Ring, tattoo and backdrop pictures count from 1 while cards count from 0, so card k
        // shows picture k + 1: ring card 3 puts jiezhi_sp_4.png on the hand. Rings and tattoos are
        // frames of the sheet, while each backdrop is a file of its own, which lets a test look up
        // its texture by path.
        for (int i = 1; i <= 7; ++i) {
            for (const char* card : {"jiezhi_zn_%d.png", "wensheng_zn_%d.png", "beijing_zn_%d.png"}) {
                sheet.push_back({numbered(card, i), 130, 150});
            }
            sheet.push_back({numbered("jiezhi_sp_%d.png", i), 72, 44});
            sheet.push_back({numbered("wensheng_sp_%d.png", i), 180, 180});
            writePicture(numbered("img/bg/beijing_sp_%d.jpg", i), 96, 160);
        }
        // Bracelet cards start at 0, the card that takes the bracelet off, so here card k matches
        // picture k with no shift. Card 0 has no picture to wear, hence no shoulian_sp_0.png.
        for (int i = 0; i <= 6; ++i) {
            sheet.push_back({numbered("shoulian_zn_%d.png", i), 130, 150});
            if (i > 0) {
                writePicture(numbered("img/shoulian/shoulian_sp_%d.png", i), 300, 110);
            }
        }
        writeSheet("img/levelLayer4_1.plist", sheet);
    }

    // Can be called several times in one test, once per case. Returns null when no scene came up
    // or its current layer is of another type, so callers assert on the result before using
    // `four`. Pointers taken from an earlier level must not be used after this call.
    LevelFourLayer* startLevelFour() {
        // The old level goes first: it takes its sheet's frames with it.
        if (eng::Stage::getInstance().getScene()) {
            // An empty scene takes over for a frame, so the old level is gone before the new one
            // loads its sheet. In the other order, the old level's departure would remove frames
            // the new one had just loaded.
            runScene(eng::Scene::create());
            frames();
        }
        startGame(4);
        four = scene ? dynamic_cast<LevelFourLayer*>(scene->getCurLayer()) : nullptr;
        return four;
    }

    float percentage() const { return four->getHeartProgress()->getPercentage(); }
    eng::Vec2 place(int i) const { return handPoint(kPlaces[i].x, kPlaces[i].y); }
    // Converts the middle of the node's own box to window coordinates, so the result follows
    // wherever the node and its parents are at this moment. Ask again after a move instead of
    // keeping an old value.
    static eng::Vec2 centre(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->toWorld({size.width / 2.0f, size.height / 2.0f});
    }
    // Null until the category's panel has been opened once, because getPanel has nothing to return
    // before that. Callers that use the result directly must open the panel first.
    CoverView* carousel(int category) const {
        eng::Node* panel = four->getPanel(category);
        return panel ? dynamic_cast<CoverView*>(panel->getChildByName("view")) : nullptr;
    }

    void openPanel(int category) {
        // The tray buttons carry tags from 11 up in category order: rings 11, bracelets 12,
        // tattoos 13, backdrops 14.
        tap(trayPoint(11 + category));
        frames(30);
    }
    // Taps card k where it is drawn (cards 0 to 4 show when the panel opens) and lets it come to rest.
    void tapCard(int category, int k) {
        tap(centre(carousel(category)->getCardByIndex(k)));
        frames(30);
    }
    void choose(int category, int k) {
        // The null check is needed for a category never opened: with no panel showing, getCurPanel
        // and getPanel are both null and compare equal, so the first test alone would skip the
        // opening and tapCard would work on a null carousel.
        if (four->getCurPanel() != four->getPanel(category) || four->getCurPanel() == nullptr) {
            openPanel(category);
        }
        tapCard(category, k);
    }
    // Somewhere on screen that no button, carousel, ring or tattoo covers.
    static eng::Vec2 emptySpace() { return {40.0f, 1000.0f}; }

    // The frame each ring place shows (nothing for an empty place).
    std::map<int, std::string> ringFrames() const {
        // A ring button's name is the name of the frame it shows, so comparing two maps checks the
        // places and the pictures together. Places without a ring get no entry, which makes an
        // unexpected extra ring fail the comparison too.
        std::map<int, std::string> frames;
        for (int i = 0; i < LevelFourLayer::kRingPlaces; ++i) {
            if (PButton* ring = four->getRingButton(i)) {
                frames[i] = ring->getName();
            }
        }
        return frames;
    }

    LevelFourLayer* four = nullptr;
};
using levelfour = LevelFourFixture;

} // namespace

// The weights are rings 7, bracelets 6, tattoos 7 and backdrops 7, 27 together. One ring gives 7 /
// 27, about 25.9 percent; two rings and a tattoo give 14 / 27, about 51.9, since the second ring
// adds nothing.
TEST_F(levelfour, EachCategoryCountsItsWeightAndAllGiveExactlyAHundred) {
    struct Case {
        std::vector<std::pair<int, int>> choices; // (category, card)
        float expected;
    };
    const Case cases[] = {
        {{}, 0.0f},
        {{{kRings, 2}}, 7.0f / 27.0f * 100.0f},
        {{{kBracelets, 3}}, 6.0f / 27.0f * 100.0f},
        {{{kBracelets, 0}}, 0.0f}, // the no-bracelet card
        {{{kTattoos, 1}}, 7.0f / 27.0f * 100.0f},
        {{{kBackdrops, 4}}, 7.0f / 27.0f * 100.0f},
        {{{kRings, 2}, {kRings, 3}, {kTattoos, 2}}, 14.0f / 27.0f * 100.0f}, // a category counts once
        {{{kRings, 0}, {kBracelets, 1}, {kTattoos, 2}, {kBackdrops, 3}}, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choices.size());
        // A new level for each case, so that choices made in one do not count in the next.
        ASSERT_NE(startLevelFour(), nullptr);
        for (const auto& [category, card] : c.choices) {
            choose(category, card);
        }
        EXPECT_FLOAT_EQ(percentage(), c.expected);
    }
    // Checks the level left by the last case, the one with all four categories. The comparison is
    // exact here, without the small tolerance of EXPECT_FLOAT_EQ: a bar resting at 99.99999 would
    // fail. The current points count what is still missing, so a full bar means 0 of 27.
    EXPECT_EQ(percentage(), 100.0f);
    EXPECT_EQ(four->getTotalPointsNum(), 27);
    EXPECT_EQ(four->getCurPointsNum(), 0);
}

TEST_F(levelfour, ChoicesLandOnTheHand) {
    ASSERT_NE(startLevelFour(), nullptr);
    Hand* hand = four->getHand();

    // A second ring replaces the picture on place 4 instead of adding a ring.
    choose(kRings, 1);
    choose(kRings, 3);
    // Card 1 was replaced by card 3, whose picture is number 4. A chosen ring goes to place 4 by
    // default.
    EXPECT_EQ(ringFrames(), (std::map<int, std::string>{{4, "jiezhi_sp_4.png"}}));
    // Ring positions are in the hand's own coordinates, 400 by 500 units: place 4 lies at about
    // (199.6, 294.3).
    EXPECT_EQ(four->getRingButton(4)->getPosition(), eng::Vec2(kPlaces[4].x * 400, kPlaces[4].y * 500));

    // One bracelet at a time; the no-bracelet card takes it off.
    choose(kBracelets, 2);
    choose(kBracelets, 4);
    // The pointer is used again after two more choices. That works because taking the bracelet off
    // hides this sprite and does not remove it.
    auto* bracelet = dynamic_cast<eng::Sprite*>(hand->getChildByName("braceletSp"));
    ASSERT_NE(bracelet, nullptr);
    EXPECT_TRUE(bracelet->isVisible());
    EXPECT_EQ(bracelet->getTexture(),
              eng::TextureStore::getInstance().findTexture("img/shoulian/shoulian_sp_4.png"));
    // findTexture only looks up what is loaded. Null for picture 2 shows that the replaced
    // bracelet's texture was let go.
    EXPECT_EQ(eng::TextureStore::getInstance().findTexture("img/shoulian/shoulian_sp_2.png"), nullptr);
    choose(kBracelets, 2); // card 0 is in reach again
    choose(kBracelets, 0);
    EXPECT_FALSE(bracelet->isVisible());

    // Every tattoo choice adds one more at the same spot.
    choose(kTattoos, 0);
    choose(kTattoos, 0);
    ASSERT_EQ(four->getTattoos().size(), 2u);
    EXPECT_EQ(four->getTattoos()[0]->getPosition(), four->getTattoos()[1]->getPosition());
}

// Each case has one ring on place 4 and another on place 7 and drags the first along a path. The
// rings are compared twice: with the finger still down after the last move, when a preview may
// show, and again after the drop has settled.
TEST_F(levelfour, RingDrags) {
    struct Case {
        const char* what;
        std::vector<eng::Vec2> path; // from the ring on place 4; each point one move
        // The dragged ring still counts on place 4 while its preview shows on the place under the
        // finger, so the same frame can appear twice. Over place 7 the preview hides the other
        // ring's picture until the finger moves on or lets go.
        std::map<int, std::string> whileDragging;
        std::map<int, std::string> after;
    };
    const std::string mine = "jiezhi_sp_1.png";   // the dragged ring, on place 4
    const std::string theirs = "jiezhi_sp_6.png"; // the ring on place 7
    const eng::Vec2 off{700.0f, 300.0f};
    const Case cases[] = {
        {"onto an empty place", {place(2)}, {{2, mine}, {4, mine}, {7, theirs}}, {{2, mine}, {7, theirs}}},
        {"over an occupied place and on",
         {place(7), off},
         {{4, mine}, {7, theirs}},
         {{4, mine}, {7, theirs}}},
        {"dropped on an occupied place: the rings swap",
         {place(7)},
         {{4, mine}, {7, mine}},
         {{4, theirs}, {7, mine}}},
        {"back onto its own place", {place(2), place(4)}, {{4, mine}, {7, theirs}}, {{4, mine}, {7, theirs}}},
        {"over an occupied place and back",
         {place(7), place(4)},
         {{4, mine}, {7, theirs}},
         {{4, mine}, {7, theirs}}},
        {"dropped off the hand", {off}, {{4, mine}, {7, theirs}}, {{4, mine}, {7, theirs}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(startLevelFour(), nullptr);
        // Puts the second ring on place 7 directly, since choosing a card would only replace the
        // ring on place 4. Index 5 gives jiezhi_sp_6.png, just as card 0 below gives
        // jiezhi_sp_1.png.
        four->updateRing(7, 5);
        choose(kRings, 0);
        touchDown(centre(four->getRingButton(4)));
        frames();
        // One marker for each of the ten places while a ring is held, occupied places included.
        EXPECT_EQ(four->getHand()->getTipCircleVec().size(), 10u);
        for (const eng::Vec2& point : c.path) {
            touchMove(point);
            frames();
        }
        EXPECT_EQ(ringFrames(), c.whileDragging);
        touchUp(c.path.back());
        // Long enough for a ring dropped off the hand to travel back to its place.
        frames(90);
        EXPECT_EQ(ringFrames(), c.after);
        // The picture alone is not enough: each place must also be marked as used and its button
        // must sit exactly on the place, not where the finger left it.
        for (const auto& [placed, frame] : c.after) {
            EXPECT_TRUE(four->isRingPlaceUsed(placed));
            EXPECT_EQ(four->getRingButton(placed)->getPosition(),
                      eng::Vec2(kPlaces[placed].x * 400, kPlaces[placed].y * 500));
        }
        // However the drag ended, nothing may stay held: no selected ring, no preview and no
        // markers, or the next touch would start from leftovers.
        EXPECT_EQ(four->getSelProp(), nullptr);
        EXPECT_EQ(four->getPreviewRing(), nullptr);
        EXPECT_TRUE(four->getHand()->getTipCircleVec().empty());
    }
}

// After a swap each ring must be recorded at its new place: the next drag starts from what is recorded,
// so a ring shown but not recorded would come back as the other one.
TEST_F(levelfour, SwappedRingsAreRecordedWhereTheyNowSit) {
    struct Case {
        const char* what;
        int from;                    // the place the second drag starts on
        std::vector<eng::Vec2> path; // each point one move
        std::map<int, std::string> after;
    };
    const std::string mine = "jiezhi_sp_1.png";
    const std::string theirs = "jiezhi_sp_6.png";
    const eng::Vec2 off{700.0f, 300.0f};
    const Case cases[] = {
        {"the moved ring dropped back: they swap again", 7, {place(4)}, {{4, mine}, {7, theirs}}},
        {"the moved ring over the other and off", 7, {place(4), off}, {{4, theirs}, {7, mine}}},
        {"the displaced ring onto an empty place", 4, {place(2)}, {{2, theirs}, {7, mine}}},
        {"the displaced ring over the other and off", 4, {place(7), off}, {{4, theirs}, {7, mine}}},
    };
    // One whole drag, from pressing the ring to the end of its flight. The start is read from the
    // button's present position, so it also works for rings that were just swapped.
    const auto drag = [this](int from, const std::vector<eng::Vec2>& path) {
        touchDown(centre(four->getRingButton(from)));
        frames();
        for (const eng::Vec2& point : path) {
            touchMove(point);
            frames();
        }
        touchUp(path.back());
        frames(90);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(startLevelFour(), nullptr);
        four->updateRing(7, 5);
        choose(kRings, 0);
        drag(4, {place(7)});
        // Every case starts from this swapped state, so the test stops here if the first swap
        // failed; the second drag would prove nothing.
        ASSERT_EQ(ringFrames(), (std::map<int, std::string>{{4, theirs}, {7, mine}}));
        drag(c.from, c.path);
        EXPECT_EQ(ringFrames(), c.after);
        EXPECT_EQ(four->getSelProp(), nullptr);
        EXPECT_EQ(four->getPreviewRing(), nullptr);
    }
}

TEST_F(levelfour, TattoosAreDraggedOnTheSkinAndComeBackFromOffIt) {
    ASSERT_NE(startLevelFour(), nullptr);
    choose(kTattoos, 3);
    choose(kTattoos, 4);
    // Closes the panel, so the touches that follow reach the tattoos on the hand.
    tap(emptySpace());
    frames(30);
    ASSERT_EQ(four->getTattoos().size(), 2u);
    // Both tattoos were added at the same spot, so the later one, index 1, covers the other and
    // must be the one that takes the touch.
    eng::Sprite* top = four->getTattoos()[1];
    const eng::Vec2 start = top->getPosition();

    // Touching it drags it (the one on top), by the finger's moves.
    const eng::Vec2 grab = centre(top);
    touchDown(grab);
    frames();
    touchMove(grab + eng::Vec2(-60.0f, 40.0f));
    frames();
    touchUp(grab + eng::Vec2(-60.0f, 40.0f));
    frames(30);
    // The tattoo moves by the finger's offset, (-60, 40), and does not jump to the touch point.
    // The one underneath must not have moved.
    EXPECT_EQ(top->getPosition(), start + eng::Vec2(-60.0f, 40.0f));
    EXPECT_EQ(four->getTattoos()[0]->getPosition(), start);

    // Dropped off the hand it slides back to where it was picked up.
    const eng::Vec2 moved = top->getPosition();
    touchDown(centre(top));
    frames();
    touchMove(centre(top) + eng::Vec2(340.0f, 0.0f));
    frames();
    // The tattoo was grabbed at its centre and follows the finger, so its centre is now the
    // finger's last position, 340 units to the right and off the skin.
    touchUp(centre(top));
    frames(30);
    EXPECT_EQ(top->getPosition(), moved);
    // Positions are relative to the parent, so the equal position above means the same spot only
    // if the tattoo belongs to the hand.
    EXPECT_EQ(top->getParent(), four->getHand());
}

TEST_F(levelfour, BackdropTexturesDoNotAccumulate) {
    ASSERT_NE(startLevelFour(), nullptr);
    // Counts how many of the seven backdrops are loaded right now. The lookup loads nothing
    // itself, so counting does not change the result.
    const auto backdrops = [] {
        int count = 0;
        for (int i = 1; i <= 7; ++i) {
            count +=
                eng::TextureStore::getInstance().findTexture(numbered("img/bg/beijing_sp_%d.jpg", i)) ? 1 : 0;
        }
        return count;
    };
    // The level already shows one backdrop before any choice.
    EXPECT_EQ(backdrops(), 1);
    // The repeated 4 chooses the backdrop already showing: its texture must neither be dropped
    // while in use nor be counted twice.
    for (int k : {0, 1, 2, 3, 4, 4}) {
        choose(kBackdrops, k);
        EXPECT_EQ(backdrops(), 1) << k;
        EXPECT_EQ(four->getBackgroundLayer()->getBgSprite()->getTexture(),
                  eng::TextureStore::getInstance().findTexture(numbered("img/bg/beijing_sp_%d.jpg", k + 1)));
    }
    // Cards beyond the box: drag the row, then choose.
    CoverView* view = carousel(kBackdrops);
    // Cards 5 and 6 lie past the five that show at first, so tapCard cannot reach them. The view's
    // own calls move the row instead of touches.
    for (int k : {5, 6}) {
        view->startMiddleIndex(k);
        view->adjusetEndScrollView();
        frames(30);
        EXPECT_EQ(backdrops(), 1) << k;
    }
}

TEST_F(levelfour, LateCallbacksOfAPanelSlidingAwayChooseNothing) {
    ASSERT_NE(startLevelFour(), nullptr);
    // A flick, then a tap on empty space before the row comes to rest.
    openPanel(kTattoos);
    // The flick runs 150 units to the left in three steps, one per frame, so the row is still
    // rolling when the finger lifts. Only two frames pass before the panel is sent away, which
    // leaves the row to come to rest during or after the slide, when it must no longer choose a
    // card.
    const eng::Vec2 card = centre(carousel(kTattoos)->getCardByIndex(2));
    touchDown(card);
    frames();
    for (int i = 1; i <= 3; ++i) {
        touchMove(card - eng::Vec2(50.0f * static_cast<float>(i), 0.0f));
        frames();
    }
    touchUp(card - eng::Vec2(150.0f, 0.0f));
    frames(2);
    tap(emptySpace());
    frames(60);
    EXPECT_EQ(four->getCurPanel(), nullptr);
    EXPECT_TRUE(four->getTattoos().empty());
    EXPECT_EQ(percentage(), 0.0f);

    // A tap on a card of a panel while it slides out.
    openPanel(kRings);
    tap(emptySpace());
    // The carousel can still be reached because a closing panel is kept and hidden at the end, not
    // destroyed. The tap lands where card 3 is drawn at this moment of the slide.
    tap(centre(carousel(kRings)->getCardByIndex(3)));
    frames(60);
    EXPECT_EQ(ringFrames(), (std::map<int, std::string>{}));
    EXPECT_EQ(percentage(), 0.0f);
    EXPECT_FALSE(four->getPanel(kRings)->isVisible());

    // Opening a panel while another slides in, or the open one again, changes nothing.
    tap(trayPoint(11 + kBracelets));
    tap(trayPoint(11 + kBackdrops));
    frames(30);
    EXPECT_EQ(four->getCurPanel(), four->getPanel(kBracelets));
    // The ignored tap did not even create the backdrop panel, let alone show it.
    EXPECT_EQ(four->getPanel(kBackdrops), nullptr);
    // A tray button does not work as a switch: tapping it while its own panel is open leaves the
    // panel open.
    tap(trayPoint(11 + kBracelets));
    frames(30);
    EXPECT_EQ(four->getCurPanel(), four->getPanel(kBracelets));
    EXPECT_TRUE(four->getCurPanel()->isVisible());
}

namespace {

// Adds what the end of the level needs: frames that are really drawn, since the photo is made from
// them, and the sheet with the finish and camera pictures.
class LevelFourPhotoFixture : public LevelFourFixture {
protected:
    bool drawsFrames() const override { return true; }
    void SetUp() override {
        LevelFourFixture::SetUp();
        writeSheet("img/finishLayer.plist",
                   {{"tankuang_2.png", 250, 400}, {"paizhao_3.png", 150, 110}, {"paizhao_4.png", 150, 110}});
    }
    // Dressed, finished and OK'd: the camera button is in the bottom bar.
    MySprite* finishDressed() {
        if (startLevelFour() == nullptr) {
            return nullptr;
        }
        choose(kRings, 0);
        choose(kBracelets, 1);
        choose(kTattoos, 2);
        choose(kBackdrops, 3);
        tap(centre(four->getNextBtn()));
        frames(30);
        key(eng::KeyCode::Back); // the finish screen's OK
        frames(30);
        return dynamic_cast<MySprite*>(four->getPropContainer()->getChildByName("cameraBtn"));
    }
    // Finds the button by the picture it shows. Null when the photo screen is not open, or when
    // its sheet is not loaded and there is no frame to compare with; both callers assert on that.
    MySprite* shootButton() const {
        eng::Node* camera = four->getChildByName("cameraLayer");
        if (camera == nullptr) {
            return nullptr;
        }
        eng::AtlasFrame* frame = eng::FrameAtlas::getInstance().findFrameQuietly("paizhao_3.png");
        for (eng::Node* child : camera->getChildren()) {
            auto* button = dynamic_cast<MySprite*>(child);
            if (button && frame && button->showsFrame(frame)) {
                return button;
            }
        }
        return nullptr;
    }
    // Looks only at the top level of the writable folder and counts files ending in .png, so other
    // files there do not matter.
    std::vector<std::filesystem::path> photos() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(writable.path())) {
            if (entry.path().extension() == ".png") {
                found.push_back(entry.path());
            }
        }
        return found;
    }
};
using levelfourphoto = LevelFourPhotoFixture;

} // namespace

TEST_F(levelfourphoto, CameraButtonSavesThePhotoOfTheDressedHand) {
    MySprite* camera = finishDressed();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(four->isGameOver());
    EXPECT_TRUE(four->getHand()->isVisible());
    for (PButton* tray : four->getPropBtnVec()) {
        EXPECT_FALSE(tray->isVisible());
    }
    EXPECT_FALSE(four->getNextBtn()->isVisible());

    tap(centre(camera));
    tap(centre(camera)); // a second quick tap opens no second photo screen
    int screens = 0;
    // Counts the children one by one, because a lookup by name would return a single match even if
    // two photo screens were open.
    for (eng::Node* child : four->getChildren()) {
        screens += child->getName() == "cameraLayer" ? 1 : 0;
    }
    EXPECT_EQ(screens, 1);
    MySprite* shoot = shootButton();
    ASSERT_NE(shoot, nullptr);
    tap(centre(shoot));
    // Saving is flagged as soon as the button is tapped, but the file is finished only some frames
    // later, so the folder is read after the wait.
    EXPECT_TRUE(four->isSaving());
    frames(gametest::kPhotoFrames);
    EXPECT_FALSE(four->isSaving());
    const auto written = photos();
    ASSERT_EQ(written.size(), 1u);
    eng::Image photo;
    // Reading the file back proves it is a complete picture and not just a file with the right
    // ending; 768 by 1280 is the whole window.
    ASSERT_TRUE(photo.initFromFile(written[0].string()));
    EXPECT_EQ(photo.getWidth(), 768);
    EXPECT_EQ(photo.getHeight(), 1280);
}

TEST_F(levelfourphoto, AFailedPhotoWriteLeavesNothingSavingAndHomeStillWorks) {
    MySprite* camera = finishDressed();
    ASSERT_NE(camera, nullptr);
    // The writable folder cannot take the file: its path runs through a plain file.
    std::ofstream(writable.path() / "blocker") << "x";
    // A path below a plain file cannot be opened on any platform, so the write fails without
    // changing permissions. photos() still searches the real folder, where "blocker" is not
    // counted as it has no .png ending.
    eng::ResourceFiles::getInstance().setWritableFolder((writable.path() / "blocker").string() + "/");
    tap(centre(camera));
    ASSERT_NE(shootButton(), nullptr);
    tap(centre(shootButton()));
    EXPECT_TRUE(four->isSaving());
    frames(gametest::kPhotoFrames);
    // The flag has to clear after a failed write as well, or the level would stay in its saving
    // state for good.
    EXPECT_FALSE(four->isSaving());
    EXPECT_TRUE(photos().empty());

    tap(centre(four->getHomeBtn()));
    frames(2);
    // The cast gives null once the running scene is no longer the game scene, which shows that the
    // home button left the level.
    EXPECT_EQ(dynamic_cast<GameScene*>(eng::Stage::getInstance().getScene()), nullptr);
}
