/*
 * Runs an emitter described by an XML property list: the file is parsed into a read-only
 * description shared through a cache, frameUpdate ages, moves and spawns particles, and draw
 * submits one textured quad per visible particle. Particles hold parent-space coordinates and take
 * the node's position only at birth, so moving the emitter leaves the living ones behind. When the
 * description can't be loaded the node stays in the tree but does nothing. Once emission has ended
 * and the last particle has died, frameUpdate may detach the node, which has to be its final step.
 */
#include "engine/particle_system.h"

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scene.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <unordered_map>
#include <vector>

namespace engine {

// The initial values stand for keys the file leaves out. A Var field is the spread to either side
// of its base value. A negative duration emits without end, and a negative endSize keeps each
// particle at its starting size.
struct ParticleDescription {
    std::string texture;
    int maxParticles = 100;
    double duration = -1;
    double emissionRate = -1;  // < 0: maxParticles / lifespan
    double life = 1, lifeVar = 0;
    double angle = 90, angleVar = 0;
    double speed = 100, speedVar = 0;
    double gravityX = 0, gravityY = 0;
    double posVarX = 0, posVarY = 0;
    double startSize = 32, startSizeVar = 0;
    double endSize = -1, endSizeVar = 0;
    double rotStart = 0, rotStartVar = 0, rotEnd = 0, rotEndVar = 0;
    double startColor[4] = {1, 1, 1, 1}, startColorVar[4] = {0, 0, 0, 0};
    double endColor[4] = {1, 1, 1, 0}, endColorVar[4] = {0, 0, 0, 0};
    bool additive = false;
    bool autoRemove = true;
};

namespace {

// Per-second changes divide by the lifespan: shorter lives would make them overflow.
constexpr float kShortestParticleLife = 0.001f;
// A particle never grows beyond a few screens: larger quads only cost the renderer memory.
constexpr float kMaxParticleSize = 4096;

// Reads the root <dict> of a property list into the description; false when the file is not one.
bool parseDescription(const std::filesystem::path& path, ParticleDescription& d, std::string& why) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(path.c_str());
    if (!result) {
        why = result.description();
        return false;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        why = "no <plist><dict>";
        return false;
    }
    // Pairs each key with the element after it; a repeated key takes the last value. A key
    // directly followed by another key gets that key element, which the tag checks below then
    // reject.
    std::unordered_map<std::string, pugi::xml_node> values;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        if (value) values[key.text().get()] = value;
    }
    // Every number is clamped to a range that single-precision particles and integer counts can hold; one that is
    // not a number keeps its default.
    auto num = [&](const char* name, double& out) {
        auto it = values.find(name);
        if (it == values.end()) return;
        std::string tag = it->second.name();
        if (tag != "real" && tag != "integer") return;
        const double v = it->second.text().as_double(out);
        // NaN has to be caught here, because std::clamp would pass it through; infinities are cut
        // to the limits.
        if (!std::isnan(v)) out = std::clamp(v, -kMaxParticleValue, kMaxParticleValue);
    };
    auto flag = [&](const char* name, bool& out) {
        auto it = values.find(name);
        if (it == values.end()) return;
        std::string tag = it->second.name();
        if (tag == "true") out = true;
        else if (tag == "false") out = false;
    };
    auto tex = values.find("textureFileName");
    if (tex == values.end() || std::string(tex->second.name()) != "string" || !*tex->second.text().get()) {
        why = "no textureFileName";
        return false;
    }
    d.texture = tex->second.text().get();
    double maxParticles = d.maxParticles;
    num("maxParticles", maxParticles);
    // Clamped before the cast, since converting an out-of-range double to int is undefined. The
    // count later bounds both the reserve and the spawn loop.
    d.maxParticles = static_cast<int>(std::clamp(maxParticles, 0.0, static_cast<double>(kMaxParticles)));
    num("duration", d.duration);
    num("emissionRate", d.emissionRate);
    num("particleLifespan", d.life);
    num("particleLifespanVariance", d.lifeVar);
    num("angle", d.angle);
    num("angleVariance", d.angleVar);
    num("speed", d.speed);
    num("speedVariance", d.speedVar);
    num("gravityx", d.gravityX);
    num("gravityy", d.gravityY);
    num("sourcePositionVariancex", d.posVarX);
    num("sourcePositionVariancey", d.posVarY);
    num("startParticleSize", d.startSize);
    num("startParticleSizeVariance", d.startSizeVar);
    num("finishParticleSize", d.endSize);
    num("finishParticleSizeVariance", d.endSizeVar);
    num("rotationStart", d.rotStart);
    num("rotationStartVariance", d.rotStartVar);
    num("rotationEnd", d.rotEnd);
    num("rotationEndVariance", d.rotEndVar);
    const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        num(("startColor" + std::string(channels[i])).c_str(), d.startColor[i]);
        num(("startColorVariance" + std::string(channels[i])).c_str(), d.startColorVar[i]);
        num(("finishColor" + std::string(channels[i])).c_str(), d.endColor[i]);
        num(("finishColorVariance" + std::string(channels[i])).c_str(), d.endColorVar[i]);
    }
    flag("blendAdditive", d.additive);
    flag("autoRemoveOnFinish", d.autoRemove);
    // The derived rate replaces a full set of particles once per base lifespan: 100 particles
    // living 2 seconds give 50 per second. It needs the final maxParticles and life, so it comes
    // after they are read.
    if (d.emissionRate < 0) d.emissionRate = d.life > 0 ? d.maxParticles / d.life : d.maxParticles;
    return true;
}

// Parsed descriptions by file path, shared for the whole process (null when the file was unusable).
std::shared_ptr<const ParticleDescription> loadDescription(Assets& assets, const std::string& name) {
    // Failures are stored as null too, so an unusable file is parsed and reported once however
    // many emitters name it. Entries stay for the life of the process, so later edits to a file
    // are not picked up.
    static std::unordered_map<std::string, std::shared_ptr<const ParticleDescription>> cache;
    std::filesystem::path path = assets.pathOf(name);
    if (path.empty()) return nullptr;
    auto it = cache.find(path.string());
    if (it != cache.end()) return it->second;
    auto d = std::make_shared<ParticleDescription>();
    std::string why;
    std::shared_ptr<const ParticleDescription> result;
    if (parseDescription(path, *d, why)) result = d;
    else assets.reportMissing(name, why);
    cache.emplace(path.string(), result);
    return result;
}

// Times are in seconds and rotation in degrees. The deltas are fixed at birth so that each value
// reaches its end value linearly as age reaches life.
struct Particle {
    float x, y;        // parent space
    float vx, vy;
    float life, age;
    float size, sizeDelta;          // per second
    float rot, rotDelta;
    float color[4], colorDelta[4];  // 0..1 and per second
};

} // namespace

struct ParticleSystem::State {
    std::shared_ptr<const ParticleDescription> desc;
    std::shared_ptr<Picture> picture;
    std::vector<Particle> particles;
    double elapsed = 0;
    // Particles owed, with the fraction carried between updates: at 6 per second a 0.25 second
    // update adds 1.5, so one spawns and 0.5 remains.
    double emitCounter = 0;
    // True while emitting. Living particles go on moving and fading after it turns false.
    bool active = false;
    bool removed = false;
};

ParticleSystem::ParticleSystem(Assets& assets, const std::string& plist)
    : file_(plist), state_(std::make_unique<State>()) {
    wantFrameUpdates();
    state_->desc = loadDescription(assets, plist);
    // Leaves active false and the picture null, so both frameUpdate and draw return early.
    if (!state_->desc) return;
    state_->picture = assets.picture(state_->desc->texture);
    state_->particles.reserve(static_cast<std::size_t>(state_->desc->maxParticles));
    state_->active = true;
}

// Defined here because deleting the State held by the unique_ptr needs its complete type.
ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::isActive() const { return state_->active; }
int ParticleSystem::particleCount() const { return static_cast<int>(state_->particles.size()); }

void ParticleSystem::frameUpdate(double dt) {
    State& s = *state_;
    if (!s.desc || s.removed) return;
    const ParticleDescription& d = *s.desc;
    const float fdt = static_cast<float>(dt);

    // Age the living particles first, so new ones start at their spawn point.
    for (std::size_t i = 0; i < s.particles.size();) {
        Particle& p = s.particles[i];
        p.age += fdt;
        // The last particle fills the gap and i stays put, so the moved one is still aged in this
        // pass. With A, B, C and A expiring, C is handled next, then B. This changes the drawing
        // order among particles.
        if (p.age >= p.life) {
            p = s.particles.back();
            s.particles.pop_back();
            continue;
        }
        // Velocity changes before position, so the step uses the new speed: vy 10 with gravity -4
        // over 0.5 seconds becomes 8 and moves y by 4.
        p.vx += static_cast<float>(d.gravityX) * fdt;
        p.vy += static_cast<float>(d.gravityY) * fdt;
        p.x += p.vx * fdt;
        p.y += p.vy * fdt;
        p.size = std::clamp(p.size + p.sizeDelta * fdt, 0.0f, kMaxParticleSize);
        p.rot += p.rotDelta * fdt;
        for (int k = 0; k < 4; ++k) p.color[k] = std::clamp(p.color[k] + p.colorDelta[k] * fdt, 0.0f, 1.0f);
        ++i;
    }

    // The director updates only the nodes of its running scene; an emitter outside any scene emits nothing.
    if (const Scene* root = scene(); s.active && root) {
        std::mt19937& rng = root->engine().cosmeticRandom();
        std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
        // Uniform around the base: 100 with a variance of 20 gives 80 to 120. A random number is
        // drawn even when the variance is 0, so adding or reordering calls shifts the sequence for
        // everything else using this generator.
        auto vary = [&](double base, double var) { return static_cast<float>(base + var * spread(rng)); };
        const double rate = d.emissionRate;
        if (rate > 0) s.emitCounter += dt * rate;
        // Never more attempts in one frame than the emitter can hold, even when lives too short are skipped.
        s.emitCounter = std::min(s.emitCounter, static_cast<double>(d.maxParticles) + 1.0);
        while (s.emitCounter >= 1.0 && static_cast<int>(s.particles.size()) < d.maxParticles) {
            // Paid before the lifespan check, so a skipped particle still uses up its turn. If
            // every life came out too short, this alone would end the loop.
            s.emitCounter -= 1.0;
            Particle p{};
            p.x = position().x + vary(0, d.posVarX);
            p.y = position().y + vary(0, d.posVarY);
            // Measured from the x axis towards positive y: the default 90 degrees at speed 100
            // gives a velocity of about (0, 100).
            float angle = vary(d.angle, d.angleVar) * static_cast<float>(std::numbers::pi / 180.0);
            float speed = vary(d.speed, d.speedVar);
            p.vx = std::cos(angle) * speed;
            p.vy = std::sin(angle) * speed;
            p.life = std::max(0.0f, vary(d.life, d.lifeVar));
            if (p.life < kShortestParticleLife) continue;
            p.size = std::clamp(vary(d.startSize, d.startSizeVar), 0.0f, kMaxParticleSize);
            // The sign test looks at the base value before variance. Going from size 32 to 0 over
            // 2 seconds gives a delta of -16 per second.
            float endSize = d.endSize < 0 ? p.size : std::clamp(vary(d.endSize, d.endSizeVar), 0.0f, kMaxParticleSize);
            p.sizeDelta = (endSize - p.size) / p.life;
            p.rot = vary(d.rotStart, d.rotStartVar);
            p.rotDelta = (vary(d.rotEnd, d.rotEndVar) - p.rot) / p.life;
            for (int k = 0; k < 4; ++k) {
                p.color[k] = std::clamp(vary(d.startColor[k], d.startColorVar[k]), 0.0f, 1.0f);
                float end = std::clamp(vary(d.endColor[k], d.endColorVar[k]), 0.0f, 1.0f);
                p.colorDelta[k] = (end - p.color[k]) / p.life;
            }
            s.particles.push_back(p);
        }
        // More than 1 is left only when the particle limit stopped the loop. Keeping 1 lets a
        // replacement spawn as soon as an update finds a free slot, without a burst.
        if (s.emitCounter > 1.0) s.emitCounter = 1.0;  // a full emitter does not bank particles
        s.elapsed += dt;
        // Checked after spawning, so a duration of 0 still emits during one update. Time counts
        // only inside a scene.
        if (d.duration >= 0 && s.elapsed >= d.duration) s.active = false;
    }

    if (!s.active && s.particles.empty() && d.autoRemove && parent()) {
        // Set before detaching, because removeFromParent can destroy this node at once when no
        // frame is in progress; nothing may touch members after that call. If the node survives
        // until the frame ends, the flag turns further updates into no-ops.
        s.removed = true;
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const Affine& world, float opacity) {
    State& s = *state_;
    if (!s.picture || s.particles.empty()) return;
    // Particles live in the parent's space: undo this node's own transform.
    const Affine parentWorld = world * nodeToParentTransform().inverse();
    const float w = static_cast<float>(s.picture->width), h = static_cast<float>(s.picture->height);
    // Also protects the division by w in the height calculation below.
    if (w <= 0 || h <= 0) return;
    const Rect src{{0, 0}, {w, h}};
    const BlendMode blend = s.desc->additive ? BlendMode::Additive : BlendMode::Alpha;
    const float alphaScale = opacity / 255.0f;
    for (const Particle& p : s.particles) {
        if (p.size <= 0) continue;
        // Clockwise rotation about the particle's centre, texture scaled to the particle's diameter.
        const float rad = -p.rot * static_cast<float>(std::numbers::pi / 180.0);
        const float cs = std::cos(rad), sn = std::sin(rad);
        const float half = p.size / 2;
        const Affine local{cs, sn, -sn, cs, p.x, p.y};
        // Centred on the origin so the rotation pivots on the middle. The size sets the width and
        // the height follows the picture: size 32 with a 64 by 32 picture gives 32 by 16, starting
        // at (-16, -8).
        const Rect dst{{-half, -half * h / w}, {p.size, p.size * h / w}};
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        // Node opacity scales alpha alone: opacity 128 on a fully opaque particle gives an alpha
        // byte of 128.
        Color4B tint{byte(p.color[0]), byte(p.color[1]), byte(p.color[2]), byte(p.color[3] * alphaScale)};
        renderer.drawPictureRegion(*s.picture, src, dst, parentWorld * local, tint, blend);
    }
}

// Reports the property list's name, not the texture's, so it is available even when loading
// failed.
void ParticleSystem::describe(nlohmann::json& out, const DumpContext&) const { out["picture"] = file_; }

} // namespace engine
