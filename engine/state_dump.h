// State dump of the scene graph as JSON: one object per node with the fields every tool relies on
// (id, type, class, tag, name, z, pos, world, anchor, size, scale, rotation, opacity, visible, flipX,
// actions, box, children) plus what each node kind adds in describe() (picture, text, enabled, state).
//
//   DumpContext ctx;                          // assigns ids in draw order, unique within one dump
//   nlohmann::json scenes = nlohmann::json::array();
//   for (Scene* s : director.sceneStack()) scenes.push_back(dumpNode(*s, ctx));
#pragma once

#include <nlohmann/json.hpp>

#include <unordered_map>

namespace engine {

class Node;

struct DumpContext {
    // The id of a node in this dump (assigned on first request, so lists of a scene's state can refer to
    // nodes by id); -1 for null.
    int idOf(const Node* node) const;

private:
    mutable std::unordered_map<const Node*, int> ids_;
    mutable int next_ = 1;
};

nlohmann::json dumpNode(const Node& node, const DumpContext& ctx);

} // namespace engine
