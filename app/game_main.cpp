/*
 * Turns the arguments into an exit status, trying in order a parse error, help, version and
 * finally the game itself.
 */
#include "app/game_main.h"

#include "app/command_line.h"
#include "app/run_loop.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

// The running executable, so that the default asset folder is found beside it whatever the working folder.
std::filesystem::path executablePath(const char* argv0) {
    std::error_code ec;
    // The error_code form does not throw where /proc is missing; argv[0], made absolute against
    // the working folder, then stands in.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self;
    return std::filesystem::absolute(argv0 ? argv0 : "sortmatch", ec);
}

} // namespace

int gameMain(int argc, char** argv) {
    // Skips the program name; with argc 0 the range is empty instead of running backwards.
    const CommandLineResult parsed = parseCommandLine({argv + (argc > 0 ? 1 : 0), argv + argc});
    if (!parsed.error.empty()) {
        std::cerr << "sortmatch: " << parsed.error << "\nTry 'sortmatch --help' for the options.\n";
        return kBadCommandLineExit;
    }
    for (const std::string& note : parsed.notes) std::cerr << "sortmatch: note: " << note << "\n";
    if (parsed.options.help) {
        std::cout << usageText();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "sortmatch " << SORTMATCH_VERSION << "\n";
        return 0;
    }
    return runGame(parsed.options, executablePath(argc > 0 ? argv[0] : nullptr));
}
