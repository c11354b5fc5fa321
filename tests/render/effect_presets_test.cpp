// The effect presets in content/effects, run headless: one-shot effects end
// their own life only once every part has finished; looping ones keep going
// and start in full flow.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/render/render.h"

namespace {

using namespace engine;

// Places each shipped effect preset in an engine without a renderer and steps time by hand to see
// how its particles age and when the object goes away. SetUp must install the content before an
// effect can be placed, and from then on a reported content issue fails the running test. The
// tests turn a path into a live object with place, then judge it by its particles' ages and by
// whether a handle to it is still alive.
class EffectPresets : public ::testing::Test {
protected:
    void SetUp() override {
        content_ = &installContent(engine_, CONTENT_DIR);
        content_->setIssueHandler([](const ContentIssue& issue) { ADD_FAILURE() << issue.text(); });
    }
    Object* place(const std::string& path) {
        auto prefab = content_->loadTemplate(path);
        return prefab ? engine_.instantiate(prefab->root()) : nullptr;
    }
    // Longest time any particle of the effect still has to live.
    static float remainingLife(const Object& effect) {
        float longest = 0.f;
        for (const ParticleSystem* s : effect.getComponentsInChildren<ParticleSystem>())
            for (const Particle& p : s->particles()) longest = std::max(longest, p.lifetime - p.age);
        return longest;
    }
    Engine engine_;
    ContentLibrary* content_ = nullptr;
};

TEST_F(EffectPresets, OneShotEffectsRemoveThemselvesAfterTheirLastParticle) {
    constexpr float kStep = 0.05f;
    for (const char* path : {"effects/muzzle_flash.json", "effects/explosion.json", "effects/confetti.json",
                             "effects/dust.json", "effects/ice.json"}) {
        SCOPED_TRACE(path);
        Object* effect = place(path);
        ASSERT_NE(effect, nullptr);
        // The effect may destroy its object inside runFrame, so survival is asked of the handle;
        // the raw pointer is used again only after the handle has proved alive.
        Handle<Object> handle(effect);
        engine_.runFrame(kStep);
        ASSERT_TRUE(handle.alive());
        EXPECT_GT(remainingLife(*effect), 0.f) << "nothing to see";
        float left = 0.f;
        // 200 frames of 0.05 s give the 10 s limit. The remaining life is taken before each frame,
        // so after the loop it holds what was left just ahead of the removing frame: one step at
        // most, plus a little for rounding.
        for (int frame = 0; frame < 200 && handle.alive(); ++frame) {
            left = remainingLife(*handle.get());
            engine_.runFrame(kStep);
        }
        EXPECT_FALSE(handle.alive()) << "still there after 10 s";
        EXPECT_LE(left, kStep + 1e-4f) << "removed with particles still in the air";
    }
}

TEST_F(EffectPresets, LoopingEffectsStartInFullFlowAndKeepGoing) {
    for (const char* path : {"effects/smoke.json", "effects/glow.json"}) {
        SCOPED_TRACE(path);
        Object* effect = place(path);
        ASSERT_NE(effect, nullptr);
        Handle<Object> handle(effect);
        auto* system = effect->getComponent<ParticleSystem>();
        ASSERT_NE(system, nullptr);
        // Prewarmed: particles of every age, not one fresh puff.
        const auto& first = system->particles();
        ASSERT_GT(first.size(), 5u);
        // No frame has run yet, so a spread of ages can only come from the effect having been run
        // ahead when it was placed.
        const auto [young, old] = std::minmax_element(
            first.begin(), first.end(), [](const Particle& a, const Particle& b) { return a.age < b.age; });
        EXPECT_GT(old->age - young->age, 0.5f);
        for (int frame = 0; frame < 100; ++frame) engine_.runFrame(0.1f);
        ASSERT_TRUE(handle.alive());
        EXPECT_GT(system->particles().size(), 5u);
    }
}

}  // namespace
