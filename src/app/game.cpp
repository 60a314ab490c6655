/*
 * Runs the game from start to exit code. Construction declares the types and then opens the
 * application, the screen, the window and the desktop side in a fixed order; `Run` loads the
 * launch scene and steps frames until the application has an exit code, a signal sets the shared
 * flag or the frame limit is reached. Destruction closes the application.
 */
#include "app/game.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "content/api.h"
#include "crypto/api.h"
#include "desktop/api.h"
#include "engine/api.h"
#include "engine/graphics/gpu_device.h"
#include "engine/graphics/render_pipeline.h"
#include "engine/scene/application.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "fish/api.h"
#include "host/api.h"
#include "host/launch.h"
#include "net/api.h"
#include "platform/android_util.h"
#include "platform/api.h"
#include "render/api.h"
#include "script/api.h"
#include "services/api.h"
#include "services/static_helpers.h"

namespace corvane {
namespace {

std::atomic<bool> interrupted;

/// Measures the frames of a run in real time, and keeps them from spinning where nothing else paces them.
class FrameClock {
public:
    double NextFrameTime() {
        // After a stall the game goes on from where it was, and does not leap ahead.
        constexpr double kLongestFrame = 1.0 / 3;
        // The integer division gives 6944 microseconds, so frames come at about 144 a second at
        // most.
        constexpr std::chrono::microseconds kShortestFrame(1'000'000 / 144);

        // Returns at once when the last frame already took longer than that.
        std::this_thread::sleep_until(last_ + kShortestFrame);
        // The time spent asleep counts towards the frame. A stall of 2 s is reported as 1/3 s, and
        // the rest is dropped.
        const auto previous = std::exchange(last_, std::chrono::steady_clock::now());
        return std::min(std::chrono::duration<double>(last_ - previous).count(), kLongestFrame);
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace

Api& DeclareTypes() {
    static Api api = [] {
        Api all;
        for (const auto declare :
             {DeclareMathApi, DeclareSceneApi, DeclareAssetsApi, DeclareAnimationApi, DeclareGraphicsApi,
              DeclareUiApi, DeclarePhysicsApi, DeclareParticlesApi, DeclareCryptoApi, DeclareNetApi,
              DeclarePlatformApi, DeclareRenderApi, DeclareContentApi, DeclareServicesApi, DeclareFishApi,
              DeclareDesktopApi, DeclareHostApi, DeclareTypeTable}) {
            declare(all);
        }
        return all;
    }();
    return api;
}

Game::Game(Options options) : options_(std::move(options)) {
    DeclareTypes();
    try {
        Prepare();
    } catch (const std::exception&) {
        // The destructor does not run for an object whose constructor throws, so what `Prepare`
        // opened is closed here.
        Application::Close();
        throw;
    }
}

Game::~Game() {
    Application::Close();
}

void Game::Prepare() {
    Application::Open(options_.package, options_.data);
    Screen::SetResolution(options_.width, options_.height, false);
    DeviceUtil::init();
    if (!options_.headless) OpenGameWindow("Corvane", options_.width, options_.height);
    Launch::AddBuiltinScene();
    if (options_.javaClassPath) AndroidUtil::StartJava(*options_.javaClassPath);
    PrepareDesktop(options_.launcherArguments, options_.headless);
}

void Game::Launch() {
    SceneManager::LoadSceneNow("Launch");
}

int Game::Run() {
    Launch();

    FrameClock clock;
    // An empty `frames` is unequal to every number, so without a limit the loop goes on; a limit
    // of 0 runs no frame.
    for (int64_t frame = 0; !Application::exitCode() && !interrupted && frame != options_.frames; ++frame) {
        FrameLoop::RunFrame(options_.headless ? kHeadlessFrameTime : clock.NextFrameTime());
    }
    if (options_.screenshot) LogFailure([&] { RenderPipeline::SaveScreenshot(*options_.screenshot); });
    // An exit code set by the application wins. Otherwise the result is 1 if errors were logged
    // and no signal came, else 0.
    return Application::exitCode().value_or(!interrupted && Log::ErrorCount() > 0);
}

void Game::Interrupt() {
    interrupted = true;
}

}  // namespace corvane
