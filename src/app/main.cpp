#include <csignal>
#include <cstdio>

#include "app/game.h"
#include "base/log.h"

namespace {

constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

void HandleSignals() {
    // A second signal ends the process at once, which is the way out of a script that never returns.
    struct sigaction quit = {};
    quit.sa_handler = [](int) { corvane::Game::Interrupt(); };
    quit.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &quit, nullptr);
    sigaction(SIGTERM, &quit, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace corvane;

    Options options;
    try {
        options = Options::Parse({argv, argv + argc});
    } catch (const Error& error) {
        std::fprintf(stderr, "corvane: %s (see --help)\n", error.what());
        return kBadUsage;
    }
    if (options.help || options.version) {
        std::fputs(options.help ? Options::Usage() : "corvane " CORVANE_VERSION "\n", stdout);
        return 0;
    }

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    HandleSignals();
    try {
        return Game(std::move(options)).Run();
    } catch (const std::exception& error) {
        Log::Error(error.what());
        return kFailure;
    }
}
