/*
 * Shows a picture obtained by name from the assets as a scene node whose content size follows the
 * picture's pixels. The shared picture may be null, so the methods that use its pixels check it
 * first. Tint and mirroring stay in the node and go to the renderer with each draw, while limiting
 * the texture to an area changes the shared picture itself.
 */
#include "engine/sprite.h"

#include "engine/assets.h"
#include "engine/renderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

Sprite::Sprite(Assets& assets, const std::string& picture) : assets_(&assets) {
    setAnchorPoint({0.5f, 0.5f});
    setTexture(picture);
}

void Sprite::setTexture(const std::string& picture) {
    pictureName_ = picture;
    picture_ = assets_->picture(picture);
    if (picture_)
        setContentSize({static_cast<float>(picture_->width), static_cast<float>(picture_->height)});
}

void Sprite::showOnlyWithin(const Rect& sceneArea) {
    if (!picture_) return;
    constexpr int kFilterMargin = 2;
    const Vec2 a = convertToNodeSpace(sceneArea.origin);
    const Vec2 b = convertToNodeSpace({sceneArea.maxX(), sceneArea.maxY()});
    // Node space runs up from the picture's bottom row, pixel rows down from its top one.
    const float h = static_cast<float>(picture_->height);
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))) - kFilterMargin;
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x))) + kFilterMargin;
    // The vertical axis flips here: with a height of 1000, node y from 100 to 700 becomes rows 300
    // to 900, then 298 to 902 with the margin.
    const int y0 = static_cast<int>(std::floor(h - std::max(a.y, b.y))) - kFilterMargin;
    const int y1 = static_cast<int>(std::ceil(h - std::min(a.y, b.y))) + kFilterMargin;
    // Mirroring swaps left and right, so columns 98 to 602 of a 1000 wide picture are read from
    // 398; the flip must therefore be set before this call.
    const int cx0 = flippedX_ ? picture_->width - x1 : x0;
    picture_->limitTextureTo({cx0, y0, x1 - x0, y1 - y0});
}

void Sprite::draw(Renderer& renderer, const Affine& world, float opacity) {
    if (picture_) renderer.drawPicture(*picture_, world, tint_, opacity, flippedX_);
}

bool Sprite::prepareMedia(Renderer& renderer, bool mayUpload) {
    // Without a picture there is nothing to wait for, so the node counts as ready.
    return !picture_ || renderer.prepare(*picture_, mayUpload);
}

void Sprite::describe(nlohmann::json& out, const DumpContext&) const {
    out["picture"] = pictureName_;
    out["flipX"] = flippedX_;
}

} // namespace engine
