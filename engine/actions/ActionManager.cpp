#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/node/Node.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

namespace {
struct Entry {
    RefPtr<Action> action;
    // Serial of the first update allowed to step it: an action started during a frame waits for the next.
    uint64_t firstUpdate = 0;
    bool removed = false;
};

// One per target with actions. Removed entries stay in place until nothing is stepping, so indices and
// records never move under a running step.
struct TargetRecord {
    RefPtr<Node> target;
    std::vector<Entry> entries; // in start order
    std::size_t live = 0;
};
} // namespace

struct ActionManager::Impl {
    // In the order the targets got their first action; stepping follows it.
    std::vector<std::unique_ptr<TargetRecord>> records;
    std::unordered_map<const Node*, TargetRecord*> byTarget;
    // Not owned; a target leaves the set when it is resumed or its actions are all removed (its destructor).
    std::unordered_set<const Node*> pausedTargets;
    uint64_t updateSerial = 0;
    int lockDepth = 0;
    bool needsCompact = false;

    // Holds off compaction while stepping or stopping; compacts when the outermost lock goes.
    struct Lock {
        explicit Lock(Impl& impl)
            : _impl(impl) {
            ++_impl.lockDepth;
        }
        ~Lock() {
            if (--_impl.lockDepth == 0) {
                _impl.compact();
            }
        }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        Impl& _impl;
    };

    TargetRecord* find(const Node* target) const {
        const auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    TargetRecord& recordFor(Node* target) {
        if (TargetRecord* record = find(target)) {
            return *record;
        }
        records.push_back(std::make_unique<TargetRecord>());
        TargetRecord& record = *records.back();
        record.target = target;
        byTarget.emplace(target, &record);
        return record;
    }

    bool isRunning(const Action* action) const {
        const TargetRecord* record = find(action->getFirstTarget());
        if (record == nullptr) {
            return false;
        }
        return std::any_of(record->entries.begin(), record->entries.end(),
                           [action](const Entry& e) { return !e.removed && e.action.get() == action; });
    }

    // Marks the entry removed, then stops its action. Indexing (not references) because stop may add
    // entries to this record.
    void stopEntry(TargetRecord& record, std::size_t index) {
        Entry& entry = record.entries[index];
        if (entry.removed) {
            return;
        }
        entry.removed = true;
        --record.live;
        needsCompact = true;
        const RefPtr<Action> action = entry.action;
        action->stop();
    }

    void compact() {
        if (lockDepth > 0 || !needsCompact) {
            return;
        }
        needsCompact = false;
        // Detach first, release after: releasing may destroy nodes whose destructors call back in.
        std::vector<RefPtr<Action>> deadActions;
        std::vector<std::unique_ptr<TargetRecord>> deadRecords;
        for (auto& record : records) {
            for (Entry& entry : record->entries) {
                if (entry.removed) {
                    deadActions.push_back(std::move(entry.action));
                }
            }
            std::erase_if(record->entries, [](const Entry& e) { return e.removed; });
            if (record->live == 0) {
                byTarget.erase(record->target.get());
                deadRecords.push_back(std::move(record));
            }
        }
        std::erase_if(records, [](const std::unique_ptr<TargetRecord>& r) { return r == nullptr; });
        deadActions.clear();
        deadRecords.clear();
    }
};

ActionManager::ActionManager()
    : _impl(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    // Released while the manager still exists: the targets' destructors talk to it.
    removeAllActions();
    _impl->pausedTargets.clear();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action != nullptr && target != nullptr);
    if (action == nullptr || target == nullptr) {
        return;
    }
    if (_impl->isRunning(action)) {
        log("ActionManager: action is already running; run a clone instead");
        return;
    }
    Impl::Lock lock(*_impl);
    if (paused) {
        _impl->pausedTargets.insert(target);
    }
    TargetRecord& record = _impl->recordFor(target);
    record.entries.push_back({RefPtr<Action>(action), _impl->updateSerial + 1, false});
    ++record.live;
    action->startOn(target);
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    TargetRecord* record = _impl->find(action->getFirstTarget());
    if (record == nullptr) {
        return;
    }
    Impl::Lock lock(*_impl);
    for (std::size_t i = 0; i < record->entries.size(); ++i) {
        if (!record->entries[i].removed && record->entries[i].action.get() == action) {
            _impl->stopEntry(*record, i);
            return;
        }
    }
}

void ActionManager::stopAllActionsOf(Node* target) {
    _impl->pausedTargets.erase(target);
    TargetRecord* record = _impl->find(target);
    if (record == nullptr) {
        return;
    }
    Impl::Lock lock(*_impl);
    for (std::size_t i = 0; i < record->entries.size(); ++i) {
        _impl->stopEntry(*record, i);
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetRecord* record = _impl->find(target);
    if (record == nullptr) {
        return;
    }
    Impl::Lock lock(*_impl);
    for (std::size_t i = 0; i < record->entries.size(); ++i) {
        const Entry& entry = record->entries[i];
        if (!entry.removed && entry.action->getTag() == tag) {
            _impl->stopEntry(*record, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    TargetRecord* record = _impl->find(target);
    if (record == nullptr) {
        return;
    }
    Impl::Lock lock(*_impl);
    for (std::size_t i = 0; i < record->entries.size(); ++i) {
        const Entry& entry = record->entries[i];
        if (!entry.removed && entry.action->getTag() == tag) {
            _impl->stopEntry(*record, i);
        }
    }
}

void ActionManager::removeAllActions() {
    Impl::Lock lock(*_impl);
    for (std::size_t r = 0; r < _impl->records.size(); ++r) {
        TargetRecord& record = *_impl->records[r];
        for (std::size_t i = 0; i < record.entries.size(); ++i) {
            _impl->stopEntry(record, i);
        }
    }
}

Action* ActionManager::findActionByTag(int tag, const Node* target) const {
    const TargetRecord* record = _impl->find(target);
    if (record == nullptr) {
        return nullptr;
    }
    for (const Entry& entry : record->entries) {
        if (!entry.removed && entry.action->getTag() == tag) {
            return entry.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::countActionsOf(const Node* target) const {
    const TargetRecord* record = _impl->find(target);
    return record ? record->live : 0;
}

void ActionManager::pauseAllOf(Node* target) {
    _impl->pausedTargets.insert(target);
}

void ActionManager::resumeAllOf(Node* target) {
    _impl->pausedTargets.erase(target);
}

bool ActionManager::isPausedFor(const Node* target) const {
    return _impl->pausedTargets.contains(target);
}

void ActionManager::update(float dt) {
    Impl::Lock lock(*_impl);
    const uint64_t serial = ++_impl->updateSerial;
    // Records and entries added while stepping are appended; indices stay valid, new entries wait.
    for (std::size_t r = 0; r < _impl->records.size(); ++r) {
        TargetRecord& record = *_impl->records[r];
        if (record.live == 0) {
            continue;
        }
        const RefPtr<Node> keepTarget = record.target;
        for (std::size_t i = 0; i < record.entries.size(); ++i) {
            if (record.entries[i].removed || record.entries[i].firstUpdate > serial) {
                continue;
            }
            // Checked per action: a callback may pause its own node.
            if (isPausedFor(keepTarget.get())) {
                break;
            }
            const RefPtr<Action> action = record.entries[i].action;
            action->step(dt);
            if (!record.entries[i].removed && action->isDone()) {
                _impl->stopEntry(record, i);
            }
        }
    }
}

} // namespace eng
