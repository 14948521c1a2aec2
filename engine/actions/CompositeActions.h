// Actions made of other actions: one after another (Sequence, Repeat), together (Together), without end
// (RepeatEndlessly), and the empty wait (Wait).
//
// A composite is one timed action whose time is split among its parts, so a chain of 0.1 + 0.2 + 0.3 s
// ends after exactly 0.6 s of clock: the time a finished part overshoots goes to the next one, and
// instant parts whose moment has come run in order within the same step. A part starts (reads its start
// values) when the composite reaches it. If a part's callback stops the composite (a DetachTarget, or a
// call that stops the node's actions), the rest of the composite does not run.
//
// Ownership: a composite retains its parts. Parts are driven only through update(t) and must not be
// run on their own at the same time.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefCounted.h"

#include <initializer_list>
#include <vector>

namespace eng {

class Wait : public TimedAction {
public:
    static Wait* create(float duration);
    bool init(float duration) { return initDuration(duration); }

    Wait* clone() const override;
    Wait* reverse() const override;
};

// Shared stepping of parts that run one after another on one clock.
class PartsInSequence : public TimedAction {
public:
    void startOn(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    virtual std::size_t partCount() const = 0;
    virtual FiniteAction* part(std::size_t index) const = 0;
    // Where part `index` ends, in seconds from the composite's start.
    virtual double partEnd(std::size_t index) const = 0;

private:
    // Starts the current part; false if that stopped this action.
    bool startCurrentPart();

    std::size_t _current = 0;
    bool _currentStarted = false;
};

class Sequence : public PartsInSequence {
public:
    // Null parts make create fail (nullptr). An empty sequence ends on its first step.
    static Sequence* create(std::initializer_list<FiniteAction*> actions);
    static Sequence* create(const std::vector<FiniteAction*>& actions);
    template <class... More>
    static Sequence* create(FiniteAction* first, More*... more) {
        return create(std::vector<FiniteAction*>{first, more...});
    }
    bool init(const std::vector<FiniteAction*>& actions);

    Sequence* clone() const override;
    // The parts reversed, in reverse order; nullptr if a part has no reverse.
    Sequence* reverse() const override;

protected:
    std::size_t partCount() const override { return _parts.size(); }
    FiniteAction* part(std::size_t index) const override { return _parts[index].get(); }
    double partEnd(std::size_t index) const override { return _ends[index]; }

private:
    std::vector<RefPtr<FiniteAction>> _parts;
    std::vector<double> _ends;
};

// Runs its action `times` times; each round starts it over, reading fresh start values.
class Repeat : public PartsInSequence {
public:
    static Repeat* create(FiniteAction* action, unsigned times);
    bool init(FiniteAction* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteAction* getWrappedAction() const { return _inner.get(); }

protected:
    std::size_t partCount() const override { return _times; }
    FiniteAction* part(std::size_t) const override { return _inner.get(); }
    double partEnd(std::size_t index) const override {
        return static_cast<double>(index + 1) * _inner->getDuration();
    }

private:
    RefPtr<FiniteAction> _inner;
    unsigned _times = 1;
};

// Runs its parts together; lasts as long as the longest, shorter parts end on their own time.
class Together : public TimedAction {
public:
    static Together* create(std::initializer_list<FiniteAction*> actions);
    static Together* create(const std::vector<FiniteAction*>& actions);
    template <class... More>
    static Together* create(FiniteAction* first, More*... more) {
        return create(std::vector<FiniteAction*>{first, more...});
    }
    bool init(const std::vector<FiniteAction*>& actions);

    Together* clone() const override;
    Together* reverse() const override;
    void startOn(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteAction>> _parts;
    std::vector<bool> _running;
};

// Starts its action over every time it ends, giving the overshoot to the next round. Never done; stop it
// (or the node) to end it. The inner action must last longer than 0.
class RepeatEndlessly : public Action {
public:
    static RepeatEndlessly* create(TimedAction* action);
    bool init(TimedAction* action);

    RepeatEndlessly* clone() const override;
    RepeatEndlessly* reverse() const override;
    void startOn(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    TimedAction* getWrappedAction() const { return _inner.get(); }

private:
    RefPtr<TimedAction> _inner;
};

} // namespace eng
