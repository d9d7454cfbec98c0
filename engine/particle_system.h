// ParticleSystem: an emitter described by a ".plist" file (format below), drawn as textured quads.
//
//   auto* fx = scene->addChild(ParticleSystem::create(scene->assets(), "eventComplete.plist"), 110);
//   fx->setPosition(target);      // emits from its position; particles live in the parent's space
//
// The description and its picture come from the assets it is made with. Particles draw from the cosmetic
// random generator of the engine its scene runs in, never from rand(), so an effect never changes
// the game's own random draws. A finished emitter (duration over, last particle dead) removes itself when the
// description says autoRemoveOnFinish (the default).
//
// Description format: an XML property list whose root <dict> holds these keys (numbers as <real> or
// <integer>; angles in degrees, 0 = right, 90 = up; sizes and positions in design units; colours 0..1):
//   textureFileName (string, required)        maxParticles (100)           duration (-1 = forever)
//   emissionRate (maxParticles / lifespan)    particleLifespan (1), particleLifespanVariance (0)
//   angle (90), angleVariance (0)             speed (100), speedVariance (0)
//   gravityx, gravityy (0)                    sourcePositionVariancex, sourcePositionVariancey (0)
//   startParticleSize (32), startParticleSizeVariance (0)
//   finishParticleSize (-1 = start size), finishParticleSizeVariance (0)
//   rotationStart, rotationStartVariance, rotationEnd, rotationEndVariance (0)
//   startColorRed/Green/Blue/Alpha (1), startColorVarianceRed/Green/Blue/Alpha (0)
//   finishColorRed/Green/Blue/Alpha (1, 1, 1, 0), finishColorVarianceRed/Green/Blue/Alpha (0)
//   blendAdditive (<true/> or <false/>, false)  autoRemoveOnFinish (true)
// A file that cannot be read or parsed is reported like a missing picture and the emitter emits nothing.
// maxParticles is clamped to 0..kMaxParticles and every other number to +-kMaxParticleValue (NaN: the default),
// so that no value from a file overflows a float or an int; particles are at most 4096 units across.
#pragma once

#include "engine/node.h"

#include <memory>
#include <string>

namespace engine {

inline constexpr int kMaxParticles = 10000;
inline constexpr double kMaxParticleValue = 1e6;

class Assets;
struct ParticleDescription;

class ParticleSystem : public Node {
public:
    ParticleSystem(Assets& assets, const std::string& plist);
    ~ParticleSystem() override;
    static std::unique_ptr<ParticleSystem> create(Assets& assets, const std::string& plist) {
        return std::make_unique<ParticleSystem>(assets, plist);
    }

    const std::string& file() const { return file_; }
    bool isActive() const;        // still emitting
    int particleCount() const;

    void frameUpdate(double dt) override;
    void draw(Renderer& renderer, const Affine& world, float opacity) override;
    const char* typeName() const override { return "Particles"; }
    void describe(nlohmann::json& out, const DumpContext& ctx) const override;

private:
    struct State;
    std::string file_;
    std::unique_ptr<State> state_;
};

} // namespace engine
