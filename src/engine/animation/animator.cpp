/*
 * Plays an animator controller on a scene object, stepped once per run of the frame loop's
 * Animation phase while the animator is enabled. Bind turns the controller into per-animator data:
 * layers, behaviour copies, parameter values and curve bindings. Update then takes each layer
 * through StepLayer, which serves a waiting Play, enters the default state, or advances the
 * current one, raising clip events, applying curves and checking transitions. State changes go
 * through Exit and then Enter. Scripts run at many of these points and may rebind or destroy the
 * animator, so code that continues after a callback first checks Intact and generation_.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "base/global.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/time.h"
#include "script/type_info.h"

namespace corvane {
namespace {

// A frame that passes over more loops than this raises the events of the last ones only.
constexpr int kMostPassesAFrame = 1000;

/// The enabled animators, stepped after the frame's update.
struct AnimationSystem {
    AnimationSystem() {
        step = FrameLoop::On(FrameLoop::Phase::Animation).Connect([this] {
            // Steps a snapshot of owning references, because scripts run by Update may enable,
            // disable or destroy animators and so change the list. Each one is checked again just
            // before its turn, since an earlier animator may have disabled it.
            std::vector<Ref<Animator>> running(animators.begin(), animators.end());
            for (const auto& animator : running) {
                if (animator->isActiveAndEnabled()) animator->Update(Time::deltaTime());
            }
        });
    }

    // Non-owning: OnEnable adds the pointer, and OnDisable and the destructor erase it.
    std::vector<Animator*> animators;
    Connection step;
};

struct Found {
    Ref<AnimatorState> state;
    std::vector<Ref<AnimatorStateMachine>> machines;  // From the layer's own, down to the state's.
};

/// Scripts may list a machine inside itself, or inside one of its own children: a walk down the machines
/// does not enter one that it is already inside.
template <class Path>
bool OnPath(const Path& path, const AnimatorStateMachine& machine) {
    return std::any_of(path.begin(), path.end(), [&](const auto& entered) { return &*entered == &machine; });
}

// Searches depth first, a machine's own states before its children, and the first match wins. A
// state matches by its bare name or by prefix plus name: with prefix "Base.", state "Run" in child
// "Move" answers to "Run" and "Base.Move.Run". On success found.machines holds the path to the
// state; on failure the push is undone, so the same Found can be used for another search.
bool FindState(AnimatorStateMachine& machine, const std::string& name, const std::string& prefix,
               Found& found) {
    found.machines.push_back(&machine);
    for (const auto& state : machine.states) {
        if (state && (state->name == name || prefix + state->name == name)) {
            found.state = state;
            return true;
        }
    }
    for (const auto& child : machine.stateMachines) {
        if (child && !OnPath(found.machines, *child) &&
            FindState(*child, name, prefix + child->name + ".", found))
            return true;
    }
    found.machines.pop_back();
    return false;
}

/// Where entering `machine` leads.
bool DefaultOf(AnimatorStateMachine& machine, Found& found) {
    found.machines.push_back(&machine);
    // With an empty defaultState the first non-null state is taken; otherwise only a state of that
    // name fits here.
    for (const auto& state : machine.states) {
        if (state && (machine.defaultState.empty() || state->name == machine.defaultState)) {
            found.state = state;
            return true;
        }
    }
    // No state fitted, so a child machine may be the default. The search commits to the first
    // child that fits and returns that child's own default.
    for (const auto& child : machine.stateMachines) {
        if (child && !OnPath(found.machines, *child) &&
            (machine.defaultState.empty() || child->name == machine.defaultState))
            return DefaultOf(*child, found);
    }
    // A default name that matches neither a state nor a child falls back to the machine's first
    // state.
    if (!machine.defaultState.empty() && !machine.states.empty() && machine.states.front()) {
        found.state = machine.states.front();
        return true;
    }
    found.machines.pop_back();
    return false;
}

// Gathers a machine's own behaviours, then its states', then its children's, which becomes the
// order of behaviours_. A machine reachable by two routes is collected twice, and null entries are
// passed on; Bind filters out both.
void CollectBehaviours(const AnimatorStateMachine& machine, std::vector<StateMachineBehaviour*>& out,
                       std::vector<const AnimatorStateMachine*>& path) {
    path.push_back(&machine);
    for (const auto& behaviour : machine.behaviours) out.push_back(behaviour);
    for (const auto& state : machine.states) {
        if (!state) continue;
        for (const auto& behaviour : state->behaviours) out.push_back(behaviour);
    }
    for (const auto& child : machine.stateMachines) {
        if (child && !OnPath(path, *child)) CollectBehaviours(*child, out, path);
    }
    path.pop_back();
}

/// A fresh instance of the same class with the same declared settings.
Ref<StateMachineBehaviour> CopyOf(const StateMachineBehaviour& original) {
    const Ref<Object> copy = original.type().Create();
    const Value from = Value::OfObject(&original);
    Value to = Value::OfObject(copy);
    // The walk goes up through the base types so that settings declared there are carried over
    // too. Only properties that can be both read and written take part.
    for (const TypeInfo* type = &original.type(); type; type = type->base) {
        for (const auto& [name, property] : type->properties) {
            if (property.isStatic || !property.getter || !property.setter) continue;
            property.Set(to, property.Get(from));
        }
    }
    return static_cast<StateMachineBehaviour*>(copy.get());
}

// An unknown part gives -2 because -1 already means the whole property in Binding::part. Position
// and colour names share indexes, so "y" and "g" both give 1.
int PartIndex(std::string_view part) {
    static constexpr std::string_view kParts[2][4] = {{"x", "y", "z", "w"}, {"r", "g", "b", "a"}};
    for (const auto& names : kParts) {
        for (int i = 0; i < 4; ++i) {
            if (names[i] == part) return i;
        }
    }
    return -2;
}

}  // namespace

// Playback state of one layer. The state is null until StepLayer first enters one, and machines is
// the path from the layer's own machine down to the one that holds the state.
struct Animator::Layer {
    Ref<AnimatorControllerLayer> layer;
    Ref<AnimatorState> state;
    Machines machines;
    // In the clip's own time units, not normalized, and not wrapped: it keeps growing over the
    // loops, which is how FireEvents and exit times can count passes.
    float time = 0;
    // A request left by Play for the next StepLayer; a later Play on the same layer replaces it.
    bool pending = false;
    std::string pendingState;
    float pendingTime = 0;
};

// One clip curve resolved to the property it drives. A null property marks a curve that could not
// be resolved.
struct Animator::Binding {
    Ref<Object> target;
    const Property* property = nullptr;
    // The float within a struct property, 0 to 3, or -1 for the whole property.
    int part = -1;
    Ref<AnimationCurve> curve;
};

Animator::Animator() = default;

int Animator::layerCount() const {
    return layers_.size();
}

Animator::~Animator() {
    // Uses the system only if it already exists, so that destroying an animator does not create
    // it. Erasing a pointer that OnDisable has already removed does nothing.
    if (AnimationSystem* system = ExistingGlobal<AnimationSystem>()) std::erase(system->animators, this);
}

void Animator::OnEnable() {
    Global<AnimationSystem>().animators.push_back(this);
}

void Animator::OnDisable() {
    if (AnimationSystem* system = ExistingGlobal<AnimationSystem>()) std::erase(system->animators, this);
}

// Binding with no controller clears all the derived data and drops the references it holds.
void Animator::ReleaseResources() {
    controller_ = nullptr;
    Bind();
}

// Setting the same controller again still rebinds: parameters return to their defaults and each
// layer starts over.
void Animator::SetRuntimeAnimatorController(AnimatorController* controller) {
    controller_ = controller;
    Bind();
}

void Animator::Bind() {
    // Raised before anything is cleared, so that callers further up the stack can tell that their
    // layer indexes and references are stale, even when the same controller is bound again.
    ++generation_;
    bound_ = controller_;
    layers_.clear();
    behaviours_.clear();
    copies_.clear();
    values_.clear();
    bindings_.clear();
    if (!bound_) return;
    // Layers without a state machine are left out, and layer indexes count only those kept: if the
    // second of three has none, index 1 is the controller's third layer.
    for (const auto& layer : bound_->layers) {
        if (layer && layer->stateMachine) layers_.push_back({layer});
    }
    std::vector<StateMachineBehaviour*> templates;
    std::vector<const AnimatorStateMachine*> path;
    for (const Layer& layer : layers_) CollectBehaviours(*layer.layer->stateMachine, templates, path);
    for (StateMachineBehaviour* original : templates) {
        // A behaviour listed in several places gets one copy, shared by all of them. The copies
        // keep each animator's script state apart from the controller's originals.
        if (!original || copies_.contains(original)) continue;
        const Ref<StateMachineBehaviour> copy = CopyOf(*original);
        copies_.emplace(original, copy);
        behaviours_.push_back(copy);
    }
    for (const auto& parameter : bound_->parameters) {
        if (!parameter) continue;
        using enum AnimatorControllerParameterType;
        // Every parameter is stored as a float, with a bool as 0 or 1; a trigger starts at 0,
        // meaning not set.
        const float value = parameter->type == Float  ? parameter->defaultFloat
                            : parameter->type == Int  ? static_cast<float>(parameter->defaultInt)
                            : parameter->type == Bool ? static_cast<float>(parameter->defaultBool)
                                                      : 0.0f;
        // When two parameters share a name, emplace keeps the first one's value.
        values_.emplace(parameter->name, value);
    }
}

StateMachineBehaviour* Animator::GetBehaviour(const TypeInfo& type) const {
    for (const auto& behaviour : behaviours_) {
        if (behaviour->type().IsA(type)) return behaviour;
    }
    return nullptr;
}

// Only records the request; the switch happens in the layer's next StepLayer. A negative layer
// means the first layer that has the state.
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (controller_ != bound_) Bind();
    for (int index = 0; index < layerCount(); ++index) {
        if (layer >= 0 && index != layer) continue;
        Found found;
        // The first search accepts paths that start with the layer's name, the second those
        // without it, so "Base.Move.Run", "Move.Run" and "Run" can all name one state.
        if (!FindState(*layers_[index].layer->stateMachine, stateName, layers_[index].layer->name + ".",
                       found) &&
            !FindState(*layers_[index].layer->stateMachine, stateName, "", found))
            continue;
        layers_[index].pending = true;
        // The name is kept rather than the state, and StepLayer looks it up again, so the request
        // follows changes made to the machine in between.
        layers_[index].pendingState = stateName;
        layers_[index].pendingTime = normalizedTime;
        return;
    }
    Log::Warning("Animator.Play: " + name() + " has no state named '" + stateName + "'");
}

AnimatorStateInfo Animator::InfoOf(const Layer& layer) const {
    AnimatorStateInfo info;
    if (!layer.state) return info;
    std::string path = layer.layer->name;
    // Starts at 1 because the layer's name stands for its own machine. Layer "Base", nested
    // machine "Move" and state "Run" give "Base.Move.Run".
    for (size_t i = 1; i < layer.machines.size(); ++i) path += "." + layer.machines[i]->name;
    const AnimationClip* clip = layer.state->motion;
    // Without a clip of positive length, one unit of time counts as a full pass, which also avoids
    // a division by zero.
    const float length = clip && clip->length() > 0 ? clip->length() : 1;
    info.fullPathHash = StringToHash(path + "." + layer.state->name);
    info.shortNameHash = StringToHash(layer.state->name);
    info.tagHash = StringToHash(layer.state->tag);
    // The whole part counts finished passes: time 3 in a clip of length 2 gives 1.5, halfway
    // through the second pass.
    info.normalizedTime = layer.time / length;
    info.speed = layer.state->speed;
    // The playing time at the state's speed: a clip of length 2 at speed 0.5 lasts 4. At speed 0
    // it does not end.
    info.length = layer.state->speed != 0 ? length / std::abs(layer.state->speed) : kInfinity;
    info.loop = clip && clip->isLooping();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount())
        throw Error("GetCurrentAnimatorStateInfo: " + name() + " has no layer " + std::to_string(layerIndex));
    return InfoOf(layers_[layerIndex]);
}

// A bad index or a layer that has no state yet gives null here, whereas
// GetCurrentAnimatorStateInfo throws for a bad index.
AnimationClip* Animator::GetCurrentClip(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount() || !layers_[layerIndex].state) return nullptr;
    return layers_[layerIndex].state->motion;
}

float Animator::GetFloat(const std::string& name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? 0 : found->second;
}

// Rounds to the nearest whole number, halves away from zero, so a stored 2.5 reads as 3.
int Animator::GetInteger(const std::string& name) const {
    return SaturatingCast<int>(std::round(GetFloat(name)));
}

bool Animator::GetBool(const std::string& name) const {
    return GetFloat(name) != 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    // Binds before writing; otherwise the Bind at the start of the next Update would put the
    // parameter back to its default.
    if (controller_ != bound_) Bind();
    const auto found = values_.find(name);
    if (found == values_.end()) return Log::Warning("Animator: parameter '" + name + "' does not exist");
    found->second = value;
}

void Animator::SetInteger(const std::string& name, int value) {
    SetFloat(name, static_cast<float>(value));
}

void Animator::SetBool(const std::string& name, bool value) {
    SetFloat(name, value);
}

// The trigger stays at 1 until Transit consumes it or ResetTrigger clears it.
void Animator::SetTrigger(const std::string& name) {
    SetFloat(name, 1);
}

void Animator::ResetTrigger(const std::string& name) {
    SetFloat(name, 0);
}

// Tells whether the animator still lives and is bound to its current controller. Rebinding the
// same controller passes this test, which is why callers also compare generation_. It reads
// members after callbacks have run, so something must hold a reference to the animator, as Update
// does.
bool Animator::Intact() const {
    return Alive(this) && controller_ == bound_;
}

// Takes its own list, since the callbacks may change the controller's.
template <class Raise>
bool Animator::RaiseOn(std::vector<Ref<StateMachineBehaviour>> templates, Raise raise) {
    // Calls raise on this animator's copies, not on the controller's originals. False means that
    // the animator was destroyed or rebound, and the caller must return without touching its
    // layer.
    const unsigned generation = generation_;
    for (const auto& original : templates) {
        const auto copy = copies_.find(original.get());
        // Null entries and behaviours added since the last Bind have no copy and are skipped.
        if (copy == copies_.end()) continue;
        // Holds the copy through the call, since a Bind inside the callback clears both copies_
        // and behaviours_.
        const Ref<StateMachineBehaviour> behaviour = copy->second;
        LogFailure([&] { raise(*behaviour); });
        if (!Intact() || generation != generation_) return false;
    }
    return true;
}

void Animator::Update(float deltaTime) {
    if (controller_ != bound_) Bind();
    // Keeps the object's memory valid until the end of the step, even if a script destroys the
    // animator.
    const Ref<Animator> self = this;
    const unsigned generation = generation_;
    for (int index = 0; index < layerCount(); ++index) {
        StepLayer(index, deltaTime);
        // After a rebind, layers_ holds other layers and this index means nothing, so the rest of
        // the step is dropped.
        if (!Intact() || generation != generation_) return;
        if (layers_[index].layer->iKPass) {
            sceneObject().SendMessage("OnAnimatorIK", Value::OfInteger(index));
            if (!Intact() || generation != generation_) return;
        }
    }
    if (applyRootMotion && layerCount() > 0) sceneObject().SendMessage("OnAnimatorMove");
}

// Does one thing per call: starts a requested state, enters the default one, or advances the
// current one. A state entered here is not advanced until the next call.
void Animator::StepLayer(int index, float deltaTime) {
    const unsigned generation = generation_;
    const auto intact = [&] { return Intact() && generation == generation_; };

    if (layers_[index].pending) {
        Layer& layer = layers_[index];
        // Cleared before any callback runs, so that a Play made from an exit or enter callback
        // survives for the next step.
        layer.pending = false;
        Found found;
        AnimatorStateMachine& root = *layer.layer->stateMachine;
        if (!FindState(root, layer.pendingState, layer.layer->name + ".", found) &&
            !FindState(root, layer.pendingState, "", found))
            return;
        const AnimationClip* clip = found.state->motion;
        const float length = clip && clip->length() > 0 ? clip->length() : 1;
        // A requested time of minus infinity means to leave the time alone: if that state is
        // already playing, the request is dropped and the normal step below runs.
        const bool keep = found.state == layer.state && layer.pendingTime == -kInfinity;
        if (!keep) {
            // The request is normalized: 0.25 in a clip of length 4 starts at 1. A time that is
            // not finite starts at 0.
            const float start = std::isfinite(layer.pendingTime) ? layer.pendingTime * length : 0;
            if (layer.state && !Exit(index, found.machines)) return;
            Enter(index, *found.state, start, std::move(found.machines));
            return;
        }
    }

    if (!layers_[index].state) {
        Found found;
        if (DefaultOf(*layers_[index].layer->stateMachine, found))
            Enter(index, *found.state, 0, std::move(found.machines));
        return;
    }

    Layer& layer = layers_[index];
    const Ref<AnimatorState> state = layer.state;
    const float previous = layer.time;
    // Advanced before events and curves, so that both see this frame's time; FireEvents gets the
    // old time as well, to cover the stretch between them.
    layer.time += deltaTime * speed * state->speed;
    if (const Ref<AnimationClip> clip = state->motion) {
        FireEvents(*clip, previous, layer.time, false);
        if (!intact()) return;
        ApplyCurves(*clip, layer.time);
        if (!intact()) return;
    }

    // Both owners are held here, because the loops read their transition lists directly.
    const Ref<AnimatorStateMachine> root = layers_[index].layer->stateMachine;
    // Transitions from any state are tried before the state's own, and the first that holds ends
    // the step, so a layer takes at most one per frame and OnStateUpdate is not raised in that
    // frame.
    for (const auto* transitions : {&root->anyStateTransitions, &state->transitions}) {
        for (const auto& transition : *transitions) {
            if (transition && Holds(*transition, layers_[index])) {
                Transit(index, *transition);
                return;
            }
        }
    }

    // The info and the two flags are read once, before the callbacks, so that each listener sees
    // the same values even if an earlier one changes the animator.
    const AnimatorStateInfo info = InfoOf(layers_[index]);
    const bool move = applyRootMotion, ik = layers_[index].layer->iKPass;
    std::vector<Ref<StateMachineBehaviour>> listeners;
    // Listeners run from the outermost machine inwards, with the state's own behaviours last; Exit
    // and Enter use the same order.
    for (const auto& machine : layers_[index].machines)
        listeners.insert(listeners.end(), machine->behaviours.begin(), machine->behaviours.end());
    listeners.insert(listeners.end(), state->behaviours.begin(), state->behaviours.end());
    const AnimatorControllerPlayable playable{reinterpret_cast<intptr_t>(bound_.get())};
    RaiseOn(listeners, [&](StateMachineBehaviour& b) {
        b.OnStateUpdate(*this, info, index);
        b.OnStateUpdate(*this, info, index, playable);
        if (move) {
            b.OnStateMove(*this, info, index);
            b.OnStateMove(*this, info, index, playable);
        }
        if (ik) {
            b.OnStateIK(*this, info, index);
            b.OnStateIK(*this, info, index, playable);
        }
    });
}

bool Animator::Holds(const AnimatorStateTransition& transition, const Layer& layer) const {
    // A transition with neither an exit time nor conditions does not fire by itself.
    if (!transition.hasExitTime && transition.conditions.empty()) return false;
    // Compared with the running total, not with the place in the current pass: with exitTime 0.75,
    // a state at 3.2 has long passed it and may leave at once when its conditions hold.
    if (transition.hasExitTime && InfoOf(layer).normalizedTime < transition.exitTime) return false;
    for (const auto& condition : transition.conditions) {
        if (!condition) continue;
        const float value = GetFloat(condition->parameter), threshold = condition->threshold;
        bool holds = false;
        switch (condition->mode) {
            case AnimatorConditionMode::If: holds = value != 0; break;
            case AnimatorConditionMode::IfNot: holds = value == 0; break;
            case AnimatorConditionMode::Greater: holds = value > threshold; break;
            case AnimatorConditionMode::Less: holds = value < threshold; break;
            case AnimatorConditionMode::Equals: holds = value == threshold; break;
            case AnimatorConditionMode::NotEqual: holds = value != threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::Transit(int index, const AnimatorStateTransition& transition) {
    Found found;
    AnimatorStateMachine& root = *layers_[index].layer->stateMachine;
    // Looked up before anything changes, so an unknown destination leaves the triggers set and the
    // current state playing.
    if (!FindState(root, transition.destinationState, layers_[index].layer->name + ".", found) &&
        !FindState(root, transition.destinationState, "", found))
        return false;
    // A transition takes the triggers that it needs.
    for (const auto& condition : transition.conditions) {
        if (!condition) continue;
        // Only parameters of trigger type are cleared; a bool in the same transition keeps its
        // value. This comes before Exit, so a trigger set again by a callback is not lost.
        for (const auto& parameter : bound_->parameters) {
            if (parameter && parameter->name == condition->parameter &&
                parameter->type == AnimatorControllerParameterType::Trigger)
                values_[parameter->name] = 0;
        }
    }
    const Ref<AnimatorState> destination = found.state;
    if (!Exit(index, found.machines)) return false;
    return Enter(index, *destination, 0, std::move(found.machines));
}

// Raises the exit callbacks but leaves the old state in the layer, so scripts that query the
// animator meanwhile still see it; Enter replaces it. The layer must have a state. Returns false
// if the animator was rebound or destroyed.
bool Animator::Exit(int index, const Machines& next) {
    Layer& layer = layers_[index];
    // Copied out, because a Bind inside a callback destroys the layer that the reference points
    // to.
    const Ref<AnimatorState> state = layer.state;
    const Machines machines = layer.machines;
    const AnimatorStateInfo info = InfoOf(layer);
    const AnimatorControllerPlayable playable{reinterpret_cast<intptr_t>(bound_.get())};
    std::vector<Ref<StateMachineBehaviour>> listeners;
    for (const auto& machine : machines)
        listeners.insert(listeners.end(), machine->behaviours.begin(), machine->behaviours.end());
    listeners.insert(listeners.end(), state->behaviours.begin(), state->behaviours.end());
    if (!RaiseOn(listeners, [&](StateMachineBehaviour& b) {
            b.OnStateExit(*this, info, index);
            b.OnStateExit(*this, info, index, playable);
        }))
        return false;

    // The machines that the next state lies outside of, innermost first.
    size_t common = 0;
    while (common < machines.size() && common < next.size() && machines[common] == next[common]) ++common;
    // Index 0 is the layer's own machine, which is not left while the layer plays. Going from
    // Root, Move, Run to Root, Idle gives common 1, so Run is raised and then Move.
    for (size_t i = machines.size(); i-- > std::max<size_t>(common, 1);) {
        const int hash = StringToHash(layers_[index].layer->name + "." + machines[i]->name);
        if (!RaiseOn(machines[i]->behaviours, [&](StateMachineBehaviour& b) {
                b.OnStateMachineExit(*this, hash);
                b.OnStateMachineExit(*this, hash, playable);
            }))
            return false;
    }
    return true;
}

// Makes the state current and then raises, in order, the newly entered machines, the clip's events
// at the start time, the first pose, and OnStateEnter. When the layer has a state, Exit must have
// run first.
bool Animator::Enter(int index, AnimatorState& state, float time, Machines machines) {
    const Ref<AnimatorState> entered = &state;
    const AnimatorControllerPlayable playable{reinterpret_cast<intptr_t>(bound_.get())};
    // Read before the layer is overwritten. A layer without a state has no previous path, so all
    // its nested machines count as newly entered.
    const Machines previous = layers_[index].state ? layers_[index].machines : Machines{};
    // Set before the callbacks, so that scripts asking for the current state get the new one.
    layers_[index].state = entered;
    layers_[index].machines = machines;
    layers_[index].time = time;

    size_t common = 0;
    while (common < machines.size() && common < previous.size() && machines[common] == previous[common])
        ++common;
    // Mirrors Exit but runs outermost first, and skips the machines that both states lie in.
    for (size_t i = std::max<size_t>(common, 1); i < machines.size(); ++i) {
        const int hash = StringToHash(layers_[index].layer->name + "." + machines[i]->name);
        if (!RaiseOn(machines[i]->behaviours, [&](StateMachineBehaviour& b) {
                b.OnStateMachineEnter(*this, hash);
                b.OnStateMachineEnter(*this, hash, playable);
            }))
            return false;
    }
    if (const Ref<AnimationClip> clip = entered->motion) {
        const unsigned generation = generation_;
        // An empty stretch with fromStart set raises just the events that lie exactly at the start
        // time.
        FireEvents(*clip, time, time, true);
        if (!Intact() || generation != generation_) return false;
        ApplyCurves(*clip, time);
        if (!Intact() || generation != generation_) return false;
    }
    const AnimatorStateInfo info = InfoOf(layers_[index]);
    std::vector<Ref<StateMachineBehaviour>> listeners;
    for (const auto& machine : machines)
        listeners.insert(listeners.end(), machine->behaviours.begin(), machine->behaviours.end());
    listeners.insert(listeners.end(), entered->behaviours.begin(), entered->behaviours.end());
    return RaiseOn(listeners, [&](StateMachineBehaviour& b) {
        b.OnStateEnter(*this, info, index);
        b.OnStateEnter(*this, info, index, playable);
    });
}

// The clip's time runs on past its length: each pass of a loop raises its events again, and a clip that
// does not loop stops at its end.
void Animator::FireEvents(AnimationClip& clip, float from, float to, bool fromStart) {
    const float length = clip.length();
    // Playing backwards raises nothing, and the negated test also turns NaN away.
    if (clip.eventList().empty() || !(to >= from)) return;
    const Ref<AnimationClip> held = &clip;
    const unsigned generation = generation_;
    if (!clip.isLooping() || !(length > 0)) {
        // Clamping ends a clip that does not loop: with length 2, a step from 1.9 to 2.3 becomes
        // 1.9 to 2 and raises an event at 2, and the next one becomes 2 to 2 and stops here.
        from = std::min(from, length), to = std::min(to, length);
        if (from == to && !fromStart) return;
    }
    // A time that has run off to infinity no longer says where in the clip it is.
    if (!std::isfinite(to)) return;
    const double span = length > 0 ? length : 1;
    // The passes that the step touches: with length 2, going from 1.5 to 4.5 covers passes 0 to 2,
    // and an event at time 0 is due at 2 and at 4.
    double first = std::floor(from / span);
    double last = std::floor(to / span);
    if (!clip.isLooping() || !(length > 0)) last = first = 0;
    // Counted in integers: past 2^53 adding one to a pass number no longer changes it.
    const int extra = static_cast<int>(std::min<double>(last - first, kMostPassesAFrame));
    for (int step = 0; step <= extra; ++step) {
        // Counts up to the last pass, so the cap drops the oldest passes and the rest keep their
        // order.
        const double pass = last - (extra - step);
        // Copied: a receiver may change the clip's events.
        const std::vector<Ref<AnimationEvent>> events = clip.eventList();
        for (const auto& event : events) {
            const double at = pass * span + event->time;
            // The stretch excludes its start and includes its end, so an event on the border of
            // two frames is raised once, by the frame that ends there. On entry no earlier frame
            // covered the start, so it is included.
            const bool due = (fromStart ? at >= from : at > from) && at <= to;
            // An event placed beyond the clip's length would otherwise fall into the next pass.
            if (!due || event->time > length) continue;
            DeliverAnimationEvent(sceneObject(), clip, *event);
            if (!Intact() || generation != generation_) return;
        }
    }
}

void Animator::ApplyCurves(AnimationClip& clip, float time) {
    if (clip.curves.empty()) return;
    std::vector<Binding>& bindings = bindings_[&clip];
    // The targets are resolved on first use and again when the number of curves changes; Bind
    // empties the cache.
    if (bindings.size() != clip.curves.size()) {
        bindings.clear();
        for (const auto& curve : clip.curves) {
            // Added even when the curve cannot be resolved, so that the counts stay equal and the
            // lookup is not repeated each frame.
            Binding& binding = bindings.emplace_back();
            if (!curve || !curve->curve) continue;
            binding.curve = curve->curve;
            Transform* target = curve->path.empty() ? &transform() : transform().Find(curve->path);
            const TypeInfo* type = Registry::FindLoosely(curve->component);
            SceneComponent* component = target && type ? target->sceneObject().GetComponent(*type) : nullptr;
            if (!component) continue;
            // "a.y" splits into property "a" and part 1; without a dot the whole text is the
            // property and the part is -1.
            const size_t dot = curve->property.find('.');
            const Property* property = component->type().FindProperty(curve->property.substr(0, dot));
            const int part = dot == std::string::npos ? -1 : PartIndex(curve->property.substr(dot + 1));
            if (!property || !property->setter || part < -1) continue;
            binding.target = component;
            binding.property = property;
            binding.part = part;
        }
    }
    // The layer's time runs on over the loops, so it is folded back first: 5 in a looping clip of
    // length 2 reads the curves at 1.
    const float local = WrapTime(time, clip.length(), clip.wrapMode);
    // A setter may run scripts (an "enabled" raises events), which may rebind or destroy the animator.
    const unsigned generation = generation_;
    // The generation is tested before bindings.size(), because Bind clears bindings_ and leaves
    // this reference dangling.
    for (size_t i = 0; generation == generation_ && Intact() && i < bindings.size(); ++i) {
        // Copied for the same reason: a setter below may cause the original to be destroyed while
        // it is in use.
        const Binding binding = bindings[i];
        if (!binding.property || !Alive(binding.target)) continue;
        const float value = binding.curve->Evaluate(local);
        Value owner = Value::OfObject(binding.target);
        LogFailure([&] {
            if (binding.part >= 0) {
                // Reads the whole struct, replaces one float and writes it back, so the other
                // parts keep their values. The size test stops a write past the end: part 3 needs
                // 16 bytes, so a struct of three floats is left alone.
                Value whole = binding.property->Get(owner);
                const TypeInfo* type = whole.type();
                if (whole.kind() != Value::Kind::Struct || !type ||
                    type->size < (binding.part + 1) * sizeof(float))
                    return;
                std::memcpy(static_cast<float*>(whole.bytes()) + binding.part, &value, sizeof value);
                binding.property->Set(owner, whole);
            } else if (binding.property->shape->kind == Shape::Kind::Bool) {
                // Interpolated values between 0 and 1 switch at the middle; exactly 0.5 is still
                // false.
                binding.property->Set(owner, Value::OfBool(value > 0.5f));
            } else if (binding.property->shape->kind == Shape::Kind::Integer) {
                binding.property->Set(owner, Value::OfInteger(SaturatingCast<int>(std::round(value))));
            } else {
                binding.property->Set(owner, Value::OfNumber(value));
            }
        });
    }
}

}  // namespace corvane
