#include "engine/sprite.h"

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/renderer.h"

#include <nlohmann/json.hpp>

namespace engine {

Sprite::Sprite(const std::string& picture) {
    setAnchorPoint({0.5f, 0.5f});
    setTexture(picture);
}

void Sprite::setTexture(const std::string& picture) {
    pictureName_ = picture;
    picture_ = Engine::exists() ? Engine::get().assets().picture(picture) : nullptr;
    if (picture_)
        setContentSize({static_cast<float>(picture_->width), static_cast<float>(picture_->height)});
}

void Sprite::draw(Renderer& renderer, const Affine& world, float opacity) {
    if (picture_) renderer.drawPicture(*picture_, world, tint_, opacity, flippedX_);
}

bool Sprite::prepareMedia(Renderer& renderer, bool mayUpload) {
    return !picture_ || renderer.prepare(*picture_, mayUpload);
}

void Sprite::describe(nlohmann::json& out, const DumpContext&) const {
    out["picture"] = pictureName_;
    out["flipX"] = flippedX_;
}

} // namespace engine
