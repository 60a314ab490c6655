#include "host/lua_state_machine_behavior.h"

#include <algorithm>

#include "base/global.h"
#include "engine/animation/animator.h"
#include "script/script_env.h"

namespace corvane {
namespace {

using enum StateEvent;

constexpr const char* kNames[] = {"OnStateEnter",       "OnStateExit", "OnStateIK",    "OnStateMachineEnter",
                                  "OnStateMachineExit", "OnStateMove", "OnStateUpdate"};

constexpr StateEvent kFullEvents[] = {Enter, Exit, IK, MachineEnter, MachineExit, Move, Update};
constexpr StateEvent kPlainEvents[] = {Enter, Exit, MachineEnter, MachineExit};

Ref<List<std::string>> NamesOf(std::span<const StateEvent> events) {
    const Ref<List<std::string>> names = New<List<std::string>>();
    for (StateEvent event : events) names->items.push_back(kNames[static_cast<int>(event)]);
    return names;
}

struct FieldNames {
    Ref<List<std::string>> full = NamesOf(kFullEvents);
    Ref<List<std::string>> plain = NamesOf(kPlainEvents);
};

int RemoveEqual(LuaFunctionList& list, const LuaFunctionRef& function) {
    const int removed = std::erase(list.items, function);
    if (removed) list.Touch();
    return removed;
}

}  // namespace

Ref<LuaFunctionList>* ScriptedStateBehaviour::ListOf(const OptionalString& eventName) {
    if (!eventName) return nullptr;
    for (StateEvent event : events_) {
        if (*eventName == kNames[static_cast<int>(event)]) return &lists_[static_cast<int>(event)];
    }
    return nullptr;
}

Ref<LuaFunctionList> const* ScriptedStateBehaviour::ListOf(const OptionalString& eventName) const {
    return const_cast<ScriptedStateBehaviour*>(this)->ListOf(eventName);
}

Ref<LuaFunctionList> ScriptedStateBehaviour::GetLuaFunctionField(const OptionalString& eventName) const {
    const Ref<LuaFunctionList>* list = ListOf(eventName);
    return list ? *list : nullptr;
}

void ScriptedStateBehaviour::SetLuaFunctionField(const OptionalString& eventName, Ref<LuaFunctionList> list) {
    if (Ref<LuaFunctionList>* slot = ListOf(eventName)) *slot = std::move(list);
}

std::vector<Ref<LuaFunctionList>> ScriptedStateBehaviour::GetAllLuaFunctionFields() const {
    std::vector<Ref<LuaFunctionList>> lists;
    for (StateEvent event : events_) lists.push_back(lists_[static_cast<int>(event)]);
    return lists;
}

bool ScriptedStateBehaviour::AddLuaCallback(const OptionalString& eventName, LuaFunctionRef function) {
    if (!eventName || function.empty()) return false;
    const Ref<List<std::string>>& names = fieldNames_();
    if (!names) throw Error("AddLuaCallback: the accepted event names are null");
    if (std::ranges::find(names->items, *eventName) == names->items.end()) return false;
    Ref<LuaFunctionList> list = GetLuaFunctionField(eventName);
    if (!list) {
        list = New<LuaFunctionList>();
        SetLuaFunctionField(eventName, list);
    }
    list->items.push_back(std::move(function));
    list->Touch();
    return true;
}

bool ScriptedStateBehaviour::RemoveLuaCallback(const OptionalString& eventName,
                                               const LuaFunctionRef& function) {
    const Ref<LuaFunctionList> list = GetLuaFunctionField(eventName);
    return list && !function.empty() && RemoveEqual(*list, function) > 0;
}

int ScriptedStateBehaviour::RemoveLuaCallback(const LuaFunctionRef& function) {
    if (function.empty()) return 0;
    int removed = 0;
    for (StateEvent event : events_) {
        if (const Ref<LuaFunctionList> list = lists_[static_cast<int>(event)])
            removed += RemoveEqual(*list, function);
    }
    return removed;
}

LuaTableRef ScriptedStateBehaviour::GetEventLuaCallbacks(const OptionalString& eventName) const {
    if (!eventName) return nullptr;
    const Ref<LuaFunctionList> list = GetLuaFunctionField(eventName);
    return LuaUtil::ToLuaArray(list ? list->items : std::vector<LuaFunctionRef>{});
}

void ScriptedStateBehaviour::ClearEventLuaCallbacks(const OptionalString& eventName) {
    if (const Ref<LuaFunctionList> list = GetLuaFunctionField(eventName)) {
        list->items.clear();
        list->Touch();
    }
}

void ScriptedStateBehaviour::ClearAllLuaCallbacks() {
    for (StateEvent event : events_) {
        if (const Ref<LuaFunctionList> list = lists_[static_cast<int>(event)]) {
            list->items.clear();
            list->Touch();
        }
    }
}

// The walk keeps the list it started with, even if the list is replaced meanwhile.
void ScriptedStateBehaviour::Walk(const Ref<LuaFunctionList>& list, std::span<const Value> arguments) {
    if (!list) return;
    const Ref<LuaFunctionList> walked = list;
    const unsigned version = walked->version();
    for (size_t i = 0;; ++i) {
        if (walked->version() != version)
            throw Error("the list of script functions changed while its event ran them");
        if (i >= walked->items.size()) return;
        const LuaFunctionRef function = walked->items[i];
        try {
            function.Invoke(arguments, {});
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    }
}

template <class... Args>
void ScriptedStateBehaviour::CallLuaFunctions(StateEvent event, const Args&... arguments) {
    const Value values[] = {ToValue(arguments)...};
    Walk(lists_[static_cast<int>(event)], values);
}

void ScriptedStateBehaviour::OnStateEnter(Animator& animator, AnimatorStateInfo info, int layer) {
    CallLuaFunctions(Enter, &animator, info, layer);
}

void ScriptedStateBehaviour::OnStateExit(Animator& animator, AnimatorStateInfo info, int layer) {
    CallLuaFunctions(Exit, &animator, info, layer);
}

void ScriptedStateBehaviour::OnStateMachineEnter(Animator& animator, int pathHash) {
    CallLuaFunctions(MachineEnter, &animator, pathHash);
}

void ScriptedStateBehaviour::OnStateMachineExit(Animator& animator, int pathHash) {
    CallLuaFunctions(MachineExit, &animator, pathHash);
}

void ScriptedStateBehaviour::OnStateEnter(Animator& animator, AnimatorStateInfo info, int layer,
                                          AnimatorControllerPlayable controller) {
    CallLuaFunctions(Enter, &animator, info, layer, controller);
}

void ScriptedStateBehaviour::OnStateExit(Animator& animator, AnimatorStateInfo info, int layer,
                                         AnimatorControllerPlayable controller) {
    CallLuaFunctions(Exit, &animator, info, layer, controller);
}

void ScriptedStateBehaviour::OnStateMachineEnter(Animator& animator, int pathHash,
                                                 AnimatorControllerPlayable controller) {
    CallLuaFunctions(MachineEnter, &animator, pathHash, controller);
}

void ScriptedStateBehaviour::OnStateMachineExit(Animator& animator, int pathHash,
                                                AnimatorControllerPlayable controller) {
    CallLuaFunctions(MachineExit, &animator, pathHash, controller);
}

Ref<List<std::string>>& LuaFullStateMachineBehavior::fieldNames() {
    return Global<FieldNames>().full;
}

LuaFullStateMachineBehavior::LuaFullStateMachineBehavior()
    : ScriptedStateBehaviour(kFullEvents, fieldNames) {}

void LuaFullStateMachineBehavior::OnStateUpdate(Animator& animator, AnimatorStateInfo info, int layer) {
    CallLuaFunctions(Update, &animator, info, layer);
}

void LuaFullStateMachineBehavior::OnStateMove(Animator& animator, AnimatorStateInfo info, int layer) {
    CallLuaFunctions(Move, &animator, info, layer);
}

void LuaFullStateMachineBehavior::OnStateIK(Animator& animator, AnimatorStateInfo info, int layer) {
    CallLuaFunctions(IK, &animator, info, layer);
}

void LuaFullStateMachineBehavior::OnStateUpdate(Animator& animator, AnimatorStateInfo info, int layer,
                                                AnimatorControllerPlayable controller) {
    CallLuaFunctions(Update, &animator, info, layer, controller);
}

void LuaFullStateMachineBehavior::OnStateMove(Animator& animator, AnimatorStateInfo info, int layer,
                                              AnimatorControllerPlayable controller) {
    CallLuaFunctions(Move, &animator, info, layer, controller);
}

void LuaFullStateMachineBehavior::OnStateIK(Animator& animator, AnimatorStateInfo info, int layer,
                                            AnimatorControllerPlayable controller) {
    CallLuaFunctions(IK, &animator, info, layer, controller);
}

Ref<List<std::string>>& LuaStateMachineBehavior::fieldNames() {
    return Global<FieldNames>().plain;
}

LuaStateMachineBehavior::LuaStateMachineBehavior() : ScriptedStateBehaviour(kPlainEvents, fieldNames) {}

}  // namespace corvane
