#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/game.h"
#include "base/log.h"

namespace {

constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

// The orderly quit needs the frame loop. Should the main thread be held in a call that does not return,
// the first signal still ends the process once this has passed.
constexpr std::chrono::seconds kQuitGrace(3);

sem_t quitRequested;
std::atomic<int> quitSignal;

void HandleSignals() {
    sem_init(&quitRequested, 0, 0);
    sigset_t quitSignals, previous;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGINT);
    sigaddset(&quitSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &quitSignals, &previous);
    std::thread([] {
        while (sem_wait(&quitRequested) != 0) {
        }
        std::this_thread::sleep_for(kQuitGrace);
        const int signal = quitSignal;
        std::signal(signal, SIG_DFL);
        kill(getpid(), signal);
    }).detach();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    // A second signal ends the process at once, which is the way out of a script that never returns.
    struct sigaction quit = {};
    quit.sa_handler = [](int signal) {
        quitSignal = signal;
        corvane::Game::Interrupt();
        sem_post(&quitRequested);
    };
    quit.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &quit, nullptr);
    sigaction(SIGTERM, &quit, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // Past the file-size limit a write fails with EFBIG, which each writer reports, instead of ending us.
    std::signal(SIGXFSZ, SIG_IGN);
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
