// AlbumLayer: the album screen. A grid of the album's photos, newest first (the toolkit's table view,
// kCardsPerRow cards a row); a tap on a card opens it large (AlbumPhotoView), back returns to the grid
// and then leaves the screen; an empty album shows a friendly picture of the levels that take photos,
// which leads to the level selection. The home screen reaches it as "AlbumScene"; a level's photo
// flow lays it over the level, named "albumLayer", and leaving removes it.
//
// Cards are nodes named "albumCard", tagged with their photo's number (a frame with the thumbnail
// inside). Thumbnails and the large picture are decoded on the stage's worker and shown when they come;
// deleting runs there too, and the grid is read again after it. The sheet "img/albumLayer.plist" and the
// backdrop are loaded here and go with the layer. Owns its list of photos and the thumbnails' textures;
// every node is a child.
#pragma once

#include "game/screens/AlbumPhotoView.h"
#include "game/shell/BasicLayer.h"
#include "game/shell/PhotoAlbum.h"

#include "engine/events/EventListener.h"

#include <functional>
#include <vector>

class kzuUITableView;

class AlbumLayer : public BasicLayer {
public:
    static constexpr int kCardsPerRow = 3;

    // leave: what back does once no photo is open.
    static AlbumLayer* create(std::function<void()> leave);
    bool init(std::function<void()> leave);
    ~AlbumLayer() override;

    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    const std::vector<AlbumPhoto>& getPhotos() const { return m_photos; }
    kzuUITableView* getGrid() const { return m_grid; }
    AlbumPhotoView* getPhotoView() const { return m_photoView; }
    void openPhoto(std::size_t index);
    void closePhoto();
    // Back: the open photo first, then the screen.
    void back();

private:
    void initView();
    void reload();
    void loadThumbnails();
    void buildRow(long row);
    void cardTouched(long row);
    void removePhoto(const AlbumPhoto& photo);
    void sharePhoto(const AlbumPhoto& photo);
    void showEmptyPicture(bool show);
    float rowHeight() const;

    std::function<void()> m_leave;
    PhotoAlbum m_album{""};
    std::vector<AlbumPhoto> m_photos;
    AlbumPhotoView::Thumbnails m_thumbs;
    kzuUITableView* m_grid = nullptr;                // a child
    eng::Node* m_empty = nullptr;                    // a child
    AlbumPhotoView* m_photoView = nullptr;           // a child while a photo is open
    eng::RefPtr<eng::EventListener> m_touchListener; // registered ahead of the table's own
    eng::Vec2 m_touchStart;                          // where the last touch began, to find the card in a row
    bool m_leaving = false;
    float m_cardScale = 1.0f; // below 1 on screens too narrow for three full-size cards
};
