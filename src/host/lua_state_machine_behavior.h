#pragma once

#include <array>

#include "base/text.h"
#include "engine/animation/animator_controller.h"
#include "script/containers.h"
#include "script/lua_refs.h"

namespace corvane {

/// The state events that script functions can be registered for, in the fixed order of the lists.
enum class StateEvent { Enter, Exit, IK, MachineEnter, MachineExit, Move, Update, Count };

using LuaFunctionList = List<LuaFunctionRef>;

/// A state behaviour that calls the script functions registered for each event, in order. A failing
/// function is logged and the rest still run. A function that changes the list being walked ends the walk
/// with an error, which reaches whoever raised the event; the change stands.
class ScriptedStateBehaviour : public StateMachineBehaviour {
public:
    bool AddLuaCallback(const OptionalString& eventName, LuaFunctionRef function);
    bool RemoveLuaCallback(const OptionalString& eventName, const LuaFunctionRef& function);
    int RemoveLuaCallback(const LuaFunctionRef& function);
    /// A new array of the event's functions; empty for an event without list, null for a null name.
    LuaTableRef GetEventLuaCallbacks(const OptionalString& eventName) const;
    void ClearEventLuaCallbacks(const OptionalString& eventName);
    void ClearAllLuaCallbacks();
    Ref<LuaFunctionList> GetLuaFunctionField(const OptionalString& eventName) const;
    void SetLuaFunctionField(const OptionalString& eventName, Ref<LuaFunctionList> list);
    std::vector<Ref<LuaFunctionList>> GetAllLuaFunctionFields() const;

    void OnStateEnter(Animator& animator, AnimatorStateInfo info, int layer) override;
    void OnStateExit(Animator& animator, AnimatorStateInfo info, int layer) override;
    void OnStateMachineEnter(Animator& animator, int pathHash) override;
    void OnStateMachineExit(Animator& animator, int pathHash) override;
    void OnStateEnter(Animator& animator, AnimatorStateInfo info, int layer,
                      AnimatorControllerPlayable) override;
    void OnStateExit(Animator& animator, AnimatorStateInfo info, int layer,
                     AnimatorControllerPlayable) override;
    void OnStateMachineEnter(Animator& animator, int pathHash, AnimatorControllerPlayable) override;
    void OnStateMachineExit(Animator& animator, int pathHash, AnimatorControllerPlayable) override;

protected:
    /// `fieldNames` gives the class's names that `AddLuaCallback` accepts, which scripts may replace.
    ScriptedStateBehaviour(std::span<const StateEvent> events, Ref<List<std::string>>& (*fieldNames)())
        : events_(events), fieldNames_(fieldNames) {}

    /// Walks the list, calling each function with `arguments`.
    template <class... Args>
    void CallLuaFunctions(StateEvent event, const Args&... arguments);

private:
    /// The slot of an event of this class, or null.
    Ref<LuaFunctionList>* ListOf(const OptionalString& eventName);
    Ref<LuaFunctionList> const* ListOf(const OptionalString& eventName) const;
    void Walk(const Ref<LuaFunctionList>& list, std::span<const Value> arguments);

    std::span<const StateEvent> events_;
    Ref<List<std::string>>& (*fieldNames_)();
    std::array<Ref<LuaFunctionList>, static_cast<int>(StateEvent::Count)> lists_;
};

/// All seven state events.
class LuaFullStateMachineBehavior : public ScriptedStateBehaviour {
public:
    LuaFullStateMachineBehavior();

    static Ref<List<std::string>>& fieldNames();

    void OnStateUpdate(Animator& animator, AnimatorStateInfo info, int layer) override;
    void OnStateMove(Animator& animator, AnimatorStateInfo info, int layer) override;
    void OnStateIK(Animator& animator, AnimatorStateInfo info, int layer) override;
    void OnStateUpdate(Animator& animator, AnimatorStateInfo info, int layer,
                       AnimatorControllerPlayable) override;
    void OnStateMove(Animator& animator, AnimatorStateInfo info, int layer,
                     AnimatorControllerPlayable) override;
    void OnStateIK(Animator& animator, AnimatorStateInfo info, int layer,
                   AnimatorControllerPlayable) override;
};

/// Enter, exit and the two state-machine events only.
class LuaStateMachineBehavior : public ScriptedStateBehaviour {
public:
    LuaStateMachineBehavior();

    static Ref<List<std::string>>& fieldNames();
};

}  // namespace corvane
