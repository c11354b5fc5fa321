#pragma once
// Objects handed out and objects ready for reuse. The pool creates nothing
// itself and grows without limit; objects come back for reuse in the order
// they were returned.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace game {

template <class TObject>
class ObjectPool {
public:
    // defaultSize: room reserved for the handed-out list.
    explicit ObjectPool(int defaultSize) { _activated.reserve(static_cast<std::size_t>(std::max(defaultSize, 0))); }

    // The object returned longest ago, now handed out; null when none waits.
    TObject* Get() {
        if (_deactivated.empty()) return nullptr;
        TObject* object = _deactivated.front();
        _deactivated.pop_front();
        _activated.push_back(object);
        return object;
    }
    // Takes `object` back for reuse.
    void Pull(TObject* object) {
        if (auto found = std::find(_activated.begin(), _activated.end(), object); found != _activated.end()) {
            *found = _activated.back();
            _activated.pop_back();
        }
        _deactivated.push_back(object);
    }
    // Registers a newly made object as handed out.
    void AddObjectToPool(TObject* object) { _activated.push_back(object); }
    bool IsPoolEmpty() const { return _deactivated.empty(); }

    std::size_t ActivatedCount() const { return _activated.size(); }
    std::size_t DeactivatedCount() const { return _deactivated.size(); }

private:
    std::vector<TObject*> _activated;  // order does not matter: removal swaps with the last
    std::deque<TObject*> _deactivated;
};

}  // namespace game
