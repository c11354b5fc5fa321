#pragma once
#include "engine/core/event.h"
#include "game/core/i_system.h"

namespace game {

// The player's money, stored under "MONEY_AMOUNT" on every change.
class MoneySystem : public ISystem {
public:
    // Loads the stored amount (0 when absent).
    MoneySystem();

    int CurrentMoney() const { return _currentMoney; }
    // Raised with the new total after every change.
    engine::Event<int> OnMoneyValueChanged;

    void AddMoney(int value);
    // Pays `value` when the money suffices (equal is enough); otherwise
    // changes nothing, raises nothing and writes nothing.
    bool TryRemoveMoney(int value);

    // A level's reward is stored with the level's result when the battle
    // ends and paid when the result panel shows, each in one transaction, so
    // a run stopped in between neither loses nor doubles it: a reward still
    // kept at start-up is paid then.
    static void KeepLevelReward(int amount);
    // Adds `amount` and forgets the kept reward, saved whole or not at all.
    void PayLevelReward(int amount);

private:
    void SetMoney(long long value);

    int _currentMoney = 0;
};

}  // namespace game
