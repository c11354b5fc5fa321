/*
 * Holds the player's total in memory and mirrors it in the preference store. After loading,
 * changes go through SetMoney, which clamps, raises the event and then stores. A reward put aside
 * by KeepLevelReward is paid by PayLevelReward, or by the constructor if it is still there at
 * start-up.
 */
#include "game/progress/money_system.h"

#include <algorithm>
#include <limits>

#include "engine/platform/prefs/prefs_store.h"
#include "game/progress/prefs_container.h"

namespace game {

MoneySystem::MoneySystem() : _currentMoney(PrefsContainer::GetInt(PrefsContainer::MONEY_AMOUNT)) {
    // The stored total is already loaded here, so the reward adds to it.
    if (const int unpaid = PrefsContainer::GetInt(PrefsContainer::LEVEL_REWARD_TO_PAY); unpaid > 0)
        PayLevelReward(unpaid);
}

// Widened before adding, so a sum beyond int reaches the clamp intact.
void MoneySystem::AddMoney(int value) { SetMoney(static_cast<long long>(_currentMoney) + value); }

bool MoneySystem::TryRemoveMoney(int value) {
    if (_currentMoney < value) return false;
    SetMoney(static_cast<long long>(_currentMoney) - value);
    return true;
}

void MoneySystem::KeepLevelReward(int amount) {
    if (amount > 0) engine::prefs().setInt(PrefsContainer::LEVEL_REWARD_TO_PAY, amount);
}

void MoneySystem::PayLevelReward(int amount) {
    // Covers both the new total and the key's removal; listeners of the money event run before the
    // commit.
    auto payment = engine::prefs().transaction();
    AddMoney(amount);
    if (engine::prefs().hasKey(PrefsContainer::LEVEL_REWARD_TO_PAY))
        engine::prefs().deleteKey(PrefsContainer::LEVEL_REWARD_TO_PAY);
    payment.commit();
}

void MoneySystem::SetMoney(long long value) {
    // The cheats add without limit; the total stops at the largest amount
    // instead of wrapping round, and never falls below nothing.
    _currentMoney = static_cast<int>(std::clamp<long long>(value, 0, std::numeric_limits<int>::max()));
    // Listeners run before the write, so they should use the value passed, not the stored one.
    OnMoneyValueChanged.raise(_currentMoney);
    engine::prefs().setInt(PrefsContainer::MONEY_AMOUNT, _currentMoney);
}

}  // namespace game
