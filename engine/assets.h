// Assets: finds files by bare name in the asset folder, decodes pictures once per process and shares them,
// and records what is missing.
//
//   auto pic = Engine::get().assets().picture("hand.png");   // never null: a placeholder when missing
//   pic->width; pic->height; pic->placeholder;
//   Engine::get().assets().pathOf("gameBgm.mp3");            // empty when the file does not exist
//
// A missing or unreadable asset is reported once per name: a warning on stderr naming the file, an entry in
// missing(), and with strict assets an error line, and hasErrors() turns true. A picture is only decoded when it
// is a PNG whose header gives at most kMaxPictureSide pixels a side and kMaxPicturePixels in all; anything else
// is refused unread, reported the same way, and shows the placeholder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

inline constexpr int kMaxPictureSide = 8192;
inline constexpr long long kMaxPicturePixels = 64'000'000;

struct Picture {
    std::string name;
    int width = 0, height = 0;
    bool placeholder = false;
    SDL_Surface* surface = nullptr;        // RGBA32, owned
    SDL_Texture* texture = nullptr;        // created by the renderer on first draw, owned
    SDL_Renderer* textureOwner = nullptr;
    ~Picture();
};

class Assets {
public:
    Assets(std::filesystem::path root, bool strict);
    ~Assets();
    const std::filesystem::path& root() const { return root_; }
    bool strict() const { return strict_; }

    std::shared_ptr<Picture> picture(const std::string& name);
    // Full path of an existing asset, or empty (and reported missing) when there is none.
    std::filesystem::path pathOf(const std::string& name);
    bool exists(const std::string& name) const;

    void reportMissing(const std::string& name, const std::string& why = "not found");
    const std::vector<std::string>& missing() const { return missing_; }
    bool hasErrors() const { return strict_ && !missing_.empty(); }

    // Releases every GPU texture made for renderer (before that renderer is destroyed).
    void releaseTextures(SDL_Renderer* renderer);

private:
    std::filesystem::path root_;
    bool strict_;
    std::unordered_map<std::string, std::shared_ptr<Picture>> pictures_;
    std::vector<std::string> missing_;
};

} // namespace engine
