#include "engine/assets.h"

#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

namespace engine {

namespace {

constexpr int kPlaceholderSize = 100;
constexpr int kPlaceholderCell = 10;
constexpr int kLoaderThreads = 2;
// Pixels of at least this many bytes go back to the system when they are freed.
constexpr std::size_t kLargePixelBytes = 1 << 20;

std::size_t pixelBytes(const SDL_Surface* s) { return static_cast<std::size_t>(s->h) * static_cast<std::size_t>(s->pitch); }

// Gives the heap's free pages back to the system (a millisecond or a few).
void trimHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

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

struct PictureSize {
    std::uint32_t width = 0, height = 0;
};

// Width and height from a picture file's header: a PNG's IHDR chunk right after its signature, or a QOI header
// ("qoif", then width and height); nothing when the file starts like neither. Only such files are pictures here.
std::optional<PictureSize> readPictureSize(const std::filesystem::path& path) {
    static constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[24] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const auto got = in.gcount();
    auto bigEndian = [&](int at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
               std::uint32_t{head[at + 3]};
    };
    if (got >= 24 && std::equal(kPngSignature, kPngSignature + 8, head) && std::equal(head + 12, head + 16, "IHDR"))
        return PictureSize{bigEndian(16), bigEndian(20)};
    if (got >= 14 && std::equal(head, head + 4, "qoif")) return PictureSize{bigEndian(4), bigEndian(8)};
    return std::nullopt;
}

// Why a picture with this header must not be decoded; empty when it may be.
std::string pictureRefusal(const std::optional<PictureSize>& size) {
    if (!size) return "not a PNG or QOI picture";
    const auto [w, h] = *size;
    const std::string pixels = std::to_string(w) + " x " + std::to_string(h) + " pixels";
    if (w > kMaxPictureSide || h > kMaxPictureSide)
        return pixels + ", more than " + std::to_string(kMaxPictureSide) + " a side";
    if (static_cast<long long>(w) * h > kMaxPicturePixels)
        return pixels + ", more than " + std::to_string(kMaxPicturePixels) + " in all";
    return {};
}

bool allOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* px = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (px[4 * x + 3] != 255) return false;  // RGBA32: alpha is the fourth byte
    }
    return true;
}

constexpr std::size_t kQoiHeaderBytes = 14;
constexpr unsigned char kQoiEndMarker[8] = {0, 0, 0, 0, 0, 0, 0, 1};

// Why a QOI file's data must not be decoded; empty when it may. The format has no checksum, and its decoder
// fills a short stream with the last pixel: a file is whole when its chunks make exactly width x height pixels
// and the end marker follows them.
std::string qoiProblem(const std::string& file) {
    if (file.size() < kQoiHeaderBytes + sizeof kQoiEndMarker) return "a QOI file too short to hold any pixels";
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(file[i]); };
    const auto bigEndian = [&](std::size_t at) {
        return std::uint32_t{byte(at)} << 24 | std::uint32_t{byte(at + 1)} << 16 | std::uint32_t{byte(at + 2)} << 8 |
               std::uint32_t{byte(at + 3)};
    };
    const std::uint64_t width = bigEndian(4), height = bigEndian(8), wanted = width * height;
    if ((byte(12) != 3 && byte(12) != 4) || byte(13) > 1) return "a QOI header with no valid channels or colour space";
    std::uint64_t pixels = 0;
    std::size_t at = kQoiHeaderBytes;
    while (pixels < wanted && at < file.size()) {
        const unsigned char op = byte(at);
        if (op == 0xFE) at += 4;                         // RGB
        else if (op == 0xFF) at += 5;                    // RGBA
        else if ((op & 0xC0) == 0x80) at += 2;           // LUMA
        else ++at;                                       // INDEX, DIFF, RUN
        pixels += (op & 0xC0) == 0xC0 && op < 0xFE ? (op & 0x3F) + 1u : 1u;
    }
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (pixels != wanted || at > file.size())
        return "broken QOI data: " + std::string(pixels < wanted ? "fewer" : "more") + " pixels than its " + size;
    if (file.size() - at < sizeof kQoiEndMarker || !std::equal(kQoiEndMarker, kQoiEndMarker + 8, file.begin() + at))
        return "broken QOI data: no end marker after its " + size + " pixels";
    return {};
}

// The file's decoded pixels as they come from SDL_image; a QOI file is checked whole first (qoiProblem).
SDL_Surface* loadPicture(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    in.read(magic, sizeof magic);
    if (in.gcount() < 4 || !std::equal(magic, magic + 4, "qoif")) {
        SDL_Surface* decoded = IMG_Load(path.string().c_str());
        if (!decoded) error = IMG_GetError();
        return decoded;
    }
    in.seekg(0);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
        error = "cannot be read";
        return nullptr;
    }
    if (error = qoiProblem(file); !error.empty()) return nullptr;
    SDL_Surface* decoded = IMG_LoadTyped_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, "QOI");
    if (!decoded) error = IMG_GetError();
    return decoded;
}

// Decodes a picture file to RGBA32; null with the reason in error when it cannot.
SDL_Surface* decodeFile(const std::filesystem::path& path, bool& opaque, std::string& error) {
    SDL_Surface* decoded = loadPicture(path, error);
    if (!decoded) return nullptr;
    // Copied also when the decode is RGBA32 already (every QOI file): kept as it came, the pictures of a full
    // played run peaked 10 MB higher on the software renderer, the textures made from them placed worse in the heap.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    const bool large = pixelBytes(decoded) >= kLargePixelBytes;
    SDL_FreeSurface(decoded);
    if (large) trimHeap();   // on a loader thread, or headless
    if (!rgba) {
        error = SDL_GetError();
        return nullptr;
    }
    opaque = allOpaque(rgba);
    return rgba;
}

} // namespace

// One picture's decode, shared by the loader thread and the picture until the picture takes the result.
struct PictureDecode {
    enum class State { Queued, Running, Done };
    std::filesystem::path path;
    std::mutex mutex;
    std::condition_variable finished;
    State state = State::Queued;
    bool onLoader = false;   // queued on a loader thread (else it is decoded where it is first needed)
    SDL_Surface* result = nullptr;
    bool opaque = false;
    std::string error;

    // Runs the decode on this thread unless another thread has it already.
    void run() {
        {
            std::lock_guard lock(mutex);
            if (state != State::Queued) return;
            state = State::Running;
        }
        bool op = false;
        std::string why;
        SDL_Surface* s = decodeFile(path, op, why);
        std::lock_guard lock(mutex);
        result = s;
        opaque = op;
        error = std::move(why);
        state = State::Done;
        finished.notify_all();
    }
    // The decoded pixels (ownership passes to the caller): decodes here when nobody has started, else waits.
    SDL_Surface* take(bool& op, std::string& why) {
        run();
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return state == State::Done; });
        op = opaque;
        why = error;
        return std::exchange(result, nullptr);
    }
    // Nobody wants the pixels any more: skip the decode when it has not started, wait for it otherwise.
    void cancel() {
        std::unique_lock lock(mutex);
        if (state == State::Queued) state = State::Done;
        finished.wait(lock, [this] { return state == State::Done; });
        if (result) SDL_FreeSurface(std::exchange(result, nullptr));
    }
    ~PictureDecode() {
        if (result) SDL_FreeSurface(result);
    }
};

// A few threads that run queued decodes in order.
class PictureLoader {
public:
    PictureLoader() {
        for (int i = 0; i < kLoaderThreads; ++i) threads_.emplace_back([this] { work(); });
    }
    ~PictureLoader() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
        for (SDL_Surface* s : toFree_) SDL_FreeSurface(s);
    }
    // A loader thread gives the free heap back once it has no decode to run.
    void trimSoon() {
        {
            std::lock_guard lock(mutex_);
            trimDue_ = true;
        }
        wake_.notify_one();
    }
    // A loader thread frees the pixels before its next decode, and gives the free heap back once it has none.
    void freeSoon(SDL_Surface* pixels) {
        {
            std::lock_guard lock(mutex_);
            toFree_.push_back(pixels);
            trimDue_ = true;
        }
        wake_.notify_one();
    }
    void enqueue(std::shared_ptr<PictureDecode> job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void work() {
        for (;;) {
            std::shared_ptr<PictureDecode> job;
            std::vector<SDL_Surface*> freeing;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty() || trimDue_; });
                if (stopping_) return;  // left-over jobs are decoded by whoever needs them
                freeing.swap(toFree_);  // before the next decode, so freed pixels do not wait for a queue
                if (!queue_.empty()) {
                    job = std::move(queue_.front());
                    queue_.pop_front();
                } else {
                    trimDue_ = false;
                }
            }
            for (SDL_Surface* s : freeing) SDL_FreeSurface(s);
            if (job) job->run();
            else trimHeap();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PictureDecode>> queue_;
    bool stopping_ = false;
    bool trimDue_ = false;
    std::vector<SDL_Surface*> toFree_;   // owned until a loader thread frees them
    std::vector<std::thread> threads_;
};

bool Picture::decoded() const {
    if (!pending) return true;
    std::lock_guard lock(pending->mutex);
    return pending->state == PictureDecode::State::Done || !pending->onLoader;
}

bool Picture::ensurePixels() {
    if (surface) return true;
    bool decodedOpaque = false;
    std::string why;
    if (pending) {
        surface = std::exchange(pending, nullptr)->take(decodedOpaque, why);
    } else if (reload) {
        surface = reload();
        if (surface) decodedOpaque = allOpaque(surface);
    } else {
        return false;
    }
    if (!surface) {
        if (owner) owner->reportMissing(name, why.empty() ? "cannot be decoded" : why);
        surface = makePlaceholder();
        placeholder = true;
        reload = nullptr;
        decodedOpaque = true;
    }
    opaque = decodedOpaque;
    return surface != nullptr;
}

void Picture::dropPixels() {
    if (!surface) return;
    const bool large = pixelBytes(surface) >= kLargePixelBytes;
    SDL_Surface* pixels = std::exchange(surface, nullptr);
    if (large && owner) return owner->freeLargePixels(pixels);
    SDL_FreeSurface(pixels);
    if (large) trimHeap();
}

void Picture::limitTextureTo(PixelBox part) {
    const int x0 = std::clamp(part.x, 0, width), y0 = std::clamp(part.y, 0, height);
    const int x1 = std::clamp(part.x + part.w, 0, width), y1 = std::clamp(part.y + part.h, 0, height);
    shownPart = {x0, y0, x1 - x0, y1 - y0};
    if (shownPart.w == width && shownPart.h == height) shownPart = {};
}

Picture::~Picture() {
    if (pending) pending->cancel();
    Renderer::releaseTexture(*this);
    if (surface) SDL_FreeSurface(surface);
}

Assets::Assets(std::filesystem::path root, bool strict) : root_(std::move(root)), strict_(strict) {}

Assets::~Assets() {
    // Pictures may outlive the registry (sprites still hold them); they free themselves.
    for (auto& [name, pic] : pictures_) pic->owner = nullptr;
    pictures_.clear();
    for (SDL_Surface* pixels : freedInFrame_) SDL_FreeSurface(pixels);
    loader_.reset();
}

std::shared_ptr<Picture> Assets::picture(const std::string& name) {
    auto found = pictures_.find(name);
    if (found != pictures_.end()) return found->second;

    auto pic = std::make_shared<Picture>();
    pic->name = name;
    pic->owner = this;
    const std::filesystem::path path = fileOf(name);
    const bool isFile = !path.empty();
    const std::optional<PictureSize> size = isFile ? readPictureSize(path) : std::nullopt;
    if (!isFile) {
        reportMissing(name);
    } else if (const std::string refusal = pictureRefusal(size); !refusal.empty()) {
        reportMissing(name, refusal);
    } else {
        pic->reload = [path] {
            bool opaque = false;
            std::string why;
            return decodeFile(path, opaque, why);
        };
        if (size->width > 0 && size->height > 0) {
            pic->width = static_cast<int>(size->width);
            pic->height = static_cast<int>(size->height);
            pic->pending = std::make_shared<PictureDecode>();
            pic->pending->path = path;
            if (decodeAhead_) {
                if (!loader_) loader_ = std::make_unique<PictureLoader>();
                pic->pending->onLoader = true;
                loader_->enqueue(pic->pending);
            }
        } else {
            std::string why;
            pic->surface = decodeFile(path, pic->opaque, why);
            if (!pic->surface) {
                reportMissing(name, why);
                pic->reload = nullptr;
            }
        }
    }
    if (!pic->pending && !pic->surface) {
        pic->surface = makePlaceholder();
        pic->placeholder = true;
        pic->opaque = true;
    }
    if (pic->surface) {
        pic->width = pic->surface->w;
        pic->height = pic->surface->h;
    }
    pictures_.emplace(name, pic);
    return pic;
}

std::size_t Assets::releaseUnused() {
    return std::erase_if(pictures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::vector<std::string> Assets::cachedPictures() const {
    std::vector<std::string> names;
    names.reserve(pictures_.size());
    for (const auto& [name, pic] : pictures_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::filesystem::path Assets::fileOf(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code ec;
    static constexpr std::string_view kPng = ".png";
    if (name.size() > kPng.size() && name.ends_with(kPng)) {
        std::filesystem::path qoi = root_ / (name.substr(0, name.size() - kPng.size()) + ".qoi");
        if (std::filesystem::is_regular_file(qoi, ec)) return qoi;
    }
    std::filesystem::path file = root_ / name;
    return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path{};
}

std::filesystem::path Assets::pathOf(const std::string& name) {
    std::filesystem::path file = fileOf(name);
    if (file.empty()) reportMissing(name);
    return file;
}

bool Assets::exists(const std::string& name) const { return !fileOf(name).empty(); }

void Assets::reportMissing(const std::string& name, const std::string& why) {
    for (const auto& m : missing_)
        if (m == name) return;
    missing_.push_back(name);
    std::fprintf(stderr, "%s: asset \"%s\" could not be loaded (%s)\n", strict_ ? "error" : "warning",
                 name.c_str(), why.c_str());
}

void Assets::returnFreedMemory() {
    if (loader_) loader_->trimSoon();
    else trimHeap();
}

void Assets::freeLargePixels(SDL_Surface* pixels) {
    if (loader_) return freedInFrame_.push_back(pixels);
    SDL_FreeSurface(pixels);
    trimHeap();
}

void Assets::framePresented() {
    for (SDL_Surface* pixels : std::exchange(freedInFrame_, {})) loader_->freeSoon(pixels);
}

void Assets::releaseTextures(SDL_Renderer* renderer) {
    for (auto& [name, pic] : pictures_)
        if (pic->textureOwner == renderer) Renderer::releaseTexture(*pic);
}

} // namespace engine
