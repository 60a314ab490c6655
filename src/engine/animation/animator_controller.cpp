#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "base/global.h"

namespace corvane {
namespace {

// CRC-32, as names are hashed everywhere else.
constexpr auto kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}();

/// A machine that scripts listed inside itself, or inside one of its children, is not entered again.
void CollectClips(const AnimatorStateMachine& machine, std::vector<AnimationClip*>& clips,
                  std::vector<const AnimatorStateMachine*>& path) {
    path.push_back(&machine);
    for (const auto& state : machine.states) {
        AnimationClip* clip = state ? state->motion.get() : nullptr;
        if (clip && std::find(clips.begin(), clips.end(), clip) == clips.end()) clips.push_back(clip);
    }
    for (const auto& child : machine.stateMachines) {
        if (child && std::find(path.begin(), path.end(), child.get()) == path.end())
            CollectClips(*child, clips, path);
    }
    path.pop_back();
}

/// Every machine there is, so that the loops among them end with the game.
struct Machines {
    std::unordered_set<AnimatorStateMachine*> all;

    ~Machines() {
        // The set is no longer reachable here, so the machines that the lists free leave it alone.
        std::vector<std::vector<Ref<AnimatorStateMachine>>> lists;
        for (AnimatorStateMachine* machine : all) lists.push_back(std::move(machine->stateMachines));
    }
};

}  // namespace

AnimatorStateMachine::AnimatorStateMachine() {
    Global<Machines>().all.insert(this);
}

AnimatorStateMachine::~AnimatorStateMachine() {
    if (Machines* machines = ExistingGlobal<Machines>()) machines->all.erase(this);
}

int StringToHash(std::string_view name) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : name) crc = kCrcTable[(crc ^ c) & 0xFF] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

bool AnimatorStateInfo::IsName(const std::string& name) const {
    const int hash = StringToHash(name);
    return hash == fullPathHash || hash == shortNameHash;
}

bool AnimatorStateInfo::IsTag(const std::string& tag) const {
    return StringToHash(tag) == tagHash;
}

std::vector<AnimationClip*> AnimatorController::animationClips() const {
    std::vector<AnimationClip*> clips;
    std::vector<const AnimatorStateMachine*> path;
    for (const auto& layer : layers) {
        if (layer && layer->stateMachine) CollectClips(*layer->stateMachine, clips, path);
    }
    return clips;
}

}  // namespace corvane
