// GameController: the game's random draw. getRandom(a, b) returns an integer uniformly distributed over
// a..b inclusive (callers pass a <= b), by rejection sampling over the C library's rand(). The game never
// seeds rand() itself (only the --seed option of the driver does), and nothing else in the game calls rand().
#pragma once

class GameController {
public:
    static int getRandom(int a, int b);
};
