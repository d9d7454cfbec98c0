// The node dump: fields, boxes in scene coordinates, ids and draw order of children.
#include "engine/actions.h"
#include "engine/menu.h"
#include "engine/state_dump.h"

#include "headless_engine.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

// Builds a small tree under the scene, dumps it once and checks the JSON against values worked out
// by hand. One DumpContext serves the dump and the later idOf calls, so ids in the JSON can be
// matched to live nodes. No frame is stepped between set-up and dump, so positions are still those
// set here.
TEST_F(HeadlessEngine, DumpGivesEveryFieldWithBoxesInSceneCoordinates) {
    auto* holder = scene->addChild(Node::create(), 4, 7);
    holder->setPosition({100, 100});
    holder->setScale(2);
    auto* child = holder->addChild(Node::create(), 1);
    child->setName("3");
    child->setPosition({10, 20});
    child->setContentSize({30, 40});
    child->setAnchorPoint({0.5f, 0.5f});
    // Gives the action count something to report; the move has not advanced, so pos stays at 10,
    // 20.
    child->runAction(moveTo(1, {0, 0}));
    auto* early = holder->addChild(Node::create(), -1);
    auto* menu = scene->addChild(Menu::create(*scene), 101);
    auto* button = menu->addChild(MenuItemImage::create(eng->assets(), "next.png", "next.png", nullptr));
    button->setEnabled(false);

    DumpContext ctx;
    const nlohmann::json d = dumpNode(*scene, ctx);
    EXPECT_EQ(d["type"], "Scene");
    EXPECT_EQ(d["size"], nlohmann::json({1920, 1080}));
    const auto& h = d["children"][0];
    for (const char* key : {"id", "type", "class", "tag", "name", "z", "pos", "world", "anchor", "size", "scale",
                            "rotation", "opacity", "visible", "flipX", "actions", "box", "children"})
        EXPECT_TRUE(h.contains(key)) << key;
    EXPECT_EQ(h["type"], "Node");
    EXPECT_EQ(h["class"], "");
    EXPECT_EQ(h["tag"], 7);
    EXPECT_EQ(h["z"], 4);
    // Stops the test here on a wrong count, since indexing a const JSON array past its end is
    // undefined.
    ASSERT_EQ(h["children"].size(), 2u);
    EXPECT_EQ(h["children"][0]["id"], ctx.idOf(early));   // draw order
    const auto& c = h["children"][1];
    EXPECT_EQ(c["name"], "3");
    EXPECT_EQ(c["pos"], nlohmann::json({10, 20}));
    // The holder's scale applies to the child's offset: 100 + 2 * 10 = 120 and 100 + 2 * 20 = 140.
    EXPECT_EQ(c["world"], nlohmann::json({120, 140}));
    // The 30 x 40 size doubles to 60 x 80, and the centred anchor puts the corner at 120 - 30 =
    // 90, 140 - 40 = 100.
    EXPECT_EQ(c["box"], nlohmann::json({90, 100, 60, 80}));
    EXPECT_EQ(c["actions"], 1);
    const auto& b = d["children"][1]["children"][0];
    EXPECT_EQ(b["type"], "MenuItem");
    EXPECT_EQ(b["picture"], "next.png");
    EXPECT_EQ(b["enabled"], false);
    EXPECT_FALSE(h.contains("enabled"));

    std::set<int> ids;
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& n) {
        ids.insert(n["id"].get<int>());
        for (const auto& k : n["children"]) collect(k);
    };
    collect(d);
    // The set drops duplicates, so six means scene, holder, early, child, menu and button all have
    // distinct ids.
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_EQ(ctx.idOf(button), b["id"]);
    EXPECT_EQ(ctx.idOf(nullptr), -1);
}
