// AlbumPhotoView: one photo of the album shown large, over the album screen's own backdrop: previous and
// next by the arrows or a swipe, back to the grid, and, for the grown-ups, delete and share (both through
// the parental gate; deleting also takes a second tap). Named "albumPhoto", tagged with the photo's
// number.
//
// The photo shows its thumbnail at once and its full picture when the worker has decoded it. Holds the
// album's list as it was when opened (the owner reopens the view after a change) and the owner's
// callbacks; its buttons, frame and pictures are children.
#pragma once

#include "game/shell/PhotoAlbum.h"

#include "engine/node/Node.h"

#include <functional>
#include <map>
#include <vector>

namespace eng {
class Sprite;
class Texture;
namespace ui {
class NineSliceSprite;
}
} // namespace eng

class MySprite;

class AlbumPhotoView : public eng::Node {
public:
    struct Actions {
        std::function<void()> close;
        std::function<void(const AlbumPhoto&)> remove; // after the gate
        std::function<void(const AlbumPhoto&)> share;  // after the gate
    };
    using Thumbnails = std::map<int, eng::RefPtr<eng::Texture>>;

    static constexpr float kSwipeDistance = 90.0f;

    static AlbumPhotoView* create(std::vector<AlbumPhoto> photos, std::size_t shown, const Thumbnails& thumbs,
                                  Actions actions);
    bool init(std::vector<AlbumPhoto> photos, std::size_t shown, const Thumbnails& thumbs, Actions actions);

    std::size_t getShownIndex() const { return m_shown; }
    const AlbumPhoto& getShownPhoto() const { return m_photos[m_shown]; }
    // Previous (-1) or next (+1); nothing past either end.
    void step(int direction);
    eng::Sprite* getPicture() const { return m_picture; }
    bool showsFullPicture() const { return m_full; }

private:
    void buildButtons();
    // The action on the photo shown now, once the parental gate lets it through.
    void askGrownUp(const std::function<void(const AlbumPhoto&)>& action);
    void show(std::size_t index);
    void loadFullPicture();
    void showPicture(eng::Texture* texture, bool full);
    void placeArrows();
    void listenForSwipes();

    std::vector<AlbumPhoto> m_photos;
    std::size_t m_shown = 0;
    Thumbnails m_thumbs;
    Actions m_actions;
    eng::ui::NineSliceSprite* m_frame = nullptr; // a child
    eng::Sprite* m_picture = nullptr;            // a child of the frame
    MySprite* m_previous = nullptr;              // children
    MySprite* m_next = nullptr;
    bool m_full = false;
    eng::Vec2 m_swipeStart;
};
