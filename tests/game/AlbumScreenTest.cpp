// The album screen: the grid newest first, a photo opened large and turned by arrows and swipes, back,
// the empty album, and delete and share behind a second tap and the parental gate.
#include "ScreenTestSupport.h"

#include "game/level/LevelBaseLayer.h"
#include "game/menus/HomeScene.h"
#include "game/screens/AlbumLayer.h"
#include "game/screens/AlbumPhotoView.h"
#include "game/screens/AlbumScene.h"
#include "game/shell/MySprite.h"
#include "game/shell/PhotoAlbum.h"
#include "game/shell/SceneManager.h"

#include "platform/gate/CParentalGate.h"
#include "platform/gate/CParentalGateDialog.h"

#include "guilib/Classes/gui/kzuPhoto.h"
#include "guilib/Classes/gui/kzuUITableView.h"

#include "engine/events/KeyCode.h"
#include "engine/resources/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Drives the album screen by taps, swipes and the back key against real photo files, then checks
// the scene tree and the files on disk. The fixture supplies the sheets and pictures, photos are
// kept in the writable folder before the album opens, and helpers look up cards and buttons among
// the nodes. A photo's number serves as the tag of its card and of the large view, so order and
// selection compare as plain integers. Loading and scene changes need frames, so the tests step
// between an action and the check that depends on it.
class AlbumScreenFixture : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        gametest::ScreenFixture::SetUp();
        // The album button is in the sheet the home screen loads and keeps for the levels.
        writeSheet("platform.plist", {{"xiangce_1.png", 110, 110}});
        // The sheet is registered by hand because most of these tests open the album or a level
        // without passing through the home screen. It has to be written first, since this call
        // only names the file.
        eng::FrameAtlas::getInstance().addSheet("platform.plist");
        writeSheet("img/albumLayer.plist", {{"xiangce_fanhui.png", 110, 110},
                                            {"xiangce_zuo.png", 110, 110},
                                            {"xiangce_you.png", 110, 111},
                                            {"xiangce_shanchu.png", 120, 120},
                                            {"xiangce_fenxiang.png", 120, 121},
                                            {"xiangce_kuang.png", 216, 352},
                                            {"xiangce_biaoti.png", 420, 140},
                                            {"xiangce_kong.png", 560, 560}});
        writePicture("img/bg/xiangce_.jpg", 768, 1280);
    }
    void TearDown() override {
        // The gate is switched by a static call, so its state outlasts the fixture. Turning it off
        // here keeps a test that stops early from leaving it on for the next one.
        CParentalGate::setOn(false);
        gametest::ScreenFixture::TearDown();
    }
    // n photos, the k-th (from 1) of shade 10 k.
    void takePhotos(int n) const {
        const PhotoAlbum album = PhotoAlbum::inWritableFolder();
        for (int k = 1; k <= n; ++k) {
            // One value fills all four channels, alpha included. The shade must fit a byte, so
            // photos stay distinct up to k = 25 (250); k = 26 would wrap from 260 to 4.
            std::vector<uint8_t> pixels(48 * 80 * 4, static_cast<uint8_t>(10 * k));
            eng::Image picture;
            picture.initFromPixels(pixels.data(), 48, 80, false);
            // In an empty folder the k-th photo kept gets number k, which is why the tests can
            // expect tags 1 to n.
            album.keep(picture, *picture.encodePNG());
        }
    }
    AlbumLayer* openAlbum(std::function<void()> leave = [] {}) {
        eng::Scene* scene = eng::Scene::create();
        AlbumLayer* layer = AlbumLayer::create(std::move(leave));
        scene->addChild(layer);
        runScene(scene);
        frames(2); // the thumbnails come from the worker
        return layer;
    }
    // The cards in reading order: rows from the top, left to right.
    std::vector<eng::Node*> cards(AlbumLayer* layer) {
        std::vector<eng::Node*> found;
        for (eng::Node* node : findAll<eng::Node>(layer->getGrid())) {
            if (node->getName() == "albumCard") {
                found.push_back(node);
            }
        }
        // Higher y comes first because y grows upwards. The heights are compared exactly, so the
        // cards of one row must share the very same y or the left-to-right order within the row is
        // lost.
        std::sort(found.begin(), found.end(), [](const eng::Node* a, const eng::Node* b) {
            const eng::Vec2 pa = centreOf(a), pb = centreOf(b);
            return pa.y != pb.y ? pa.y > pb.y : pa.x < pb.x;
        });
        return found;
    }
    static std::vector<int> tags(const std::vector<eng::Node*>& nodes) {
        std::vector<int> found;
        for (const eng::Node* node : nodes) {
            found.push_back(node->getTag());
        }
        return found;
    }
    // Returns the first visible match, or null when the frame is absent or hidden. The tests use
    // that null to show that an arrow is not offered at an end of the album.
    MySprite* button(eng::Node* in, const std::string& frame) {
        for (MySprite* sprite : findAll<MySprite>(in)) {
            if (shows(sprite, frame) && sprite->isVisibleInScene()) {
                return sprite;
            }
        }
        return nullptr;
    }
};
using albumscreen = AlbumScreenFixture;

} // namespace

TEST_F(albumscreen, TheGridShowsEveryPhotoNewestFirstAndATapOpensThatOne) {
    takePhotos(5);
    AlbumLayer* layer = openAlbum();
    const std::vector<eng::Node*> shown = cards(layer);
    EXPECT_EQ(tags(shown), (std::vector<int>{5, 4, 3, 2, 1}));
    // Three to a row, each with its thumbnail once the worker has read it.
    EXPECT_EQ(centreOf(shown[0]).y, centreOf(shown[2]).y);
    // With three to a row, 5, 4 and 3 fill the first row, so index 3 (photo 2) must begin the one
    // below.
    EXPECT_LT(centreOf(shown[3]).y, centreOf(shown[0]).y);
    for (eng::Node* card : shown) {
        EXPECT_EQ(findAll<eng::Sprite>(card).size(), 2u) << card->getTag();
    }
    EXPECT_FALSE(layer->getChildByName("albumEmpty")->isVisible());

    // Index 1 in newest-first order is photo 4, so the tag also shows that the tap reached this
    // card and not merely some card.
    tap(centreOf(shown[1]));
    ASSERT_NE(layer->getPhotoView(), nullptr);
    EXPECT_EQ(layer->getPhotoView()->getTag(), 4);
    EXPECT_FALSE(layer->getGrid()->isVisible());
    // The view exists as soon as the tap is handled, but its full picture is only expected after
    // further frames.
    frames(2);
    EXPECT_TRUE(layer->getPhotoView()->showsFullPicture());
}

TEST_F(albumscreen, APhotoTurnsByArrowsAndSwipesAndStopsAtTheEnds) {
    takePhotos(3);
    AlbumLayer* layer = openAlbum();
    // The argument is a position in the newest-first list, not a photo number: position 0 of three
    // photos is number 3.
    layer->openPhoto(0);
    AlbumPhotoView* view = layer->getPhotoView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getTag(), 3);
    // The newest has nothing before it.
    EXPECT_EQ(button(view, "xiangce_zuo.png"), nullptr);
    tap(centreOf(button(view, "xiangce_you.png")));
    EXPECT_EQ(view->getTag(), 2);
    struct Swipe {
        float dx, dy;
        // The rows build on one another because they share one view. Starting from photo 2, the
        // tags run 1, 1, 2, 2, 2.
        int tagAfter;
    };
    const Swipe swipes[] = {
        {-200, 0, 1},  // left: the next, older one
        {-200, 0, 1},  // past the oldest: stays
        {200, 10, 2},  // right: back
        {60, 0, 2},    // too short
        {150, 200, 2}, // more up than sideways
    };
    for (const Swipe& s : swipes) {
        const eng::Vec2 from(384, 400);
        touchDown(from);
        frames(1);
        // The finger passes through the halfway point before lifting. For dx = -200 it goes from x
        // = 384 to 284 and is released at 184.
        touchMove(from + eng::Vec2(s.dx / 2, s.dy / 2));
        frames(1);
        touchUp(from + eng::Vec2(s.dx, s.dy));
        frames(1);
        EXPECT_EQ(view->getTag(), s.tagAfter) << s.dx << "," << s.dy;
    }
    // The swipes ended on photo 2, so one more step reaches the oldest, where the forward arrow
    // must disappear.
    tap(centreOf(button(view, "xiangce_you.png")));
    EXPECT_EQ(view->getTag(), 1);
    EXPECT_EQ(button(view, "xiangce_you.png"), nullptr);
}

TEST_F(albumscreen, BackClosesThePhotoThenLeavesAndTheEmptyAlbumPointsAtTheLevels) {
    takePhotos(1);
    int left = 0;
    AlbumLayer* layer = openAlbum([&left] { ++left; });
    layer->openPhoto(0);
    // With a photo open, back is used up by closing it. The leave callback must not run yet, hence
    // the count of 0 below.
    key(eng::KeyCode::Back);
    frames();
    EXPECT_EQ(layer->getPhotoView(), nullptr);
    EXPECT_TRUE(layer->getGrid()->isVisible());
    EXPECT_EQ(left, 0);
    tap(centreOf(button(layer, "xiangce_fanhui.png")));
    EXPECT_EQ(left, 1);
    // A second back while leaving leaves once.
    key(eng::KeyCode::Back);
    EXPECT_EQ(left, 1);

    // The folder must go before the next album is opened, so that the new layer finds no photos.
    fs::remove_all(writable.path() / PhotoAlbum::kFolderName);
    AlbumLayer* empty = openAlbum();
    EXPECT_TRUE(cards(empty).empty());
    EXPECT_TRUE(empty->getChildByName("albumEmpty")->isVisible());
    EXPECT_FALSE(empty->getGrid()->isVisible());
    // The picture shown for an empty album is itself the way on: tapping it must bring up the
    // level scene.
    tap(centreOf(empty->getChildByName("albumEmpty")));
    frames(2);
    EXPECT_EQ(eng::Stage::getInstance().getScene()->getName(), "LevelScene");
}

TEST_F(albumscreen, DeletingTakesASecondTapAndTheGateThenShowsTheNeighbour) {
    takePhotos(3);
    AlbumLayer* layer = openAlbum();
    // Position 1 of the list 3, 2, 1 is photo 2, the middle one, so there is a neighbour on both
    // sides when it is deleted.
    layer->openPhoto(1);
    // Looks at the disk rather than at the layer's list, so a photo that only vanished from the
    // screen would not count as deleted.
    const auto photoFile = [this](int number) {
        return fs::exists(writable.path() / PhotoAlbum::kFolderName / PhotoAlbum::photoName(number));
    };
    MySprite* remove = button(layer->getPhotoView(), "xiangce_shanchu.png");
    ASSERT_NE(remove, nullptr);
    // One tap only arms it.
    tap(centreOf(remove));
    frames(2);
    EXPECT_TRUE(photoFile(2));
    // With the gate on, the second tap asks the grown-up first.
    CParentalGate::setOn(true);
    // This single tap counts as the second one: the button is still armed from the first, two
    // frames earlier. The question opens and the file stays.
    tap(centreOf(remove));
    frames(2);
    EXPECT_NE(CParentalGate::getOpenQuestion(), nullptr);
    EXPECT_TRUE(photoFile(2));
    // Taking the question down without an answer must not delete anything. The gate is then turned
    // off so that the next taps run without it.
    CParentalGate::getOpenQuestion()->detach();
    frames(1);
    CParentalGate::setOn(false);
    tap(centreOf(remove));
    tap(centreOf(remove));
    frames(2);
    EXPECT_FALSE(photoFile(2));
    EXPECT_EQ(layer->getPhotos().size(), 2u);
    ASSERT_NE(layer->getPhotoView(), nullptr);
    // Removing position 1 from 3, 2, 1 leaves 3, 1, so the same position now holds photo 1.
    EXPECT_EQ(layer->getPhotoView()->getTag(), 1); // the one after it
    // The grid is checked straight after closing, with no frame between, so its cards must already
    // match the shortened list.
    layer->closePhoto();
    EXPECT_EQ(tags(cards(layer)), (std::vector<int>{3, 1}));
}

TEST_F(albumscreen, TheHomeScreensAlbumButtonOpensTheAlbumAndItsBackReturnsHome) {
    writeSheet("img/homeScene.plist", {{"kaishi_1.png", 300, 120},
                                       {"kaishi_5.png", 200, 90},
                                       {"kaishi_2_1.png", 60, 60},
                                       {"kaishi_2_2.png", 60, 62},
                                       {"kaishi_4.png", 90, 70}});
    writePicture("img/bg/kaishi_.jpg", 768, 1280);
    takePhotos(2);
    SceneManager::getInstance()->replaceScene("HomeScene");
    frames(2);
    eng::Node* home = eng::Stage::getInstance().getScene();
    eng::Node* open = nullptr;
    // The loop does not stop at a match, so the last node of that name wins, and open stays null
    // if there is none.
    for (eng::Node* node : findAll<eng::Node>(home)) {
        open = node->getName() == "albumButton" ? node : open;
    }
    ASSERT_NE(open, nullptr);
    // A finger's size, wholly on screen.
    EXPECT_GE(open->getContentSize().width, 100.0f);
    tap(centreOf(open));
    frames(2);
    // The cast checks which scene is running and also gives access to the layer whose cards are
    // compared.
    auto* scene = dynamic_cast<AlbumScene*>(eng::Stage::getInstance().getScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(tags(cards(scene->getCurLayer())), (std::vector<int>{2, 1}));
    key(eng::KeyCode::Back);
    frames(2);
    EXPECT_NE(dynamic_cast<HomeScene*>(eng::Stage::getInstance().getScene()), nullptr);
}

namespace {

// A finished level that can shoot, with its camera button where the last levels put theirs.
class ShootingLevel : public LevelBaseLayer {
public:
    static ShootingLevel* create() { return eng::makeReleasedAtFrameEnd<ShootingLevel>(); }
    bool init() override {
        // The base must be set up first, because the camera button below is added to its prop
        // container.
        if (!LevelBaseLayer::init()) {
            return false;
        }
        eng::Sprite* camera = eng::Sprite::create();
        camera->setContentSize({110, 110});
        // The test finds the button again by this name to compare its place with that of the album
        // button.
        camera->setName("cameraBtn");
        camera->setPosition(384, 80);
        getPropContainer()->addChild(camera, 10);
        return true;
    }
    // Left empty so that the base's own version of this step does not run for the test level.
    void initUnFinishImg() override {}
};

} // namespace

TEST_F(albumscreen, AfterASaveTheLevelOffersTheAlbumOverItselfAndBackReturnsToTheLevel) {
    eng::Scene* scene = eng::Scene::create();
    ShootingLevel* level = ShootingLevel::create();
    scene->addChild(level);
    runScene(scene);
    frames();
    EXPECT_EQ(level->getPropContainer()->getChildByName("albumBtn"), nullptr);
    // The game keeps each photo in the album too.
    kzu_SetPhotoKeeper([] {
        const PhotoAlbum album = PhotoAlbum::inWritableFolder();
        // The album is captured by value because the returned function is called after this lambda
        // and its local have ended.
        return kzuPhotoKeeping{
            [album](const eng::Image& picture, const eng::Bytes& png) { album.keep(picture, png); }, nullptr};
    });
    level->cameraCallBack();
    // Keeping a photo is spread over several frames, so the album button is looked for only after
    // the whole run of them.
    frames(gametest::kPhotoFrames);
    eng::Node* open = level->getPropContainer()->getChildByName("albumBtn");
    ASSERT_NE(open, nullptr);
    EXPECT_GT(open->getPosition().x, level->getPropContainer()->getChildByName("cameraBtn")->getPosition().x);
    // A second save adds no second button.
    level->cameraCallBack();
    frames(gametest::kPhotoFrames);
    int buttons = 0;
    for (eng::Node* child : level->getPropContainer()->getChildren()) {
        // The comparison adds 1 for a match and 0 otherwise, so a duplicate button would make the
        // sum 2.
        buttons += child->getName() == "albumBtn";
    }
    EXPECT_EQ(buttons, 1);
    // The keeper is set through a free function and would outlast this test, so it is cleared once
    // both photos have been taken.
    kzu_SetPhotoKeeper(nullptr);

    tap(centreOf(open));
    frames(2);
    // The album is a child of the level, not a scene of its own. That is why closing it can leave
    // the running scene unchanged, as the last check demands.
    auto* album = dynamic_cast<AlbumLayer*>(level->getChildByName("albumLayer"));
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(tags(cards(album)), (std::vector<int>{2, 1}));
    // The back key closes the album, not the level under it.
    key(eng::KeyCode::Back);
    frames();
    EXPECT_EQ(level->getChildByName("albumLayer"), nullptr);
    EXPECT_EQ(eng::Stage::getInstance().getScene(), scene);
}
