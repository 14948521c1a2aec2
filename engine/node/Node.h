// Node: the element of the scene graph.
//
// A node has a transform (position, anchor, content size, scale, clockwise rotation), a draw order,
// children it owns (each child holds one reference from its parent), a tag, a name, user data and a
// retained user object. Drawing order: children with z < 0, then the node itself, then children with
// z >= 0; equal z keeps the arrival order. Colour and opacity are not inherited unless switched on.
// A node is "running" while it is part of the running scene; only then do its actions, timers and
// listeners run.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Action;        // a timed change of a node (actions/)
class Renderer;      // the draw-command queue (render/)
class Scheduler;     // updates and timers (scheduler/)
class NodeActions;   // who runs a node's actions (NodeServices.h)
class NodeListeners; // who routes input to a node's listeners (NodeServices.h)

// Tag of a node nobody tagged. Outside every range the game uses for its own tags.
constexpr int kInvalidTag = -1;

class Node : public RefCounted {
public:
    static Node* create();
    Node();
    virtual bool init();
    ~Node() override;

    // ---- Tree -------------------------------------------------------------------------------------
    // The parent takes a reference. A child already in a tree is an error (asserted).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int drawOrder);
    virtual void addChild(Node* child, int drawOrder, int tag);
    virtual void addChild(Node* child, int drawOrder, const std::string& name);
    // Removing with cleanup stops the child's actions and timers (and those of its subtree).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void detach() { detach(true); }
    virtual void detach(bool cleanup);
    virtual void clearChildren() { clearChildren(true); }
    virtual void clearChildren(bool cleanup);
    // Direct children only; the first match wins.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in drawing order (sorted lazily; callers that mutate while walking copy it first).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    // Moves the child to z, last among its new equals.
    virtual void reorderChild(Node* child, int drawOrder);
    virtual void setDrawOrder(int drawOrder);
    int getDrawOrder() const { return _drawOrder; }
    // Arrival order among siblings; later arrivals draw above equal z.
    uint64_t getArrivalOrder() const { return _arrivalOrder; }

    // ---- Transform --------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, _position.y}); }
    void setPositionY(float y) { setPosition(Vec2{_position.x, y}); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // Normalised: (0, 0) is the bottom-left of the content box, (1, 1) its top-right.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorInContent() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The uniform scale; meaningful when x and y agree.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, positive clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    // translate(position) * rotate(clockwise) * scale * translate(-anchor in points)
    Transform2D getLocalToParent() const;
    Transform2D getParentToLocal() const { return getLocalToParent().inverted(); }
    Transform2D getLocalToWorld() const;
    Transform2D getWorldToLocal() const { return getLocalToWorld().inverted(); }
    Vec2 toLocal(const Vec2& worldPoint) const;
    Vec2 toWorld(const Vec2& nodePoint) const;
    // The content box transformed into the parent's space, as an axis-aligned box.
    Rect getBoundsInParent() const;

    // ---- Appearance -------------------------------------------------------------------------------
    // Drawing only: invisible nodes still run actions and timers.
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    virtual void setColor(const Rgb& color);
    const Rgb& getColor() const { return _color; }
    // 0..255, stored as 8 bits.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _opacity; }
    // What is actually drawn: own values, multiplied by the parent's drawn ones when inherited.
    const Rgb& getDrawnColor() const { return _drawnColor; }
    uint8_t getDrawnOpacity() const { return _drawnOpacity; }
    void setOpacityInherited(bool enabled);
    bool isOpacityInherited() const { return _opacityInherited; }
    void setColorInherited(bool enabled);
    bool isColorInherited() const { return _colorInherited; }
    virtual void propagateOpacity(uint8_t parentOpacity);
    virtual void propagateColor(const Rgb& parentColor);

    // ---- Identity ---------------------------------------------------------------------------------
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // Not owned.
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }
    // Retained until replaced or the node dies.
    void setUserObject(RefCounted* userObject) { _userObject = userObject; }
    RefCounted* getUserObject() const { return _userObject.get(); }

    // ---- Life cycle -------------------------------------------------------------------------------
    // Joining the running scene: resumes actions, timers and listeners (recursively).
    virtual void onEnter();
    // Leaving it: pauses them (recursively).
    virtual void onExit();
    bool isRunning() const { return _running; }
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // ---- Actions ----------------------------------------------------------------------------------
    Action* startAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* findActionByTag(int tag) const;
    std::size_t getRunningActionCount() const;

    // ---- Scheduling -------------------------------------------------------------------------------
    // Calls update(dt) every frame.
    void startUpdates();
    void stopUpdates();
    virtual void update(float dt);
    // interval 0 = every frame; repeat = extra calls after the first (kRepeatEndless for no end).
    // Scheduling a key that is already scheduled updates it instead of adding a second timer.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void runOnceAfter(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void stopAllTimers();
    // Pauses or resumes this node's actions, timers and listeners (not the children's).
    virtual void pause();
    virtual void resume();

    // ---- Drawing ----------------------------------------------------------------------------------
    // Draws this subtree under parentTransform: children with z < 0, this node, then z >= 0.
    virtual void visit(Renderer& renderer, const Transform2D& parentTransform);
    // This node's own content, already transformed to world (or target) space.
    virtual void draw(Renderer& renderer, const Transform2D& transform);

    // Orders children now (drawing order); called by visit and by the event router.
    void sortAllChildren() const;

protected:
    // Hooks for subclasses whose drawing depends on these.
    virtual void onContentSizeChanged() {}

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    bool _visible = true;

    Rgb _color;
    Rgb _drawnColor;
    uint8_t _opacity = 255;
    uint8_t _drawnOpacity = 255;
    bool _opacityInherited = false;
    bool _colorInherited = false;

private:
    void insertChild(Node* child, int drawOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    Scheduler& scheduler() const;
    NodeActions& actions() const;
    NodeListeners& listeners() const;

    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;
    mutable bool _childrenNeedSort = false;
    int _drawOrder = 0;
    uint64_t _arrivalOrder = 0;
    int _tag = kInvalidTag;
    std::string _name;
    void* _userData = nullptr;
    RefPtr<RefCounted> _userObject;
    bool _running = false;
    bool _destroying = false;
};

} // namespace eng
