/*
 * Shows the photo album as a table of cards and opens a single photo over it. reload() reads the
 * list into m_photos, which row building, taps and the photo view address by the same index, then
 * has missing thumbnails loaded on the worker. Those go into m_thumbs under the photo's number and
 * make the table build its rows again. Removing a photo also runs on the worker and ends in
 * another reload(). The back button and back key share back(), which closes an open photo before
 * it leaves the album.
 */
#include "game/screens/AlbumLayer.h"

#include "game/shell/Audio.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/MySprite.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SpriteHelpers.h"

#include "platform/bridge/CPlatformDelegate.h"

#include "guilib/Classes/gui/kzuUITableView.h"

#include "engine/actions/InstantActions.h"
#include "engine/events/Event.h"
#include "engine/events/EventRouter.h"
#include "engine/events/KeyCode.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/render/Texture.h"
#include "engine/resources/Image.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/Worker.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/TableView.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kSheet = "img/albumLayer.plist";
constexpr const char* kSheetTexture = "img/albumLayer.png";
constexpr const char* kBackdrop = "img/bg/xiangce_.jpg";
constexpr const char* kCardName = "albumCard";
constexpr const char* kCardFrame = "#xiangce_kuang.png";
constexpr float kCardWidth = 216;
constexpr float kRowHeight = 372;
constexpr int kPhotoZ = 50;

} // namespace

AlbumLayer* AlbumLayer::create(std::function<void()> leave) {
    return eng::makeReleasedAtFrameEnd<AlbumLayer>(std::move(leave));
}

bool AlbumLayer::init(std::function<void()> leave) {
    if (!BasicLayer::init()) {
        return false;
    }
    m_leave = std::move(leave);
    m_album = PhotoAlbum::inWritableFolder();
    setKeyboardEnabled(true);
    eng::FrameAtlas::getInstance().addSheet(kSheet);
    // The table must exist before reload(), which sets its row count and scroll offset.
    initView();
    reload();
    return true;
}

AlbumLayer::~AlbumLayer() {
    // Registered by priority and not tied to a node, the listener does not go with the layer; left
    // behind, it would write to a destroyed object. At shutdown the stage may already be gone,
    // hence the check.
    if (m_touchListener && eng::Stage::hasInstance()) {
        eng::Stage::getInstance().getEventRouter().removeEventListener(m_touchListener.get());
    }
    eng::FrameAtlas::getInstance().removeSheet(kSheet);
    removeTextureAndDelGLMemoryForKey(kSheetTexture);
    removeTextureAndDelGLMemoryForKey(kBackdrop);
}

void AlbumLayer::initView() {
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    BackgroundLayer* background = getBackgroundLayer();
    background->setBgSprite(kBackdrop);
    // Laid over a level, nothing beneath may take a touch.
    background->addSwallowTouches();

    if (MySprite* backButton = MySprite::create("#xiangce_fanhui.png", [this](MySprite*) { back(); })) {
        backButton->setPosition(90, win.height - 90);
        addChild(backButton, 10);
    }
    if (eng::Sprite* title = createSp("#xiangce_biaoti.png")) {
        // Between the back button and the right edge, smaller on a narrow screen.
        const float room = win.width - 2 * 170;
        title->setScale(std::min(1.0f, room / title->getContentSize().width));
        title->setPosition(win.width / 2, win.height - 95);
        addChild(title, 5);
    }

    const eng::Size view(win.width * 0.94f, win.height - 230);
    // Three cards a row whatever the screen's width: narrow screens get smaller cards.
    m_cardScale = std::min(1.0f, (view.width / kCardsPerRow - 12) / kCardWidth);
    m_grid = kzuUITableView::create(view, {view.width, rowHeight()}, true);
    m_grid->setPosition(win.width / 2, view.height / 2 + 20);
    m_grid->setCellProcessCallback(eng::CallWithNode::create([this](eng::Node*) {
        if (m_grid->getCurrentCell() == nullptr) {
            m_grid->addCell();
        }
        buildRow(m_grid->getBuildingIndex());
    }));
    m_grid->setCellTouchCallback(
        eng::CallWithNode::create([this](eng::Node*) { cardTouched(m_grid->getTouchedIndex()); }));
    addChild(m_grid, 1);

    // Which card of a row a tap meant: where the touch began (heard before the table's own listener).
    eng::TouchListener* listener = eng::TouchListener::create();
    // Returning false leaves the touch unclaimed, so the table can still scroll and report taps.
    // The table reports only the row; this point supplies the column.
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        m_touchStart = touch->getLocation();
        return false;
    };
    eng::Stage::getInstance().getEventRouter().addListenerWithPriority(listener, -1);
    m_touchListener = listener;

    MySprite* empty = MySprite::create("#xiangce_kong.png", [](MySprite* sprite) {
        sprite->setVisible(false);
        SceneManager::getInstance()->replaceScene("LevelScene");
    });
    if (empty) {
        empty->setName("albumEmpty");
        empty->setPosition(win.width / 2, win.height * 0.48f);
        empty->setVisible(false);
        addChild(empty, 2);
    }
    m_empty = empty;
}

void AlbumLayer::reload() {
    m_photos = m_album.read();
    // Rounds up: 7 photos give (7 + 3 - 1) / 3 = 3 rows, an empty album 0.
    const long rows = static_cast<long>((m_photos.size() + kCardsPerRow - 1) / kCardsPerRow);
    m_grid->setCellCount(rows);
    m_grid->reloadData();
    // The newest row at the top.
    const float hidden = rows * rowHeight() - m_grid->getViewSize().height;
    m_grid->getTableView()->setContentOffset({0.0f, hidden > 0 ? -hidden : 0.0f});
    showEmptyPicture(m_photos.empty());
    loadThumbnails();
}

float AlbumLayer::rowHeight() const {
    return kRowHeight * m_cardScale;
}

void AlbumLayer::showEmptyPicture(bool show) {
    if (m_empty) {
        m_empty->setVisible(show);
    }
    // The table also stays hidden under an open photo, so closePhoto() clears m_photoView before
    // calling this.
    m_grid->setVisible(!show && m_photoView == nullptr);
}

void AlbumLayer::loadThumbnails() {
    std::vector<AlbumPhoto> wanted;
    for (const AlbumPhoto& photo : m_photos) {
        // Keyed by number, since indexes shift when a photo is removed. A picture that failed to
        // load has no entry and is tried again at the next reload().
        if (!m_thumbs.count(photo.number)) {
            wanted.push_back(photo);
        }
    }
    if (wanted.empty()) {
        return;
    }
    using Pictures = std::vector<std::pair<int, eng::RefPtr<eng::Image>>>;
    // The worker fills this list from copies and touches no member of the layer. The textures are
    // made in the second function, on the thread that may use the graphics context, and self keeps
    // the layer alive until then.
    auto pictures = std::make_shared<Pictures>();
    const eng::RefPtr<AlbumLayer> self(this);
    eng::Stage::getInstance().getWorker().post(
        [pictures, wanted] {
            for (const AlbumPhoto& photo : wanted) {
                pictures->emplace_back(photo.number, PhotoAlbum::loadPicture(photo.thumbPath));
            }
        },
        [self, pictures] {
            for (const auto& [number, picture] : *pictures) {
                if (picture) {
                    self->m_thumbs[number] = eng::Texture::createWithImage(picture.get());
                }
            }
            self->m_grid->reloadData();
        });
}

void AlbumLayer::buildRow(long row) {
    eng::ui::TableViewCell* cell = m_grid->getCurrentCell();
    // A reused cell still holds another row's cards. They share one name, so the removal repeats
    // until none is found.
    while (cell->getChildByName(kCardName)) {
        cell->removeChildByName(kCardName);
    }
    const float width = m_grid->getViewSize().width;
    for (int column = 0; column < kCardsPerRow; ++column) {
        // With 7 photos, row 2 column 0 is index 6, the last; column 1 would be 7, so the row ends
        // there.
        const std::size_t index = static_cast<std::size_t>(row) * kCardsPerRow + column;
        if (index >= m_photos.size()) {
            break;
        }
        const AlbumPhoto& photo = m_photos[index];
        eng::Node* card = eng::Node::create();
        card->setName(kCardName);
        card->setTag(photo.number);
        card->setContentSize({kCardWidth, kRowHeight - 20});
        card->setAnchorPoint({0.5f, 0.5f});
        card->setPosition(width * (column + 0.5f) / kCardsPerRow, rowHeight() / 2);
        card->setScale(m_cardScale);
        if (eng::Sprite* frame = createSp(kCardFrame)) {
            frame->setPosition(kCardWidth / 2, (kRowHeight - 20) / 2);
            card->addChild(frame, 1);
        }
        // Until its thumbnail arrives a card is only the frame; the finished load reloads the
        // table and comes through here again.
        const auto thumb = m_thumbs.find(photo.number);
        if (thumb != m_thumbs.end()) {
            eng::Sprite* picture = eng::Sprite::createWithTexture(thumb->second.get());
            const eng::Size size = picture->getContentSize();
            // The smaller ratio fits the whole picture into 192 by 320: one of 384 by 512 gets
            // min(0.5, 0.625) and becomes 192 by 256.
            picture->setScale(std::min(192.0f / size.width, 320.0f / size.height));
            picture->setPosition(kCardWidth / 2, (kRowHeight - 20) / 2);
            card->addChild(picture, 0);
        }
        cell->addChild(card);
    }
}

void AlbumLayer::cardTouched(long row) {
    eng::ui::TableViewCell* cell = m_grid->getTouchedCell();
    if (cell == nullptr || m_photoView != nullptr) {
        return;
    }
    const eng::Vec2 inCell = cell->toLocal(m_touchStart);
    const float width = m_grid->getViewSize().width;
    // In a view 600 wide a column takes 200, so x = 450 gives 2.25 and column 2. The clamp catches
    // a touch on or past an edge, such as x = 600, which would give 3.
    const int column = std::clamp(static_cast<int>(inCell.x / (width / kCardsPerRow)), 0, kCardsPerRow - 1);
    const std::size_t index = static_cast<std::size_t>(row) * kCardsPerRow + column;
    if (index < m_photos.size()) {
        // A card answers like a button.
        Audio::getInstance()->playDefaultEffect();
        openPhoto(index);
    }
}

void AlbumLayer::openPhoto(std::size_t index) {
    if (index >= m_photos.size()) {
        return;
    }
    // Keeps to one view at a time. It also shows the table again, which is what remains if no new
    // view can be made.
    closePhoto();
    // The view is a child of this layer: its actions reach the layer plainly, never holding it.
    AlbumPhotoView::Actions actions;
    actions.close = [this] {
        closePhoto();
    };
    actions.remove = [this](const AlbumPhoto& photo) {
        removePhoto(photo);
    };
    actions.share = [this](const AlbumPhoto& photo) {
        sharePhoto(photo);
    };
    m_photoView = AlbumPhotoView::create(m_photos, index, m_thumbs, std::move(actions));
    if (m_photoView) {
        addChild(m_photoView, kPhotoZ);
        m_grid->setVisible(false);
    }
}

void AlbumLayer::closePhoto() {
    if (m_photoView) {
        // Its back button may be what is closing it.
        eng::retainUntilFrameEnd(m_photoView);
        m_photoView->detach();
        m_photoView = nullptr;
    }
    showEmptyPicture(m_photos.empty());
}

void AlbumLayer::back() {
    if (m_photoView) {
        closePhoto();
        return;
    }
    // Without a leave callback nothing happens. m_leaving lets it run once, and the hold keeps the
    // layer alive if the callback drops it while the button's handler is still running.
    if (!m_leaving && m_leave) {
        m_leaving = true;
        eng::retainUntilFrameEnd(this);
        m_leave();
    }
}

void AlbumLayer::removePhoto(const AlbumPhoto& photo) {
    // Noted now, because the view may be closed before the worker is done. The number is copied
    // into both functions for the same reason: the photo passed in may belong to that view.
    const std::size_t at = m_photoView ? m_photoView->getShownIndex() : 0;
    const PhotoAlbum album = m_album;
    const eng::RefPtr<AlbumLayer> self(this);
    eng::Stage::getInstance().getWorker().post([album, number = photo.number] { album.remove(number); },
                                               [self, at, number = photo.number] {
                                                   self->m_thumbs.erase(number);
                                                   // Read before closePhoto() clears the pointer; if
                                                   // the player closed the photo meanwhile, the table
                                                   // stays. Of 5 photos, removing index 4 reopens at
                                                   // min(4, 3) = 3, and removing index 1 reopens at 1,
                                                   // now the following photo. An emptied album is left
                                                   // out, as size() - 1 would wrap round.
                                                   const bool wasOpen = self->m_photoView != nullptr;
                                                   self->closePhoto();
                                                   self->reload();
                                                   if (wasOpen && !self->m_photos.empty()) {
                                                       self->openPhoto(
                                                           std::min(at, self->m_photos.size() - 1));
                                                   }
                                               });
}

void AlbumLayer::sharePhoto(const AlbumPhoto& photo) {
    // A path without a slash works too: npos + 1 wraps to 0 and the whole path becomes the name.
    const std::string name = photo.photoPath.substr(photo.photoPath.find_last_of('/') + 1);
    CPlatformDelegate::getInstance()->doShareImage(photo.photoPath, name, "");
}

void AlbumLayer::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (key == eng::KeyCode::Back) {
        // Laid over a level, the level's own back must not leave it too.
        if (event) {
            event->stopPropagation();
        }
        back();
    }
}
