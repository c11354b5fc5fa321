#include "game/ui/saving_notice.h"

#include <string>

#include "engine/platform/prefs/prefs_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

namespace {
constexpr float STRIP_HEIGHT = 190.f;  // canvas units
// Below the money counter and the level progress, above the board.
constexpr float STRIP_TOP = 340.f;
constexpr float TEXT_MARGIN = 40.f;
constexpr float TEXT_SIZE = 38.f;
constexpr float TEXT_OUTLINE = 2.f;
const engine::Color STRIP_COLOR{0.55f, 0.08f, 0.06f, 0.92f};

// The message with each sentence and clause on a line of its own, so it fits
// a portrait screen; the words stay as they are.
std::string InLines(std::string message) {
    for (std::size_t at = 0; (at = message.find_first_of(".;", at)) != std::string::npos; ++at)
        if (at + 1 < message.size() && message[at + 1] == ' ') message[at + 1] = '\n';
    return message;
}
}  // namespace

ENGINE_REGISTER(SavingNotice)

SavingNotice& SavingNotice::AddTo(engine::Object& interfaceRoot) {
    engine::Object* holder = interfaceRoot.createChild("SavingNotice");
    // The whole interface, so the strip can span its top edge.
    auto* holderRect = holder->addComponent<engine::RectTransform>();
    holderRect->anchorMin = {0.f, 0.f};
    holderRect->anchorMax = {1.f, 1.f};
    holderRect->size = {0.f, 0.f};
    auto* notice = holder->addComponent<SavingNotice>();

    engine::Object* strip = holder->createChild("Strip");
    auto* stripRect = strip->addComponent<engine::RectTransform>();
    stripRect->anchorMin = {0.f, 1.f};
    stripRect->anchorMax = {1.f, 1.f};
    stripRect->pivot = {0.5f, 1.f};
    stripRect->size = {0.f, STRIP_HEIGHT};
    stripRect->position = {0.f, -STRIP_TOP};
    auto* backdrop = strip->addComponent<engine::Image>();
    backdrop->color = STRIP_COLOR;
    backdrop->touchTarget = false;

    engine::Object* words = strip->createChild("Message");
    auto* wordsRect = words->addComponent<engine::RectTransform>();
    wordsRect->anchorMin = {0.f, 0.f};
    wordsRect->anchorMax = {1.f, 1.f};
    wordsRect->size = {-2.f * TEXT_MARGIN, 0.f};
    auto* text = words->addComponent<engine::Text>();
    text->text = InLines(engine::PrefsStore::kSavingFailedMessage);
    text->fontSize = TEXT_SIZE;
    text->outlineWidth = TEXT_OUTLINE;

    notice->_strip = strip;
    strip->setActive(false);
    // Without a store (an interface root tried on its own) nothing is saved
    // and the notice never shows.
    if (!engine::prefsOpen()) return *notice;
    engine::PrefsStore& store = engine::prefs();
    engine::Handle<SavingNotice> self(notice);
    notice->_store = &store;
    notice->_stopped = store.savingStopped.subscribe([self] {
        if (SavingNotice* n = self.get()) n->Show(true);
    });
    notice->_resumed = store.savingResumed.subscribe([self] {
        if (SavingNotice* n = self.get()) n->Show(false);
    });
    if (store.savingFailed()) notice->Show(true);
    return *notice;
}

bool SavingNotice::IsShown() const {
    const engine::Object* strip = _strip.get();
    return strip && strip->activeSelf();
}

void SavingNotice::Show(bool shown) {
    engine::Object* strip = _strip.get();
    if (!strip || shown == strip->activeSelf()) return;
    strip->setActive(shown);
    if (shown) ++_timesShown;
}

void SavingNotice::onDestroy() {
    // The store may have been closed (or replaced, in tests) before the interface.
    if (!_store || !engine::prefsOpen() || &engine::prefs() != _store) return;
    _store->savingStopped.unsubscribe(_stopped);
    _store->savingResumed.unsubscribe(_resumed);
}

}  // namespace game
