// kzuUICheckBox: two sprite-buttons, unchecked and checked, of which one shows at a time. A tap on the
// shown one flips the state and runs the end callback with the check box as its target; setChecked
// changes the state without a callback. Owns both pictures as children and a reference to the callback.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/node/Node.h"

#include <string>

namespace eng {
class Call;
}
class kzuUISpriteEx;

class kzuUICheckBox : public eng::Node {
public:
    static kzuUICheckBox* create();
    static kzuUICheckBox* create(const std::string& unchecked, const std::string& checked);
    static kzuUICheckBox* createWithString(const std::string& unchecked, const std::string& checked);
    static kzuUICheckBox* createWithNode(eng::Node* unchecked, eng::Node* checked);

    virtual eng::Call* getEndTouchCallback() const { return m_endCallback.get(); }
    virtual void setEndTouchCallback(eng::Call* callback) { m_endCallback = callback; }

    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    void updateImage(const std::string& unchecked, const std::string& checked);
    // Touch margins of the unchecked picture.
    void setTouchApped(const eng::Rect& margins);
    void setFlippedX(bool flipped);

    kzuUISpriteEx* getUncheckedSprite() const { return m_unchecked; }
    kzuUISpriteEx* getCheckedSprite() const { return m_checkedSprite; }

private:
    bool initWithSprites(kzuUISpriteEx* unchecked, kzuUISpriteEx* checked);
    void toggle();

    eng::RefPtr<eng::Call> m_endCallback;
    bool m_checked = false;
    kzuUISpriteEx* m_unchecked = nullptr;     // a child
    kzuUISpriteEx* m_checkedSprite = nullptr; // a child
};
