// The debug drawing of the target zones: each zone's outline over the play scene, in its target's colour, and
// in the shadow sub-levels the boxes of the shadows. Off by default; `sortmatch --show-zones` turns it on.
//
//   if (zones::outlined()) scene.addChild(ZoneOutline::create(scene), ZoneOutline::kZOrder);
#pragma once

#include "engine/node.h"

#include <memory>

class GamePlay;

class ZoneOutline : public engine::Node {
public:
    static constexpr int kZOrder = 98;  // under the markers, above the resting objects
    static std::unique_ptr<ZoneOutline> create(const GamePlay& scene);
    explicit ZoneOutline(const GamePlay& scene) : scene_(scene) {}

    void draw(engine::Renderer& renderer, const engine::Affine& world, float opacity) override;

private:
    const GamePlay& scene_;  // the scene that owns this node
};
