// Menu of image buttons. A button fires when a touch that began on it ends on it.
//
//   auto menu = Menu::create(*scene);
//   auto* back = menu->addChild(
//       MenuItemImage::create(scene->assets(), "next.png", "next.png", [this](Node* b) { onBack(b); }));
//   back->setPressedScale(0.9f);    // the pressed picture is drawn at 0.9 while the finger is on the button
//   back->setPosition({120, 1010});
//   scene->addChild(std::move(menu), 101);
//
// A Menu is a full-window layer at (0, 0); its items are positioned in scene units. Its touch listener claims
// and swallows a touch that begins on an enabled, visible item (topmost first), shows that item pressed while
// the finger stays on it, and activates it on release over it. Disabled items ignore touches and draw normally
// (their opacity is the caller's choice). Menus and items cascade their opacity to their children.
#pragma once

#include "engine/scene.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Assets;
struct Picture;

class MenuItemImage : public Node {
public:
    using Callback = std::function<void(Node* sender)>;
    MenuItemImage(Assets& assets, const std::string& normal, const std::string& pressed, Callback callback);
    static std::unique_ptr<MenuItemImage> create(Assets& assets, const std::string& normal,
                                                 const std::string& pressed, Callback callback) {
        return std::make_unique<MenuItemImage>(assets, normal, pressed, std::move(callback));
    }

    void setPressedScale(float s) { pressedScale_ = s; }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void selected();
    void unselected();
    void activate();  // fires the callback when enabled
    void setNormalImage(const std::string& picture);
    // The file the button shows now.
    const std::string& picture() const;

    void draw(Renderer& renderer, const Affine& world, float opacity) override;
    bool prepareMedia(Renderer& renderer, bool mayUpload) override;
    const char* typeName() const override { return "MenuItem"; }
    void describe(nlohmann::json& out, const DumpContext& ctx) const override;

private:
    std::shared_ptr<Picture> loadPicture(const std::string& name) const;

    Assets* assets_;
    std::string normalName_, pressedName_;
    std::shared_ptr<Picture> normal_, pressed_;
    float pressedScale_ = 1.0f;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class Menu : public Layer {
public:
    explicit Menu(const Scene& scene);
    static std::unique_ptr<Menu> create(const Scene& scene) { return std::make_unique<Menu>(scene); }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    const char* typeName() const override { return "Menu"; }

private:
    MenuItemImage* itemAt(Vec2 scenePoint) const;
    bool enabled_ = true;
    NodeRef tracking_;
};

} // namespace engine
