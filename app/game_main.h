// The game's entry: the one the desktop main() calls, SDL's main entry on Android calls and a Java host
// reaches through org.sortmatch.NativeGame.run. Parses the command line (argv[0] is the program, as in
// main), prints --help and --version, and otherwise runs the game. Returns the exit status.
//
//   int main(int argc, char** argv) { return gameMain(argc, argv); }
//
// It may run more than once in one process, one run after the other.
#pragma once

int gameMain(int argc, char** argv);
