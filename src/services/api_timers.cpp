/*
 * Registers the timer types with the Api. The delay and repeat functions of Timer differ in which
 * arguments the caller gives, and the lambdas among them fill in the rest and call
 * Timer::Schedule. TimerEvent exposes the data of one scheduled call, and TimerHandle lets a
 * caller control it.
 */
#include "script/api.h"
#include "services/api_topics.h"
#include "services/timer.h"

namespace corvane {

void DeclareTimers(Api& api) {
    using Do = Timer::Callback;
    api.Class<Timer, SceneComponent>("Timer")
        .Static<Timer::DelayDo>("DelayDo")
        .Static("DelayDoWithArg",
                [](float delay, Value arg, Do action) {
                    // Schedule takes object, delay, interval, times, argument and action in that
                    // order. The delay forms run once, so times is 1 and the interval is just a
                    // filler.
                    return Timer::Schedule(nullptr, delay, -1, 1, arg, action);
                })
        .Static("DelayDoSafe", [](SceneObject* object, float delay,
                                  Do action) { return Timer::Schedule(object, delay, -1, 1, {}, action); })
        .Static("DelayDoSafeWithArg",
                [](SceneObject* object, float delay, Value arg, Do action) {
                    // The Safe forms differ from the plain ones only in passing the caller's
                    // object where those pass nullptr.
                    return Timer::Schedule(object, delay, -1, 1, arg, action);
                })
        .Static("RepeatDo",
                [](float delay, float interval, int times, Do action) {
                    // The empty braces stand for an empty argument, as the caller gave none.
                    return Timer::Schedule(nullptr, delay, interval, times, {}, action);
                })
        .Static("RepeatDoWithArg",
                [](float delay, float interval, int times, Value arg, Do action) {
                    return Timer::Schedule(nullptr, delay, interval, times, arg, action);
                })
        .Static("RepeatDoSafe",
                [](SceneObject* object, float delay, float interval, int times, Do action) {
                    return Timer::Schedule(object, delay, interval, times, {}, action);
                })
        .Static<Timer::Schedule>("RepeatDoSafeWithArg")
        .Method<&Timer::Pause>("Pause")
        .Method<&Timer::Resume>("Resume")
        .Method<&Timer::Clear>("Clear")
        .Field<&Timer::AutoEnableDisable>("AutoEnableDisable");

    // The only one of the three types declared with a constructor, and it takes no arguments.
    api.Class<TimerEvent>("TimerEvent")
        .Constructor<>()
        .Method<&TimerEvent::Alive>("Alive")
        .Method<&TimerEvent::Execute>("Execute")
        .Field<&TimerEvent::Id>("Id")
        .Field<&TimerEvent::Function>("Function")
        .Field<&TimerEvent::Argument>("Argument")
        .Field<&TimerEvent::Timer>("Timer")
        .Field<&TimerEvent::Times>("Times")
        .Field<&TimerEvent::Interval>("Interval")
        .Field<&TimerEvent::ExecuteTime>("ExecuteTime")
        .Field<&TimerEvent::Paused>("Paused");

    // The timer property is read through the handle's event each time, so it follows whatever
    // event the handle refers to.
    api.Class<TimerHandle>("TimerHandle")
        .Method<&TimerHandle::Alive>("Alive")
        .Method<&TimerHandle::Cancel>("Cancel")
        .Method<&TimerHandle::Pause>("Pause")
        .Method<&TimerHandle::Resume>("Resume")
        .Property<&TimerHandle::Id, &TimerHandle::SetId>("Id")
        .Property<&TimerHandle::timerEvent>("timerEvent")
        .Property("timer", [](TimerHandle& handle) { return handle.timerEvent().Timer; });
}

}  // namespace corvane
