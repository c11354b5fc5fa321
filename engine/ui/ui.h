#pragma once
// The interface toolkit: retained-mode panels drawn over the 3D view.
//
// Owns: canvases that scale a reference resolution onto the screen
// (Canvas), 2D layout beside each object's Transform (RectTransform), images
// with shapes, pictures and fills (Image), text on FreeType (Text, Font,
// FontLibrary, GlyphAtlas), buttons (Button) and their click sounds
// (PlaySoundOnClick, played on an engine/audio AudioSource), subtree fades
// and gates (CanvasGroup), the generated picture atlas (SpriteAtlas), the
// question "what element is under this point" (UiRaycaster), touch dispatch
// (UiInput, a Module fed by PointerState) and drawing (UiRenderer, a Module).
// Does not own: the window or GL context, raw input events, tweens.
//
// Interface trees are ordinary scene objects with these components, authored
// in the same files as the rest. Layout is recomputed from the authored
// fields whenever a canvas is walked (every hit test and every drawn frame),
// so nothing goes stale. Main thread only. Button listeners run inside
// UiInput::beginFrame; hold scene objects in them through Handle<T>.
//
//     auto* rt = panel->addComponent<engine::RectTransform>();
//     rt->anchorMin = rt->anchorMax = {0.5f, 1.f}; rt->size = {600, 160};
//     auto* button = panel->addComponent<engine::Button>();
//     button->clicked.subscribe([] { /* ... */ });
//     bool overUi = engine.module<engine::UiInput>()->isOverUi(tapPoint);
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/font_library.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/play_sound_on_click.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_raycaster.h"
#include "engine/ui/ui_renderer.h"
