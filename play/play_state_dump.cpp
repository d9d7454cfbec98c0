// The play scene's "state" in the state dump: its counters, its node lists as dump ids, and its point lists.
#include "play/game_play.h"

#include "engine/sprite.h"
#include "engine/state_dump.h"

#include <nlohmann/json.hpp>

namespace {

nlohmann::json point(engine::Vec2 p) { return nlohmann::json::array({p.x, p.y}); }

// Keeps the list's order, so position i in the dump is object index i and the dragObjects and
// shadowSprites entries can be matched by position.
nlohmann::json ids(const std::vector<engine::Sprite*>& nodes, const engine::DumpContext& ctx) {
    auto out = nlohmann::json::array();
    for (const engine::Sprite* n : nodes) out.push_back(ctx.idOf(n));
    return out;
}

nlohmann::json points(const std::vector<engine::Vec2>& list) {
    auto out = nlohmann::json::array();
    for (engine::Vec2 p : list) out.push_back(point(p));
    return out;
}

// Turns each value into JSON through the function passed as each: point for positions, an identity
// for plain numbers. All five outer lists are written, even empty ones, so outer index t-1 still
// means tag t.
template <class T, class F>
nlohmann::json listOfLists(const std::array<std::vector<T>, 5>& lists, F each) {
    auto out = nlohmann::json::array();
    for (const auto& list : lists) {
        // Made an array explicitly, because a default json value is null and an empty category
        // would then dump as null, not [].
        auto inner = nlohmann::json::array();
        for (const T& v : list) inner.push_back(each(v));
        out.push_back(std::move(inner));
    }
    return out;
}

} // namespace

void GamePlay::describe(nlohmann::json& out, const engine::DumpContext& ctx) const {
    engine::Scene::describe(out, ctx);
    // A generic lambda, so one identity serves both the int z-orders and the float scales and
    // rotations.
    auto same = [](auto v) { return v; };
    out["state"] = {
        {"pickedIndex", pickedIndex},
        {"placedCount", placedCount},
        {"elapsedMinutes", elapsedMinutes},
        {"elapsedSeconds", elapsedSeconds},
        {"dragObjects", ids(dragObjects, ctx)},
        {"shadowSprites", ids(shadowSprites, ctx)},
        {"indications", ids(indications, ctx)},
        {"startPositions", points(startPositions)},
        {"targetPositions", points(targetPositions)},
        {"slotPositions", listOfLists(slotPositions, point)},
        {"slotZOrders", listOfLists(slotZOrders, same)},
        {"slotScales", listOfLists(slotScales, same)},
        {"slotRotations", listOfLists(slotRotations, same)},
    };
}
