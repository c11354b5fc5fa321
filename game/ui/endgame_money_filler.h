#pragma once
// The visible count of a level reward on the result panels: "+N" counting up
// in ten steps while coins fly from the label to the total-money label, each
// landing coin raising the shown total. The money itself is credited before
// the count starts; this only shows it.
#include "engine/core/curve.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ISoundEffects;
class MoneyTextMetaPanel;
class VibrationSystem;

class EndgameMoneyFiller : public engine::Component {
    ENGINE_REFLECTED(EndgameMoneyFiller)
public:
    static void describe(engine::Fields<EndgameMoneyFiller>& f);

    engine::Event<> OnMoneyFilled;

    // Either may be null.
    void Init(VibrationSystem* vibrationSystem, ISoundEffects* sounds);
    // The total before the reward; the label shows "+0".
    void SetDefaultValue(int currentTotalMoney);
    // Amounts of 9 or less finish at once, with no steps and no coins.
    void StartFilling(int amount, MoneyTextMetaPanel& moneyPanel);

private:
    void SetMoneyTextAmount(int amount);
    engine::Routine FillingRoutine(int amount, engine::Handle<MoneyTextMetaPanel> moneyPanel);
    engine::Routine MoneyFlying(int amount, engine::Handle<MoneyTextMetaPanel> moneyPanel);

    engine::Handle<engine::Text> _moneyText;
    engine::Handle<engine::RectTransform> _startMoneyFlyingPoint;
    float _moneyFlyingDuration = 0.5f;
    engine::AnimationCurve _flyingScaleCurve = engine::AnimationCurve::constant(1.f);
    VibrationSystem* _vibrationSystem = nullptr;
    ISoundEffects* _sounds = nullptr;
    int _currentTotalMoney = 0;
};

}  // namespace game
