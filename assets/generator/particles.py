"""Particle descriptions (.plist) in the format the engine's particle emitter reads.

Usage (through generate.py): `particle sparkle TEXTURE` (the burst of a correct drop) and
`particle stars TEXTURE` (stars falling from above the top edge when a sub-level is complete).
Keys and defaults are the emitter's: angles in degrees (90 = up), sizes in design units,
colours 0..1; keys left out take the emitter's defaults.
"""

import os

EFFECTS = {
    # A 0.3 s burst of gold and white sparkles that fly out and fade within a second.
    "sparkle": [
        ("maxParticles", 60), ("duration", 0.3), ("emissionRate", 200.0),
        ("particleLifespan", 0.6), ("particleLifespanVariance", 0.25),
        ("angle", 90.0), ("angleVariance", 180.0), ("speed", 320.0), ("speedVariance", 120.0),
        ("gravityx", 0.0), ("gravityy", -250.0),
        ("sourcePositionVariancex", 20.0), ("sourcePositionVariancey", 20.0),
        ("startParticleSize", 56.0), ("startParticleSizeVariance", 20.0),
        ("finishParticleSize", 10.0), ("finishParticleSizeVariance", 4.0),
        ("rotationStart", 0.0), ("rotationStartVariance", 90.0), ("rotationEnd", 180.0), ("rotationEndVariance", 90.0),
        ("startColorRed", 1.0), ("startColorGreen", 0.9), ("startColorBlue", 0.45), ("startColorAlpha", 1.0),
        ("startColorVarianceRed", 0.0), ("startColorVarianceGreen", 0.1), ("startColorVarianceBlue", 0.3),
        ("startColorVarianceAlpha", 0.0),
        ("finishColorRed", 1.0), ("finishColorGreen", 1.0), ("finishColorBlue", 1.0), ("finishColorAlpha", 0.0),
        ("blendAdditive", True), ("autoRemoveOnFinish", True),
    ],
    # Stars of many colours rain down for 3 s from a line 100 units above the top edge, wide
    # enough for the widest screen (2440 units), and fall past the bottom edge.
    "stars": [
        ("maxParticles", 260), ("duration", 3.0), ("emissionRate", 45.0),
        ("particleLifespan", 5.5), ("particleLifespanVariance", 0.5),
        ("angle", 270.0), ("angleVariance", 12.0), ("speed", 260.0), ("speedVariance", 80.0),
        ("gravityx", 0.0), ("gravityy", -120.0),
        ("sourcePositionVariancex", 1240.0), ("sourcePositionVariancey", 20.0),
        ("startParticleSize", 60.0), ("startParticleSizeVariance", 22.0),
        ("finishParticleSize", 44.0), ("finishParticleSizeVariance", 14.0),
        ("rotationStart", 0.0), ("rotationStartVariance", 180.0), ("rotationEnd", 360.0), ("rotationEndVariance", 180.0),
        ("startColorRed", 0.85), ("startColorGreen", 0.7), ("startColorBlue", 0.45), ("startColorAlpha", 1.0),
        ("startColorVarianceRed", 0.15), ("startColorVarianceGreen", 0.3), ("startColorVarianceBlue", 0.45),
        ("startColorVarianceAlpha", 0.0),
        ("finishColorRed", 1.0), ("finishColorGreen", 0.9), ("finishColorBlue", 0.6), ("finishColorAlpha", 0.85),
        ("blendAdditive", False), ("autoRemoveOnFinish", True),
    ],
}


def value_xml(v):
    if isinstance(v, bool):
        return "<true/>" if v else "<false/>"
    if isinstance(v, int):
        return f"<integer>{v}</integer>"
    return f"<real>{v:g}</real>"


def plist(effect, texture):
    rows = [f"  <key>textureFileName</key><string>{texture}</string>"]
    rows += [f"  <key>{k}</key>{value_xml(v)}" for k, v in EFFECTS[effect]]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0"><dict>\n' + "\n".join(rows) + "\n</dict></plist>\n")


def build(entry, target, out_dir):
    effect, texture = entry.recipe[1], entry.recipe[2]
    tmp = target + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(plist(effect, texture))
    os.replace(tmp, target)
