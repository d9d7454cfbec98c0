// Sprite: a picture file drawn at its pixel size (1 pixel = 1 design unit) times the node's scale.
//
//   auto s = Sprite::create(scene.assets(), "panda.png");   // anchor (0.5, 0.5); content size = picture size
//   s->setFlippedX(true);                   // mirrored horizontally about its centre
//   s->setTexture("soundoff.png");          // swap the picture; the content size follows
//   s->showOnlyWithin({{0, 0}, winSize});   // a picture larger than the screen: its texture holds what shows
//
// The sprite keeps the assets it was made from (they outlive every scene) for later swaps of its picture.
// A picture that cannot be loaded gives a visible placeholder (a magenta checkerboard of 100 x 100) and one
// warning naming the file (recorded as a missing asset; an error with strict assets). The game goes on.
#pragma once

#include "engine/node.h"

#include <memory>
#include <string>

namespace engine {

class Assets;
struct Picture;

class Sprite : public Node {
public:
    Sprite(Assets& assets, const std::string& picture);
    static std::unique_ptr<Sprite> create(Assets& assets, const std::string& picture) {
        return std::make_unique<Sprite>(assets, picture);
    }

    void setTexture(const std::string& picture);
    const std::string& picture() const { return pictureName_; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    // Only what lies within this area of the scene can ever be seen of this sprite, which stays where it is
    // (and its picture is shown by no other sprite): its texture holds only those pixels, and two more on each
    // side for the filtering at the area's edge. Call it once the sprite is placed in its scene.
    void showOnlyWithin(const Rect& sceneArea);
    void setColor(Color3B tint) { tint_ = tint; }
    Color3B color() const { return tint_; }

    void draw(Renderer& renderer, const Affine& world, float opacity) override;
    bool prepareMedia(Renderer& renderer, bool mayUpload) override;
    const char* typeName() const override { return "Sprite"; }
    void describe(nlohmann::json& out, const DumpContext& ctx) const override;

private:
    Assets* assets_;
    std::string pictureName_;
    std::shared_ptr<Picture> picture_;
    bool flippedX_ = false;
    Color3B tint_;
};

} // namespace engine
