// Label: text in a TrueType font, rendered once per change and drawn like a picture.
//
//   auto l = Label::create(scene.assets(), "Level Completed", "Font.ttf", 160);
//   l->setTextColor({255, 140, 0, 255});
//   l->enableBold();
//   l->enableOutline({255, 255, 255, 255}, 6);
//   auto box = Label::create(scene.assets(), text, "Font.ttf", 35, {400, 200}, HAlign::Center, VAlign::Center);
//
// With a text box the content size is the box and the text wraps inside it; without one the content size is
// the rendered text's extent. Anchor (0.5, 0.5). A font that cannot be loaded is reported once like a missing
// picture, and its labels draw in the font built into the engine instead. Sizes are rounded to 1..1000 points.
#pragma once

#include "engine/node.h"

#include <memory>
#include <string>

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

class Assets;
struct RenderedText;

class Label : public Node {
public:
    // The font is an asset of these assets, which the label keeps (they outlive every scene) for its re-renders.
    Label(Assets& assets, std::string text, std::string font, float size, Size box = {}, HAlign h = HAlign::Center,
          VAlign v = VAlign::Center);
    ~Label() override;
    static std::unique_ptr<Label> create(Assets& assets, std::string text, std::string font, float size,
                                         Size box = {}, HAlign h = HAlign::Center, VAlign v = VAlign::Center) {
        return std::make_unique<Label>(assets, std::move(text), std::move(font), size, box, h, v);
    }

    void setString(std::string text);
    const std::string& string() const { return text_; }
    void setDimensions(Size box);
    void setAlignment(HAlign h, VAlign v);
    void setTextColor(Color4B c);
    void enableBold();
    void enableOutline(Color4B color, int width);

    void draw(Renderer& renderer, const Affine& world, float opacity) override;
    const char* typeName() const override { return "Label"; }
    void describe(nlohmann::json& out, const DumpContext& ctx) const override;

private:
    void layout();  // re-renders and updates the content size

    Assets* assets_;
    std::string text_, font_;
    float size_;
    Size box_;
    HAlign hAlign_;
    VAlign vAlign_;
    Color4B color_{255, 255, 255, 255};
    bool bold_ = false;
    Color4B outlineColor_{0, 0, 0, 0};
    int outlineWidth_ = 0;
    std::unique_ptr<RenderedText> rendered_;
};

} // namespace engine
