// TalkDialog: a client walks in on the level selection with a speech bubble inviting the player to one
// of the unlocked levels. It picks the level and the client (role) at random; accept starts that level
// with that client, decline closes the dialog through the level-selection layer.
//
// Ownership: the bubble, its pictures, the buttons and the client are children (scene graph). Modal:
// its background layer swallows every touch that its own buttons do not take.
#pragma once

#include "game/shell/BasicLayer.h"

#include <functional>

class TalkDialog : public BasicLayer {
public:
    static TalkDialog* create();
    ~TalkDialog() override;
    bool init() override;

    virtual int getSelLevel() const { return m_selLevel; }
    virtual void setSelLevel(int level) { m_selLevel = level; }

    // "No": the owner closes the dialog.
    void setDeclineCallback(std::function<void()> callback) { m_declineCallback = std::move(callback); }

    void initData();
    void initView();

private:
    void accept();
    void decline();

    int m_selLevel = 1;
    bool m_accepted = false;
    std::function<void()> m_declineCallback;
};
