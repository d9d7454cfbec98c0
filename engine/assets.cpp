#include "engine/assets.h"

#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace engine {

namespace {

constexpr int kPlaceholderSize = 100;
constexpr int kPlaceholderCell = 10;

// A magenta and black checkerboard: impossible to overlook on screen.
SDL_Surface* makePlaceholder() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kPlaceholderSize, kPlaceholderSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* rows = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < kPlaceholderSize; ++y) {
        auto* px = reinterpret_cast<std::uint32_t*>(rows + y * s->pitch);
        for (int x = 0; x < kPlaceholderSize; ++x) {
            bool magenta = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
            px[x] = magenta ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 0, 0, 0, 255);
        }
    }
    return s;
}

// Why the picture at path must not be decoded, from its first bytes alone; empty when it may be. Only PNG files
// are pictures here, and their header (the IHDR chunk right after the signature) gives the size.
std::string pictureRefusal(const std::filesystem::path& path) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[24] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (in.gcount() < static_cast<std::streamsize>(sizeof head) || !std::equal(kSignature, kSignature + 8, head) ||
        !std::equal(head + 12, head + 16, "IHDR"))
        return "not a PNG picture";
    auto bigEndian = [&](int at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
               std::uint32_t{head[at + 3]};
    };
    const std::uint32_t w = bigEndian(16), h = bigEndian(20);
    const std::string size = std::to_string(w) + " x " + std::to_string(h) + " pixels";
    if (w > kMaxPictureSide || h > kMaxPictureSide)
        return size + ", more than " + std::to_string(kMaxPictureSide) + " a side";
    if (static_cast<long long>(w) * h > kMaxPicturePixels) return size + ", more than " + std::to_string(kMaxPicturePixels / 1'000'000) + " million in all";
    return {};
}

} // namespace

Picture::~Picture() {
    Renderer::releaseTexture(*this);
    if (surface) SDL_FreeSurface(surface);
}

Assets::Assets(std::filesystem::path root, bool strict) : root_(std::move(root)), strict_(strict) {}

Assets::~Assets() {
    // Pictures may outlive the registry (sprites still hold them); they free themselves.
    pictures_.clear();
}

std::shared_ptr<Picture> Assets::picture(const std::string& name) {
    auto found = pictures_.find(name);
    if (found != pictures_.end()) return found->second;

    auto pic = std::make_shared<Picture>();
    pic->name = name;
    std::filesystem::path path = root_ / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        reportMissing(name);
    } else if (const std::string refusal = pictureRefusal(path); !refusal.empty()) {
        reportMissing(name, refusal);
    } else if (SDL_Surface* decoded = IMG_Load(path.string().c_str())) {
        pic->surface = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        if (!pic->surface) reportMissing(name, SDL_GetError());
    } else {
        reportMissing(name, IMG_GetError());
    }
    if (!pic->surface) {
        pic->surface = makePlaceholder();
        pic->placeholder = true;
    }
    if (pic->surface) {
        pic->width = pic->surface->w;
        pic->height = pic->surface->h;
    }
    pictures_.emplace(name, pic);
    return pic;
}

std::filesystem::path Assets::pathOf(const std::string& name) {
    if (exists(name)) return root_ / name;
    reportMissing(name);
    return {};
}

bool Assets::exists(const std::string& name) const {
    if (name.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / name, ec);
}

void Assets::reportMissing(const std::string& name, const std::string& why) {
    for (const auto& m : missing_)
        if (m == name) return;
    missing_.push_back(name);
    std::fprintf(stderr, "%s: asset \"%s\" could not be loaded (%s)\n", strict_ ? "error" : "warning",
                 name.c_str(), why.c_str());
}

void Assets::releaseTextures(SDL_Renderer* renderer) {
    for (auto& [name, pic] : pictures_)
        if (pic->textureOwner == renderer) Renderer::releaseTexture(*pic);
}

} // namespace engine
