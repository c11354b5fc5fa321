#pragma once
// Objects handed out and objects ready for reuse. The pool creates nothing
// itself and grows without limit; objects come back for reuse in the order
// they were returned. Once both lists have grown to the number of objects in
// use at once, handing out and returning allocate nothing.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace game {

template <class TObject>
class ObjectPool {
public:
    // defaultSize: room reserved in each list.
    explicit ObjectPool(int defaultSize) {
        const std::size_t room = static_cast<std::size_t>(std::max(defaultSize, 1));
        _activated.reserve(room);
        _deactivated.resize(room);
    }

    // The object returned longest ago, now handed out; null when none waits.
    TObject* Get() {
        if (_deactivatedCount == 0) return nullptr;
        TObject* object = _deactivated[_deactivatedHead];
        _deactivatedHead = (_deactivatedHead + 1) % _deactivated.size();
        --_deactivatedCount;
        _activated.push_back(object);
        return object;
    }
    // Takes `object` back for reuse; an object already waiting is not queued twice.
    void Pull(TObject* object) {
        if (auto found = std::find(_activated.begin(), _activated.end(), object); found != _activated.end()) {
            *found = _activated.back();
            _activated.pop_back();
        } else if (IsWaiting(object)) {
            return;
        }
        if (_deactivatedCount == _deactivated.size()) GrowDeactivated();
        _deactivated[(_deactivatedHead + _deactivatedCount) % _deactivated.size()] = object;
        ++_deactivatedCount;
    }
    // Registers a newly made object as handed out.
    void AddObjectToPool(TObject* object) { _activated.push_back(object); }
    bool IsPoolEmpty() const { return _deactivatedCount == 0; }

    std::size_t ActivatedCount() const { return _activated.size(); }
    std::size_t DeactivatedCount() const { return _deactivatedCount; }

private:
    bool IsWaiting(const TObject* object) const {
        for (std::size_t i = 0; i < _deactivatedCount; ++i)
            if (_deactivated[(_deactivatedHead + i) % _deactivated.size()] == object) return true;
        return false;
    }
    // Doubles the ring, oldest entry first.
    void GrowDeactivated() {
        std::vector<TObject*> larger(_deactivated.size() * 2);
        for (std::size_t i = 0; i < _deactivatedCount; ++i)
            larger[i] = _deactivated[(_deactivatedHead + i) % _deactivated.size()];
        _deactivated.swap(larger);
        _deactivatedHead = 0;
    }

    std::vector<TObject*> _activated;  // order does not matter: removal swaps with the last
    // A ring of objects ready for reuse, oldest at _deactivatedHead; a queue
    // that recycles its storage instead of allocating as it cycles.
    std::vector<TObject*> _deactivated;
    std::size_t _deactivatedHead = 0;
    std::size_t _deactivatedCount = 0;
};

}  // namespace game
