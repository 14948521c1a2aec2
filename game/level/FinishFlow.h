// FinishFlow: the end of a level and its photo. levelFinish opens the finish screen over the level and
// banks the hearts; gameOver (the finish screen's OK) shows an advertisement and ends the level; the
// photo flashes the level and saves it as a picture, and once it is saved a button beside the camera
// opens the album over the level. It also keeps the level's before picture.
//
// States: game over stays set for the rest of the level's life; saving blocks a second photo until
// 0.1 s after the saver reports the first written.
//
// Ownership: lives inside its level layer and reaches it through a reference. The before picture and
// the save done call are held here; the saver may finish after the level is gone, so the call reaches
// this flow only through a weak handle.
#pragma once

#include "engine/actions/InstantActions.h"
#include "engine/resources/Image.h"

#include <functional>
#include <memory>

class LevelBaseLayer; // the level this flow ends (game/level)

class FinishFlow {
public:
    explicit FinishFlow(LevelBaseLayer& level)
        : m_level(level) {}

    // Back to the start of a level: not over, not saving, a fresh save done call.
    void reset();
    bool isGameOver() const { return m_gameOver; }
    bool isSaving() const { return m_saving; }

    // The finish screen ("finishLayer") over the level, its hearts added to the store, the frame hidden
    // but for the top bar, the next button hidden and a rating button in its place.
    void levelFinish();
    // The base part of the end: the advertisement, the hand shown again, game over, no finish screen.
    void gameOver();
    // The photo stage of a level that stays after OK: a camera button ("cameraBtn") in the bottom bar in
    // place of the tools, the top bar's items shown, the next button hidden. Once.
    void showCameraButton(std::function<void()> onTap);
    // The photo screen ("cameraLayer") over the level, with the shutter sound; nothing while a photo is
    // being saved or the screen is already open.
    void openPhotoScreen();
    // The photo: ignored while a save runs.
    void takePhoto();
    // After a save: a button beside the camera that opens the album over the level (once, and only
    // when the album has a photo).
    void showAlbumButton();
    // The album over the level, named kAlbumLayerName; its back removes it.
    void openAlbum();
    static constexpr const char* kAlbumLayerName = "albumLayer";
    static constexpr const char* kAlbumButtonName = "albumBtn";
    void saveDone() { m_saving = false; }

    eng::Image* getUnfinishedImage() const { return m_unfinishedImage.get(); }
    // Keeps the new picture and lets the old go; nullptr is ignored.
    void setUnfinishedImage(eng::Image* image);

private:
    eng::Call* makeSaveDoneCall();

    LevelBaseLayer& m_level;
    bool m_gameOver = false;
    bool m_saving = false;
    eng::RefPtr<eng::Image> m_unfinishedImage;
    // Run by the picture saver when a photo has been written.
    eng::RefPtr<eng::Call> m_saveDoneCall;
    std::shared_ptr<FinishFlow*> m_selfHandle;
};
