#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "game/core/game_assert.h"
#include "game/core/i_system.h"
#include "game/core/singleton.h"

namespace game {

// The registry of game-wide systems, keyed by their concrete class. Systems
// are registered once at start-up, owned here, and live for the whole run.
class SystemsContainer : public Singleton<SystemsContainer> {
public:
    template <class TSystem>
    TSystem& Set(std::unique_ptr<TSystem> system) {
        static_assert(std::is_base_of_v<ISystem, TSystem>, "Set<TSystem> needs a TSystem that implements ISystem");
        GAME_CHECK(system, "Set<" + TypeName(typeid(TSystem)) + "> was given no system");
        TSystem& stored = *system;
        const bool added = _systems.emplace(typeid(TSystem), std::move(system)).second;
        GAME_CHECK(added, "Set<" + TypeName(typeid(TSystem)) + "> called twice; a system is registered once");
        return stored;
    }

    template <class TSystem>
    TSystem& Get() const {
        auto found = _systems.find(typeid(TSystem));
        GAME_CHECK(found != _systems.end(),
                   "Get<" + TypeName(typeid(TSystem)) + "> before it was registered; start-up registers every system");
        return dynamic_cast<TSystem&>(*found->second);
    }

protected:
    SystemsContainer() = default;

private:
    std::unordered_map<std::type_index, std::unique_ptr<ISystem>> _systems;
};

}  // namespace game
