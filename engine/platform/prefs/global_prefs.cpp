/*
 * Keeps the one preference store of the process. openPrefs creates it, prefs lends a reference to
 * it and closePrefs destroys it, which ends the life of references handed out before; after that
 * openPrefs may run again.
 */
#include <cassert>
#include <memory>

#include "engine/platform/prefs/prefs_store.h"

namespace engine {

namespace {
std::unique_ptr<PrefsStore>& globalStore() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}
}  // namespace

PrefsStore& openPrefs(const std::filesystem::path& dataDir) {
    assert(!globalStore() && "openPrefs() called while the process-wide store is open; closePrefs() first");
    globalStore() = std::make_unique<PrefsStore>(dataDir);
    return *globalStore();
}

PrefsStore& prefs() {
    assert(globalStore() && "prefs() used before openPrefs(): the program opens the store at start-up");
    return *globalStore();
}

bool prefsOpen() { return globalStore() != nullptr; }

void closePrefs() { globalStore().reset(); }

}  // namespace engine
