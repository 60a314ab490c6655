#pragma once

#include <type_traits>

#include "base/error.h"
#include "engine/graphics/volume.h"
#include "script/api.h"

namespace corvane {
namespace detail {

template <class M>
struct ParameterMember;
template <class S, class P>
struct ParameterMember<Ref<P> S::*> {
    using Setting = S;
    using Parameter = P;
};

}  // namespace detail

/// Declares the volume parameter `M` of a setting. Volumes blend the very parameter objects that the setting
/// made, so scripts and scene data change them in place: a parameter assigned to the member is copied into
/// it (within the member's own range), and nil is refused.
template <auto M, class T>
ClassBuilder<T>& VolumeParameterMember(ClassBuilder<T>& builder, const char* name) {
    using S = typename detail::ParameterMember<decltype(M)>::Setting;
    using P = typename detail::ParameterMember<decltype(M)>::Parameter;
    static_assert(std::is_base_of_v<VolumeParameter, P>);
    return builder.Property(
        name, [](S& setting) -> P* { return (setting.*M).get(); },
        [](S& setting, P* from) {
            if (!from)
                throw Error("a volume setting keeps its parameters: set their value and overrideState");
            P& to = *(setting.*M);
            if (from == &to) return;
            if constexpr (requires { to.SetValue(from->value()); }) {
                to.SetValue(from->value());
            } else {
                to.value = from->value;
            }
            to.overrideState = from->overrideState;
        });
}

}  // namespace corvane
