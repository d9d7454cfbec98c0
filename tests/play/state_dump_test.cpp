// The play scene's "state" in the state dump.
#include "play_fixture.h"

#include "engine/state_dump.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace {

class StateDumpTest : public PlayFixture {};

TEST_F(StateDumpTest, StateListsNodesByTheirDumpIdsAndThePointLists) {
    GamePlay* g = start(1, 2);
    skipIntro();
    down(boxCentre(g->dragObjects[12]));  // a visible triangle

    engine::DumpContext ctx;
    const nlohmann::json scene = engine::dumpNode(*g, ctx);
    // Stops the test when "state" is missing, because the const operator[] on the next line is
    // undefined for an absent key.
    ASSERT_TRUE(scene.contains("state"));
    const nlohmann::json& state = scene["state"];
    EXPECT_EQ(state["pickedIndex"], 12);
    EXPECT_EQ(state["placedCount"], 0);
    EXPECT_EQ(state["elapsedMinutes"], 0);
    EXPECT_EQ(state["elapsedSeconds"], 0);

    std::map<int, nlohmann::json> byId;
    // A std::function rather than auto, since the lambda has to call itself by name to walk down
    // the children.
    std::function<void(const nlohmann::json&)> index = [&](const nlohmann::json& n) {
        byId[n["id"].get<int>()] = n;
        for (const auto& c : n["children"]) index(c);
    };
    index(scene);

    // The sizes are asserted before the lists are indexed, as reading past the end of a const JSON
    // array is undefined.
    ASSERT_EQ(state["dragObjects"].size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
        // at() throws when a listed id belongs to no dumped node, so each entry must refer to a
        // node in this same dump.
        const nlohmann::json& node = byId.at(state["dragObjects"][i].get<int>());
        EXPECT_EQ(node["tag"], g->dragObjects[i]->tag());
        EXPECT_EQ(node["picture"], g->dragObjects[i]->picture());
        EXPECT_EQ(state["startPositions"][i], nlohmann::json::array({g->startPositions[i].x, g->startPositions[i].y}));
    }
    ASSERT_EQ(state["indications"].size(), 3u);
    EXPECT_EQ(byId.at(state["indications"][0].get<int>())["picture"], "indicater.png");
    EXPECT_EQ(byId.at(state["indications"][0].get<int>())["visible"], true);
    EXPECT_TRUE(state["shadowSprites"].empty());
    ASSERT_EQ(state["targetPositions"].size(), 3u);
    EXPECT_EQ(state["targetPositions"][1], nlohmann::json::array({g->targetPositions[1].x, g->targetPositions[1].y}));
    // The outer lists keep their five entries even when there is nothing in them. This sub-level
    // has no slots, so each inner list is empty.
    for (const char* list : {"slotPositions", "slotZOrders", "slotScales", "slotRotations"}) {
        ASSERT_EQ(state[list].size(), 5u) << list;
        for (const auto& inner : state[list]) EXPECT_TRUE(inner.empty()) << list;
    }
}

TEST_F(StateDumpTest, SlotListsAreListsOfLists) {
    GamePlay* g = start(2, 1);
    engine::DumpContext ctx;
    const nlohmann::json state = engine::dumpNode(*g, ctx)["state"];
    for (int t = 0; t < 5; ++t) {
        ASSERT_EQ(state["slotPositions"][t].size(), g->slotPositions[t].size());
        // One index serves both lists: entry n of slotZOrders[t] belongs to the position at entry
        // n of slotPositions[t].
        for (std::size_t n = 0; n < g->slotPositions[t].size(); ++n) {
            EXPECT_EQ(state["slotPositions"][t][n],
                      nlohmann::json::array({g->slotPositions[t][n].x, g->slotPositions[t][n].y}));
            EXPECT_EQ(state["slotZOrders"][t][n], g->slotZOrders[t][n]);
        }
    }
    EXPECT_EQ(state["indications"].size(), 0u);  // none before the intro ends
}

} // namespace
