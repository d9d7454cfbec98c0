// Prints the music's gain (linear, one value a line) for each 1/60 s frame around one voice, as the engine's
// ducking moves it: lead seconds of music alone, the voice, then tail seconds after it.
//
//   duck_curve VOICE_SECONDS LEAD_SECONDS TAIL_SECONDS
#include "engine/audio.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: duck_curve VOICE_SECONDS LEAD_SECONDS TAIL_SECONDS\n");
        return 2;
    }
    const double voice = std::atof(argv[1]), lead = std::atof(argv[2]), tail = std::atof(argv[3]);
    const double frame = 1.0 / 60.0;
    engine::MusicDucker ducker;
    const long frames = std::lround((lead + voice + tail) / frame) + 1;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) * frame;
        const bool sounding = t >= lead && t < lead + voice;
        std::printf("%.5f\n", std::pow(10.0, ducker.advance(frame, sounding) / 20.0));
    }
    return 0;
}
