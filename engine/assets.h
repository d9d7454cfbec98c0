// Assets: finds files by bare name in the asset folder, decodes pictures once and shares them while they are in
// use, and records what is missing.
//
//   auto pic = engine.assets().picture("hand.png");          // never null: a placeholder when missing
//   pic->width; pic->height; pic->placeholder;
//   engine.assets().pathOf("gameBgm.mp3");                   // empty when the file does not exist
//   engine.assets().releaseUnused();                         // at a scene change: drops pictures nobody holds
//
// Pictures are named by PNG names ("hand.png"). The pack ships them as QOI, the same pixels in a format that
// decodes three to four times quicker: the file for "hand.png" is "hand.qoi" when there is one, else "hand.png"
// itself (fileOf, pathOf and exists answer the same way).
//
// A missing or unreadable asset is reported once per name: a warning on stderr naming the file, an entry in
// missing(), and with strict assets an error line, and hasErrors() turns true. A picture is only decoded when it
// is a PNG or QOI file whose header gives at most kMaxPictureSide pixels a side and kMaxPicturePixels in all;
// anything else is refused unread, reported the same way, and shows the placeholder. A QOI file is decoded only
// when its data makes exactly its width x height pixels and ends with the end marker (the format has no
// checksum, and its decoder would fill a short stream with the last pixel): a truncated or damaged file is
// refused the same way, as a broken PNG is by its decoder.
//
// Loading: picture() reads the size from the file's header at once and leaves the decoding for later. With decoding
// ahead (in a window) a loader thread decodes it at once, so a scene built before it comes in has its pixels
// ready when it is drawn; the first draw waits for a decode that has not finished (or does it on the spot when
// it has not started). Without (headless, where most frames are never drawn) the first draw decodes. Once the
// renderer has made a texture the decoded pixels are freed; a picture whose texture went with its renderer
// decodes its file again.
// A file whose header gives no size is decoded at once, so it is reported when it is asked for.
#pragma once

#include "engine/picture_coverage.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

inline constexpr int kMaxPictureSide = 8192;
// The largest picture of the pack has 4.8 million pixels; 4096 x 4096 (16.8 million, 64 MiB decoded) is what one
// file may cost.
inline constexpr long long kMaxPicturePixels = 4096LL * 4096;

class Assets;
struct PictureDecode;
class PictureLoader;

// Whole pixels of a picture, origin top left; empty when w or h is 0.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

struct Picture {
    std::string name;
    int width = 0, height = 0;
    bool placeholder = false;
    bool opaque = false;                   // every pixel fully opaque (known once decoded)
    PictureCoverage coverage;              // what of it shows and what hides (measured before its first upload)
    SDL_Surface* surface = nullptr;        // RGBA32, owned; freed once a texture holds the pixels
    SDL_Texture* texture = nullptr;        // created by the renderer on first draw, owned
    SDL_Renderer* textureOwner = nullptr;
    // The part of the picture its textures hold (empty: the whole picture), for a picture of which no more can
    // ever be seen; smaller textures are quicker to make. texturePart is what the texture made holds.
    PixelBox shownPart, texturePart;
    std::shared_ptr<PictureDecode> pending;          // a decode on the loader thread, until taken
    std::function<SDL_Surface*()> reload;            // decodes the pixels again (asset pictures)
    Assets* owner = nullptr;  // the registry that made it, told of a failed decode and of large pixels freed;
                              // null for a picture made by hand or once that registry is gone
    // Makes surface hold the pixels when there is no texture: takes a pending decode or reloads.
    // Returns whether there are pixels to upload.
    bool ensurePixels();
    // False while a decode on a loader thread has not finished (true when the first draw will decode).
    bool decoded() const;
    // Frees the decoded pixels once a texture holds them (large ones go back to the system soon after).
    void dropPixels();
    // Only this part of the picture (clipped to it) can ever be seen: textures made from now on hold only it.
    // The picture is still drawn at its whole size; what lies outside the part is left out.
    void limitTextureTo(PixelBox part);
    ~Picture();
};

class Assets {
public:
    Assets(std::filesystem::path root, bool strict);
    ~Assets();
    const std::filesystem::path& root() const { return root_; }
    bool strict() const { return strict_; }

    std::shared_ptr<Picture> picture(const std::string& name);
    // Whether pictures are decoded ahead on loader threads (off until switched on).
    void setDecodeAhead(bool on) { decodeAhead_ = on; }
    // Full path of the file that holds an existing asset, or empty when there is none: fileOf says nothing more,
    // pathOf also reports it missing.
    std::filesystem::path fileOf(const std::string& name) const;
    std::filesystem::path pathOf(const std::string& name);
    bool exists(const std::string& name) const;

    void reportMissing(const std::string& name, const std::string& why = "not found");
    const std::vector<std::string>& missing() const { return missing_; }
    bool hasErrors() const { return strict_ && !missing_.empty(); }

    // Drops the pictures (and their textures) that only this cache holds; returns how many went.
    std::size_t releaseUnused();
    // Names of the pictures held, sorted.
    std::vector<std::string> cachedPictures() const;

    // Releases every GPU texture made for renderer (before that renderer is destroyed).
    void releaseTextures(SDL_Renderer* renderer);

    // Gives the free pages of the heap back to the system: on a loader thread when there is one, else at once.
    // The C library keeps large freed blocks on its heap once it has seen blocks of their size come and go, so
    // a freed picture would stay resident until a block of its size is asked for again; called when large
    // pixels are freed and after a scene change's release.
    void returnFreedMemory();
    // Frees large decoded pixels (owned from here on) and then returns the free heap. With a loader thread both
    // happen there once the frame being drawn is presented (framePresented), so that neither the frame thread
    // nor its uploads wait for milliseconds of unmapping; else at once.
    void freeLargePixels(SDL_Surface* pixels);
    // The frame is on screen: pixels freed while it was drawn go to a loader thread to be freed.
    void framePresented();

private:
    std::filesystem::path root_;
    bool strict_;
    std::unordered_map<std::string, std::shared_ptr<Picture>> pictures_;
    std::vector<std::string> missing_;
    bool decodeAhead_ = false;
    std::unique_ptr<PictureLoader> loader_;   // started when first needed
    std::vector<SDL_Surface*> freedInFrame_;  // owned; handed to the loader after the frame's present
};

} // namespace engine
