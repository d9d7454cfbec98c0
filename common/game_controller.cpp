#include "common/game_controller.h"

#include <cstdlib>

int GameController::getRandom(int a, int b) {
    // Draws above the largest multiple of n are rejected so every value is equally likely.
    const long long range = 2147483647LL;
    const long long n = static_cast<long long>(b) - a + 1;
    const long long limit = range - (range % n);
    long long r = std::rand();
    while (r >= limit) r = std::rand();
    return static_cast<int>(a + r % n);
}
