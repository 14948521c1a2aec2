// PButton: a UI button that remembers where it belongs: its place in a tray (per position), an extra
// place, named child positions, and a few things a level hangs on it.
//
// Owns: one reference to the extra node and one to the extran obj while it holds them (released when
// replaced, cleared or destroyed). The extra info pointer is not owned.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/ui/Button.h"

#include <map>
#include <string>

class PButton : public eng::ui::Button {
public:
    // nullptr when the button cannot be made.
    static PButton* create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                           eng::ui::Widget::PictureSource kind);
    ~PButton() override;

    virtual const eng::Vec2& getPerPosition() const { return m_perPosition; }
    virtual void setPerPosition(const eng::Vec2& position) { m_perPosition = position; }
    virtual const eng::Vec2& getExtraPosition() const { return m_extraPosition; }
    virtual void setExtraPosition(const eng::Vec2& position) { m_extraPosition = position; }

    // Position and per position both become the point.
    void setCurAndPrePosition(const eng::Vec2& point);

    // Holds (retains) the node; null is ignored, so clearExtraNode lets go.
    void setExtraNode(eng::Node* node);
    eng::Node* getExtraNode() const { return m_extraNode.get(); }
    void clearExtraNode() { m_extraNode = nullptr; }
    void setExtranObj(eng::RefCounted* object);
    eng::RefCounted* getExtranObj() const { return m_extranObj.get(); }
    void clearExtranObj() { m_extranObj = nullptr; }
    void setExtraInfo(void* info) { m_extraInfo = info; }
    void* getExtraInfo() const { return m_extraInfo; }

    void setChildPosition(const std::string& name, const eng::Vec2& point) { m_childPositions[name] = point; }
    // (0, 0) for a name never stored.
    eng::Vec2 getChildPosition(const std::string& name) const;

    eng::Node* getButtonNormalRenderer() const;
    eng::Node* getButtonClickedRenderer() const;
    eng::Node* getButtonDisableRenderer() const;
    void setNormal(const std::string&) {}
    void setSelect(const std::string&) {}

private:
    eng::Vec2 m_perPosition;
    eng::Vec2 m_extraPosition;
    eng::RefPtr<eng::Node> m_extraNode;
    void* m_extraInfo = nullptr;
    eng::RefPtr<eng::RefCounted> m_extranObj;
    std::map<std::string, eng::Vec2> m_childPositions;
};
