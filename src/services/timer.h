#pragma once

#include "engine/scene/scene_object.h"
#include "script/lua_refs.h"

namespace corvane {

class TimerEvent;
class TimerHandle;

/// Runs callbacks after a delay in game time, once or repeatedly. Events live on the global timer, or on
/// the timer of an object, with which they die.
class Timer : public SceneComponent {
public:
    using Callback = corvane::Callback<const Value&>;

    /// The name of the global timer's object. It survives scene loads and is made anew when it is missing.
    static constexpr const char* kGlobalObjectName = "global_timer_object";

    /// On the timer of `object`, or on the global one when that is missing. Negative `times` repeats
    /// without end. Without a callback, logs an error and gives null.
    static Ref<TimerHandle> Schedule(SceneObject* object, float delay, float interval, int times, Value arg,
                                     Callback callback);
    static Ref<TimerHandle> DelayDo(float delay, Callback callback);

    /// These affect the events that are pending now.
    void Pause();
    void Resume();
    void Clear();

    /// Runs the due events, newest first. A callback may clear the list or destroy this timer.
    void Update() override;

    /// Whether it is enabled only while it has events.
    bool AutoEnableDisable = true;

private:
    void ReleaseResources() override { Clear(); }

    std::vector<Ref<TimerEvent>> eventList_;
    int eventIterator_ = 0;
    int eventIndex_ = 0;
};

class TimerEvent : public Object {
public:
    bool Alive() const { return Id != 0; }
    /// Runs it once, then counts down and re-arms it. The callback's error is dropped without a trace.
    void Execute();

    int Id = 0;
    corvane::Timer::Callback Function;
    Value Argument;
    Ref<corvane::Timer> Timer;
    int Times = 1;
    float Interval = -1;
    double ExecuteTime = 0;
    bool Paused = false;

private:
    friend class corvane::Timer;
    void Recycle();
};

class TimerHandle : public Object {
public:
    explicit TimerHandle(TimerEvent& event) : timerEvent_(&event), id_(event.Id) {}

    bool Alive() const { return id_ != 0 && id_ == timerEvent_->Id; }
    void Cancel();
    void Pause();
    void Resume();

    int Id() const { return id_; }
    /// 0 kills the event.
    void SetId(int id);

    TimerEvent& timerEvent() const { return *timerEvent_; }

private:
    Ref<TimerEvent> timerEvent_;
    int id_;
};

}  // namespace corvane
