#include "services/timer.h"

#include "base/global.h"
#include "engine/scene/time.h"

namespace corvane {
namespace {

struct GlobalTimer {
    Ref<SceneObject> mainObject;
};

SceneObject& GlobalTimerObject() {
    Ref<SceneObject>& object = Global<GlobalTimer>().mainObject;
    if (!Alive(object)) object = SceneObject::Create(Timer::kGlobalObjectName, Residence::Persistent);
    return *object;
}

// A time that is not a number stays one, and its event never comes due: `ExecuteTime <= now` never holds.
float AtLeastATick(float seconds) {
    return std::max(seconds, 0.0001f);
}

}  // namespace

Ref<TimerHandle> Timer::Schedule(SceneObject* object, float delay, float interval, int times, Value arg,
                                 Callback callback) {
    if (callback.empty()) {
        Log::Error("Error: (Timer) Aborted event because function is null.");
        return nullptr;
    }
    Timer& timer = (Alive(object) ? *object : GlobalTimerObject()).GetOrAddComponent<Timer>();

    const Ref<TimerEvent> event = timer.eventList_.emplace_back(New<TimerEvent>());
    event->Timer = &timer;
    event->Id = ++timer.eventIndex_;
    event->Function = std::move(callback);
    event->Argument = std::move(arg);
    event->ExecuteTime = AtLeastATick(delay) + Time::time();
    event->Times = times;
    event->Interval = AtLeastATick(interval);
    if (timer.AutoEnableDisable) timer.SetEnabled(true);
    return New<TimerHandle>(*event);
}

Ref<TimerHandle> Timer::DelayDo(float delay, Callback callback) {
    return Schedule(nullptr, delay, -1, 1, {}, std::move(callback));
}

void Timer::Pause() {
    for (const auto& event : eventList_) event->Paused = true;
}

void Timer::Resume() {
    for (const auto& event : eventList_) event->Paused = false;
}

void Timer::Clear() {
    // Handles may keep their events: what the events hold (a function that names its own handle, an argument
    // that is the handle) goes now, so that no loop outlives the timer.
    for (const auto& event : eventList_) event->Recycle();
    eventList_.clear();
    eventIterator_ = 0;
    eventIndex_ = 0;
}

void Timer::Update() {
    // The position is a member so that `Clear` ends the walk.
    for (eventIterator_ = std::ssize(eventList_) - 1; eventIterator_ >= 0; --eventIterator_) {
        const Ref<TimerEvent> event = eventList_[eventIterator_];
        if (event->Paused) {
            event->ExecuteTime += Time::deltaTime();
        } else if (event->ExecuteTime <= Time::time() || !event->Alive()) {
            event->Execute();
        }
    }
    std::erase_if(eventList_, [](const Ref<TimerEvent>& event) { return !event->Alive(); });
    if (eventList_.empty() && AutoEnableDisable && !destroyed()) SetEnabled(false);
}

void TimerEvent::Execute() {
    if (Times == 0 || Id == 0 || ExecuteTime == 0) return Recycle();
    if (Function) {
        try {
            Function(Value(Argument));
        } catch (const std::exception&) {
            // Games rely on a failing callback neither stopping its event nor filling the log.
        }
    } else {
        // The function of an environment that has been disposed ends its event quietly.
        if (Function.empty()) Log::Error("Error: (Timer.Event) Aborted event because function is null.");
        Recycle();
    }
    if (Times > 0 && --Times == 0) return Recycle();
    ExecuteTime = Time::time() + Interval;
}

void TimerEvent::Recycle() {
    Id = 0;
    ExecuteTime = 0;
    Function = nullptr;
    Argument = {};
}

void TimerHandle::Cancel() {
    if (Alive()) SetId(0);
}

void TimerHandle::Pause() {
    if (Alive()) timerEvent_->Paused = true;
}

void TimerHandle::Resume() {
    if (Alive()) timerEvent_->Paused = false;
}

void TimerHandle::SetId(int id) {
    id_ = id;
    if (id != 0) return;
    timerEvent_->Id = 0;
    timerEvent_->ExecuteTime = 0;
}

}  // namespace corvane
