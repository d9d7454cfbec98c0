/*
 * Takes a snapshot of the running game as JSON, pulling from the engine singleton, the game's
 * global variables and the ad call log, and saves it to a file. makeStateDump gathers the sections
 * one after another and needs the engine to exist. writeStateDump calls it before opening the
 * file, so an exception while gathering leaves an earlier dump untouched.
 */
#include "app/game_dump.h"

#include "ads/ads.h"
#include "common/globals.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/state_dump.h"
#include "engine/store.h"
#include "engine/view.h"

#include <cmath>
#include <fstream>

namespace {

// Sizes are whole pixels and whole design units; they are written as integers.
nlohmann::json sizeArray(engine::Size s) {
    // Rounds to nearest: a width of 1919.6 is written as 1920, where a plain cast would give 1919.
    return nlohmann::json::array({std::lround(s.width), std::lround(s.height)});
}

} // namespace

nlohmann::json makeStateDump() {
    engine::Engine& eng = engine::Engine::get();
    engine::Director& director = eng.director();
    nlohmann::json out = nlohmann::json::object();

    out["time"] = director.time();
    const engine::View* view = director.view();
    out["frameSize"] = sizeArray(view ? view->frameSize() : engine::Size{});
    out["winSize"] = sizeArray(view ? director.winSize() : engine::Size{});
    // Without a view, or headless, the "window" key is absent rather than null, so a reader has to
    // test for it.
    if (view && !view->isHeadless()) {
        // The desktop window: where it lies on which display, and whether it fills it.
        const auto rect = [](engine::Rect r) {
            return nlohmann::json::array({std::lround(r.origin.x), std::lround(r.origin.y), std::lround(r.size.width),
                                          std::lround(r.size.height)});
        };
        out["window"] = {{"bounds", rect(view->windowBounds())},
                         {"display", rect(view->displayBounds())},
                         {"fullscreen", view->isFullscreen()}};
    }
    out["globals"] = {{"MainLevel", MainLevel}, {"SubLevel", SubLevel}, {"CurScreen", CurScreen},
                      {"isBigScreen", isBigScreen}};

    // Starts as an object so that an empty store gives {}; a default json value would be written
    // as null.
    nlohmann::json settings = nlohmann::json::object();
    for (const auto& [key, value] : eng.store().all()) settings[key] = value;
    out["settings"] = settings;

    // One context is passed through the whole stack, so that ids do not repeat from scene to
    // scene.
    engine::DumpContext ctx;
    nlohmann::json scenes = nlohmann::json::array();
    for (engine::Scene* scene : director.sceneStack()) scenes.push_back(engine::dumpNode(*scene, ctx));
    out["scenes"] = scenes;

    const engine::MusicRecord& music = eng.audio().music();
    nlohmann::json effects = nlohmann::json::array();
    for (const engine::EffectRecord& e : eng.audio().effects()) effects.push_back({{"file", e.file}, {"t", e.t}});
    out["audio"] = {{"music", {{"file", music.file}, {"state", music.state}, {"loop", music.loop}, {"gainDb", music.gainDb}}},
                    {"effects", effects},
                    {"effectsPlayed", eng.audio().effects().total()}};

    nlohmann::json calls = nlohmann::json::array();
    for (const ads::AdCall& c : ads::callLog()) calls.push_back({{"call", c.call}, {"t", c.t}});
    out["ads"] = calls;
    // Can exceed the length of "ads", because the log drops old entries while the total keeps
    // counting.
    out["adCallsMade"] = ads::callLog().total();

    out["missingAssets"] = eng.assets().missing();
    return out;
}

bool writeStateDump(const std::filesystem::path& file, std::string& error) {
    const nlohmann::json dump = makeStateDump();
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) {
        error = "cannot open " + file.string() + " for writing";
        return false;
    }
    stream << dump.dump(2) << '\n';
    // Closing flushes what is still buffered, so a full disk may show in the stream's state only
    // after this; the check below depends on that order.
    stream.close();
    if (!stream) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}
