// CAdMenuButton: the promotion button of the home screen. Touching it opens a CAdPopView with the
// client's first full-screen game (when there is one) and asks the server for a fresh list. While it
// exists it is also the client's down finished call: the first list that becomes ready opens the
// pop-up by itself, once. A ready list with nothing to show asks for nothing more (so an empty reply
// is not answered by a new request at once).
//
// Owns: the sprite-button as a child; one reference to the call it gives the client (taken back when
// destroyed). The node the pop-up opens on is not owned: by default the scene running when the first
// list arrives, which is the button's own. Main thread only.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/node/Node.h"

#include <string>

class kzuUISpriteEx;

namespace eng {
class Call; // a callback action (engine/actions)
}

class CAdMenuButton : public eng::Node {
public:
    // The pop-up carries this tag.
    static constexpr int kPopupTag = 1000;

    static CAdMenuButton* create(const std::string& normal, const std::string& pressed);
    bool init(const std::string& normal, const std::string& pressed);
    ~CAdMenuButton() override;

    // Zoom on touch exactly when pressed is empty; the button takes the picture's size.
    void updateBtnImage(const std::string& normal, const std::string& pressed);
    // Remembers parent when given, then acts as a touch.
    void showAd(eng::Node* parent);

    kzuUISpriteEx* getButton() const { return m_button; }
    eng::Node* getPopupParent() const { return m_parentNode; }

private:
    // The button touched.
    void _onAdDownFinished();
    // The client's list is ready.
    void onListReady();
    void openAndRefresh(bool askForFreshList);

    eng::Node* m_parentNode = nullptr; // not owned
    kzuUISpriteEx* m_button = nullptr; // a child
    eng::RefPtr<eng::Call> m_readyCall;
};
