/*
 * Advances the game's clocks once per frame and divides game time into fixed steps. BeginFrame
 * comes first; NextFixedStep is then called until it returns false, which also switches
 * deltaTime() back to the frame's length.
 */
#include "engine/scene/time.h"

#include <chrono>

#include "base/error.h"
#include "base/global.h"

namespace corvane {
namespace {

struct Clocks {
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    bool inFixedStep = false;
    int64_t frames = 0;
    std::chrono::steady_clock::time_point startup = std::chrono::steady_clock::now();
};

}  // namespace

float Time::time() {
    return static_cast<float>(Global<Clocks>().time);
}

float Time::deltaTime() {
    return Global<Clocks>().inFixedStep ? kFixedStep : Global<Clocks>().delta;
}

float Time::unscaledTime() {
    return static_cast<float>(Global<Clocks>().unscaledTime);
}

float Time::unscaledDeltaTime() {
    return Global<Clocks>().unscaledDelta;
}

float Time::realtimeSinceStartup() {
    const auto startup = Global<Clocks>().startup;
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - startup).count();
}

int64_t Time::frameCount() {
    return Global<Clocks>().frames;
}

float Time::timeScale() {
    return Global<Clocks>().scale;
}

void Time::SetTimeScale(float scale) {
    // Written as a negation so that NaN, for which both comparisons are false, is rejected too.
    if (!(scale >= 0 && scale <= 100)) throw Error("the time scale must lie between 0 and 100");
    Global<Clocks>().scale = scale;
}

void Time::BeginFrame(double realSeconds) {
    Clocks& clocks = Global<Clocks>();
    ++clocks.frames;
    clocks.unscaledTime += realSeconds;
    clocks.unscaledDelta = static_cast<float>(realSeconds);
    // A scale of 0 stops game time, and with it the fixed steps, while unscaled time runs on.
    clocks.time += realSeconds * clocks.scale;
    clocks.delta = static_cast<float>(realSeconds * clocks.scale);
}

bool Time::NextFixedStep() {
    Clocks& clocks = Global<Clocks>();
    // The remainder carries over to later frames. With `time` at 0.05 and `fixedTime` at 0, two
    // steps run, to 0.02 and 0.04; the third would reach 0.06 and has to wait.
    clocks.inFixedStep = clocks.fixedTime + kFixedStep <= clocks.time;
    if (clocks.inFixedStep) clocks.fixedTime += kFixedStep;
    return clocks.inFixedStep;
}

}  // namespace corvane
