// State dump of one node and its subtree.
#include "engine/state_dump.h"

#include "engine/node.h"

namespace engine {

// The counter moves only on insertion: the first node asked for gets 1, asking again still gives
// 1, and the next new node gets 2. One context must therefore serve the whole dump, or numbers
// repeat.
int DumpContext::idOf(const Node* node) const {
    if (!node) return -1;
    auto [it, inserted] = ids_.try_emplace(node, next_);
    if (inserted) ++next_;
    return it->second;
}

nlohmann::json dumpNode(const Node& node, const DumpContext& ctx) {
    nlohmann::json out = nlohmann::json::object();
    // Taken before describe() and the children, so a parent precedes its descendants unless an id
    // was requested earlier.
    out["id"] = ctx.idOf(&node);
    out["type"] = node.typeName();
    out["class"] = node.className();   // empty for plain engine nodes
    out["tag"] = node.tag();
    out["name"] = node.name();
    out["z"] = node.localZOrder();
    out["pos"] = {node.position().x, node.position().y};
    const Vec2 world = node.worldPosition();
    out["world"] = {world.x, world.y};
    out["anchor"] = {node.anchorPoint().x, node.anchorPoint().y};
    out["size"] = {node.contentSize().width, node.contentSize().height};
    out["scale"] = {node.scaleX(), node.scaleY()};
    out["rotation"] = node.rotation();
    out["opacity"] = node.opacity();
    out["visible"] = node.isVisible();
    out["flipX"] = false;   // sprites say otherwise in describe()
    out["actions"] = node.numberOfRunningActions();
    const Rect box = node.worldBoundingBox();
    out["box"] = {box.origin.x, box.origin.y, box.size.width, box.size.height};
    // Runs after the common fields so that a node kind can overwrite them, as Sprite does with
    // flipX.
    node.describe(out, ctx);
    nlohmann::json children = nlohmann::json::array();
    for (const Node* child : node.children()) children.push_back(dumpNode(*child, ctx));
    out["children"] = std::move(children);
    return out;
}

} // namespace engine
