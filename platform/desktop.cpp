// sortmatch: the desktop program.
#include "app/game_main.h"

int main(int argc, char** argv) { return gameMain(argc, argv); }
