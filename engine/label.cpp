/*
 * Keeps one finished surface per label, so that drawing involves no text work. The setters store
 * their value and call layout(), which drops the old surface, picks a font, breaks the text into
 * lines, renders each line with its outline beneath, and composites them into the surface that
 * draw() hands to the renderer. Open fonts are shared by all labels through one cache, so a style
 * or outline left on a font would reach the next label; layout() sets both before measuring and
 * resets them after rendering.
 */
#include "engine/label.h"

#include "engine/assets.h"
#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace engine {

struct RenderedText {
    Picture picture;  // the text as one RGBA32 surface; its texture is made on first draw
};

extern const unsigned char kFallbackFontData[];
extern const std::size_t kFallbackFontSize;

namespace {

// Larger sizes would only make surfaces too big to draw.
constexpr float kMaxFontPoints = 1000;

// The key under which the font compiled into the engine is cached.
const std::string kFallbackFontKey = "<built-in font>";

// Open fonts by (file path, point size), shared by every label of the process.
class FontCache {
public:
    // Fonts are closed before TTF_Quit(), since SDL_ttf must still be running to release them.
    ~FontCache() {
        for (auto& [key, font] : fonts_)
            if (font) TTF_CloseFont(font);
        fonts_.clear();
        if (started_) TTF_Quit();
    }
    TTF_Font* get(const std::string& path, int size) {
        auto key = std::make_pair(path, size);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        if (!started_) started_ = TTF_Init() == 0;
        TTF_Font* font = nullptr;
        if (started_ && path == kFallbackFontKey)
            font = TTF_OpenFontRW(SDL_RWFromConstMem(kFallbackFontData, static_cast<int>(kFallbackFontSize)), 1, size);
        else if (started_)
            font = TTF_OpenFont(path.c_str(), size);
        // A null is stored too, so a font that failed to open at this size is not tried again on
        // each layout.
        fonts_.emplace(key, font);
        return font;
    }

private:
    bool started_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

FontCache& fonts() {
    static FontCache cache;
    return cache;
}

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits text into lines at '\n' and, when maxWidth > 0, wraps words so that each line fits maxWidth.
std::vector<std::string> breakLines(TTF_Font* font, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (maxWidth <= 0) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            std::size_t pos = 0;
            bool any = false;
            // The test is <= so that an empty paragraph still passes once and yields an empty
            // line: "a\n\nb" gives three lines.
            while (pos <= paragraph.size()) {
                std::size_t sp = paragraph.find(' ', pos);
                std::string word = paragraph.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
                std::string candidate = line.empty() ? word : line + " " + word;
                // A break needs something already on the line, so a word wider than maxWidth gets
                // its own line and runs over instead of being split. With room for 8 characters of
                // equal width, "one two three" becomes "one two" and "three".
                if (!line.empty() && textWidth(font, candidate) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                any = true;
                if (sp == std::string::npos) break;
                pos = sp + 1;
            }
            if (any) lines.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Returns a surface the caller must free, or null on failure. The conversion matters because
// blendOver() reads the pixels as bytes in the order R, G, B, A.
SDL_Surface* renderRun(TTF_Font* font, const std::string& s, Color4B c) {
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{c.r, c.g, c.b, c.a});
    if (!raw) return nullptr;
    SDL_Surface* out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return out;
}

// Composites src over dst (both RGBA32, straight alpha) with src's top left at (dx, dy).
void blendOver(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
    for (int y = 0; y < src->h; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= dst->h) continue;
        auto* s = static_cast<std::uint8_t*>(src->pixels) + y * src->pitch;
        auto* d = static_cast<std::uint8_t*>(dst->pixels) + ty * dst->pitch;
        for (int x = 0; x < src->w; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= dst->w) continue;
            const std::uint8_t* sp = s + 4 * x;
            std::uint8_t* dp = d + 4 * tx;
            float sa = sp[3] / 255.0f, da = dp[3] / 255.0f;
            // Colours are weighted by their alphas and divided by the joint alpha oa. White at
            // alpha 128 over opaque black gives oa = 1 and 255 * 0.502 = 128; over a transparent
            // pixel the source colour comes through unchanged.
            float oa = sa + da * (1 - sa);
            // Both pixels are fully transparent: leaving dst alone avoids a division by zero.
            if (oa <= 0) continue;
            for (int k = 0; k < 3; ++k)
                dp[k] = static_cast<std::uint8_t>((sp[k] * sa + dp[k] * da * (1 - sa)) / oa + 0.5f);
            dp[3] = static_cast<std::uint8_t>(oa * 255 + 0.5f);
        }
    }
}

} // namespace

Label::Label(Assets& assets, std::string text, std::string font, float size, Size box, HAlign h, VAlign v)
    : assets_(&assets), text_(std::move(text)), font_(std::move(font)), size_(size), box_(box), hAlign_(h), vAlign_(v) {
    setAnchorPoint({0.5f, 0.5f});
    layout();
}

Label::~Label() = default;

void Label::setString(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    layout();
}

void Label::setDimensions(Size box) {
    box_ = box;
    layout();
}

void Label::setAlignment(HAlign h, VAlign v) {
    hAlign_ = h;
    vAlign_ = v;
    layout();
}

void Label::setTextColor(Color4B c) {
    color_ = c;
    layout();
}

void Label::enableBold() {
    bold_ = true;
    layout();
}

void Label::enableOutline(Color4B color, int width) {
    outlineColor_ = color;
    outlineWidth_ = std::max(width, 0);
    layout();
}

void Label::layout() {
    // With the old surface gone first, an early return leaves a label that draws nothing, not
    // stale text.
    rendered_.reset();
    const bool boxed = box_.width > 0 && box_.height > 0;
    if (boxed) setContentSize(box_);
    else setContentSize({});

    Assets& assets = *assets_;
    // Clamped before the cast so that the value fits an int: 34.6 gives 35 and 0.2 gives 1. NaN
    // and infinity give 1.
    const int points = std::isfinite(size_) ? static_cast<int>(std::clamp(std::round(size_), 1.0f, kMaxFontPoints)) : 1;
    TTF_Font* font = nullptr;
    if (!assets.exists(font_)) {
        assets.reportMissing(font_, "not found; labels use the built-in font");
    } else if (font = fonts().get((assets.root() / font_).string(), points); !font) {
        assets.reportMissing(font_, std::string(TTF_GetError()) + "; labels use the built-in font");
    }
    if (!font) font = fonts().get(kFallbackFontKey, points);
    if (!font) return;
    TTF_SetFontStyle(font, bold_ ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontOutline(font, 0);

    const int pad = outlineWidth_;
    // The outline adds pad pixels on each side of a line, so a box 400 wide with a 6 pixel outline
    // wraps at 388. The next line keeps the width at 1 or more, since breakLines() takes 0 as no
    // wrapping.
    const int wrapWidth = boxed ? static_cast<int>(box_.width) - 2 * pad : 0;
    std::vector<std::string> lines = breakLines(font, text_, boxed ? std::max(wrapWidth, 1) : 0);
    const int lineSkip = TTF_FontLineSkip(font);

    // Each line: the fill, with the outline rendered beneath it when enabled.
    std::vector<SDL_Surface*> rendered;
    int textW = 0;
    for (const auto& line : lines) {
        // An empty line keeps a null entry, so that the index of each later line still gives its
        // vertical place.
        SDL_Surface* fill = line.empty() ? nullptr : renderRun(font, line, color_);
        SDL_Surface* composed = fill;
        if (fill && pad > 0) {
            // The outlined run is pad pixels larger on every side, hence the fill goes in at (pad,
            // pad). The reset is needed because the next line's fill comes from the same font. If
            // the outline fails, the plain fill is used.
            TTF_SetFontOutline(font, pad);
            SDL_Surface* outline = renderRun(font, line, outlineColor_);
            TTF_SetFontOutline(font, 0);
            if (outline) {
                blendOver(outline, fill, pad, pad);
                SDL_FreeSurface(fill);
                composed = outline;
            }
        }
        rendered.push_back(composed);
        if (composed) textW = std::max(textW, composed->w);
    }
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);

    const int textH = lines.empty() ? 0 : static_cast<int>(lines.size() - 1) * lineSkip + lineSkip + 2 * pad;
    const int surfW = boxed ? static_cast<int>(std::ceil(box_.width)) : textW;
    const int surfH = boxed ? static_cast<int>(std::ceil(box_.height)) : textH;
    if (surfW > 0 && surfH > 0 && textW > 0) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, surfW, surfH, 32, SDL_PIXELFORMAT_RGBA32);
        if (target) {
            SDL_FillRect(target, nullptr, 0);
            int top = 0;
            // Text taller than the box makes top negative, and blendOver() clips what falls
            // outside. A 132 pixel text in a 200 pixel box starts at 34 when centred and at 68
            // when bottom aligned.
            if (boxed && vAlign_ == VAlign::Center) top = (surfH - textH) / 2;
            if (boxed && vAlign_ == VAlign::Bottom) top = surfH - textH;
            for (std::size_t i = 0; i < rendered.size(); ++i) {
                SDL_Surface* s = rendered[i];
                if (!s) continue;
                int left = 0;
                // Applies without a box too: surfW is then the widest line, and shorter lines
                // align against it.
                if (hAlign_ == HAlign::Center) left = (surfW - s->w) / 2;
                if (hAlign_ == HAlign::Right) left = surfW - s->w;
                blendOver(target, s, left, top + static_cast<int>(i) * lineSkip);
            }
            rendered_ = std::make_unique<RenderedText>();
            rendered_->picture.name = text_;
            rendered_->picture.surface = target;
            rendered_->picture.width = surfW;
            rendered_->picture.height = surfH;
        }
    }
    for (SDL_Surface* s : rendered)
        if (s) SDL_FreeSurface(s);
    // An empty label without a box ends up 0 wide but still one line high.
    if (!boxed) setContentSize({static_cast<float>(surfW), static_cast<float>(surfH)});
}

void Label::draw(Renderer& renderer, const Affine& world, float opacity) {
    if (!rendered_) return;
    Picture& pic = rendered_->picture;
    renderer.drawPicture(pic, world, {255, 255, 255}, opacity, false);
}

void Label::describe(nlohmann::json& out, const DumpContext&) const { out["text"] = text_; }

} // namespace engine
