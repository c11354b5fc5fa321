#pragma once
// Content: the JSON files a game is made of, and the tools around them.
//
// Owns: reading scene files, object templates and configuration records from
// the content folder (ContentLibrary; templates and records are loaded once
// per path and shared), the build list (scenes.json) and layer names
// (layers.json), scenes that load from their files (ContentSceneSource), the
// folder check behind `ironmarch-content check`, the generated field
// reference, and the state dump of the live scene tree.
// Does not own: what components do (each module registers its own classes
// through the core's reflection), the reflection and field codecs themselves
// (engine/core), or the game's meaning of any file.
// Threads: everything here is main-thread only, except that a scene's file is
// read and parsed on the scene loader's thread (ContentSceneSource::prepare).
// Lifetimes: the library is an engine module and lives as long as the engine;
// the templates and records it hands out are shared and outlive it as long as
// something holds them.
#include "engine/assets/content_check.h"
#include "engine/assets/content_check_cache.h"
#include "engine/assets/content_issue.h"
#include "engine/assets/content_library.h"
#include "engine/assets/content_paths.h"
#include "engine/assets/content_rules.h"
#include "engine/assets/content_scene_source.h"
#include "engine/assets/field_reference.h"
#include "engine/assets/json_reader.h"
#include "engine/assets/layer_table.h"
#include "engine/assets/state_dump.h"
