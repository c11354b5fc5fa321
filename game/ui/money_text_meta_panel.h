#pragma once
// A money label: the total in decimal with a short bump on every change, and
// the coin picture and landing point that the result screens fly coins to.
#include <glm/vec2.hpp>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

class MoneyTextMetaPanel : public engine::Component {
    ENGINE_REFLECTED(MoneyTextMetaPanel)
public:
    static constexpr float BUMP_SCALE = 1.2f;
    static constexpr float BUMP_DURATION = 0.1f;

    static void describe(engine::Fields<MoneyTextMetaPanel>& f);

    // Shows `value`; with `isAnimate` the label jumps to 1.2 x its resting
    // scale and shrinks back over 0.1 s. The resting scale is taken from the
    // label the first time it is needed, so a bump in progress never becomes
    // the new rest.
    void SetText(int value, bool isAnimate);

    engine::RectTransform* GetEndFlyingPoint() const { return _endFlyingPoint.get(); }
    engine::Object* GetMoneyImagePrefab() const { return _moneyImage.get(); }

private:
    engine::Handle<engine::Text> _text;
    engine::Handle<engine::RectTransform> _endFlyingPoint;
    engine::Handle<engine::Object> _moneyImage;
    glm::vec2 _defaultTextScale{0.f};
    engine::TweenHandle _bump;
};

}  // namespace game
