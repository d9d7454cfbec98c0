// Menu of image buttons: press tracking, activation on release, and drawing of the normal or pressed picture.
#include "engine/menu.h"

#include "engine/assets.h"
#include "engine/renderer.h"
#include "engine/state_dump.h"

namespace engine {

namespace {

Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

} // namespace

// --- MenuItemImage ------------------------------------------------------------------------------------------

MenuItemImage::MenuItemImage(Assets& assets, const std::string& normal, const std::string& pressed,
                             Callback callback)
    : assets_(&assets), normalName_(normal), pressedName_(pressed.empty() ? normal : pressed), callback_(std::move(callback)) {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacity(true);
    normal_ = loadPicture(normalName_);
    // Equal names share one Picture. The content size, and with it the touch area, comes from the
    // normal picture alone, whatever size the pressed one has.
    pressed_ = pressedName_ == normalName_ ? normal_ : loadPicture(pressedName_);
    if (normal_) setContentSize({static_cast<float>(normal_->width), static_cast<float>(normal_->height)});
}

std::shared_ptr<Picture> MenuItemImage::loadPicture(const std::string& name) const {
    return name.empty() ? nullptr : assets_->picture(name);
}

void MenuItemImage::setEnabled(bool on) {
    enabled_ = on;
    // A button disabled under the finger would otherwise go on drawing pressed until the finger
    // moves or lifts.
    if (!on) selected_ = false;
}

void MenuItemImage::selected() { selected_ = true; }

void MenuItemImage::unselected() { selected_ = false; }

void MenuItemImage::activate() {
    if (!enabled_ || !callback_) return;
    FrameScope scope;   // the handler may remove this button or replace the scene
    Callback callback = callback_;
    callback(this);
}

void MenuItemImage::setNormalImage(const std::string& picture) {
    // Read before normalName_ changes, or a pressed picture that mirrored the normal one would
    // stay on the old file.
    const bool pressedFollows = pressedName_ == normalName_;
    normalName_ = picture;
    normal_ = loadPicture(picture);
    if (pressedFollows) {
        pressedName_ = normalName_;
        pressed_ = normal_;
    }
    if (normal_) setContentSize({static_cast<float>(normal_->width), static_cast<float>(normal_->height)});
}

const std::string& MenuItemImage::picture() const { return selected_ ? pressedName_ : normalName_; }

void MenuItemImage::draw(Renderer& renderer, const Affine& world, float opacity) {
    if (selected_ && pressed_) {
        // The pressed picture, scaled about the button's centre.
        const Size size = contentSize();
        // Read from right to left: the picture's centre moves to the origin, is scaled there, then
        // moves to the button's centre. For a 100 x 60 button, an 80 x 40 picture and scale 0.5,
        // the corner (0, 0) goes to (-40, -20), (-20, -10) and finally (30, 20).
        const Affine local = translation(size.width / 2, size.height / 2) *
                             Affine{pressedScale_, 0, 0, pressedScale_, 0, 0} *
                             translation(-static_cast<float>(pressed_->width) / 2,
                                         -static_cast<float>(pressed_->height) / 2);
        renderer.drawPicture(*pressed_, world * local, {255, 255, 255}, opacity, false);
    } else if (normal_) {
        renderer.drawPicture(*normal_, world, {255, 255, 255}, opacity, false);
    }
}

bool MenuItemImage::prepareMedia(Renderer& renderer, bool mayUpload) {
    const bool normal = !normal_ || renderer.prepare(*normal_, mayUpload);
    // A missing picture counts as ready. The pressed picture is asked for only once the normal one
    // is ready.
    return normal && (!pressed_ || renderer.prepare(*pressed_, mayUpload));
}

void MenuItemImage::describe(nlohmann::json& out, const DumpContext&) const {
    out["picture"] = picture();
    out["enabled"] = enabled_;
}

// --- Menu ---------------------------------------------------------------------------------------------------

Menu::Menu(const Scene& scene) : Layer(scene) {
    setPosition({0, 0});
    setCascadeOpacity(true);
    TouchListener listener;
    listener.swallow = true;
    listener.onBegan = [this](const Touch& t) {
        if (!enabled_) return false;
        MenuItemImage* item = itemAt(t.location);
        if (!item) return false;
        // Held as a NodeRef because the item may be destroyed while the finger is down; the later
        // handlers then find null and leave it alone.
        tracking_ = item->ref();
        item->selected();
        return true;
    };
    listener.onMoved = [this](const Touch& t) {
        auto* item = static_cast<MenuItemImage*>(tracking_.get());
        if (!item) return;
        // Sliding onto another button, even one covering this one, releases the press without
        // starting a new one; sliding back presses it again.
        if (itemAt(t.location) == item)
            item->selected();
        else
            item->unselected();
    };
    listener.onEnded = [this](const Touch& t) {
        auto* item = static_cast<MenuItemImage*>(tracking_.get());
        // Cleared first, with activate() last, so that a handler that removes this menu finds no
        // touch in progress and nothing here is used after it.
        tracking_ = NodeRef();
        if (!item) return;
        item->unselected();
        if (enabled_ && itemAt(t.location) == item) item->activate();
    };
    listener.onCancelled = [this](const Touch&) {
        if (auto* item = static_cast<MenuItemImage*>(tracking_.get())) item->unselected();
        tracking_ = NodeRef();
    };
    addTouchListener(std::move(listener));
}

// Walks the children backwards, so of two overlapping items the later one wins. The point is taken
// into each item's own space, which lets scaled and turned items be tested against a plain
// rectangle from (0, 0). A hidden or disabled item is passed over, and one beneath it can be hit.
MenuItemImage* Menu::itemAt(Vec2 scenePoint) const {
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Size size = item->contentSize();
        if (Rect{{0, 0}, size}.containsPoint(item->convertToNodeSpace(scenePoint))) return item;
    }
    return nullptr;
}

} // namespace engine
