/*
 * Registers the value types that scripts calculate with: vectors, rotations, matrices, colours and
 * simple shapes. Operators are declared under names such as `__add` and `__mul`, and several
 * overloads may share one name, told apart by their operand types. `DeclareVector` declares what
 * the vectors have in common and returns the builder, to which the caller adds the constructor and
 * the remaining members. `VectorText` and `Equal` supply the text and comparison operators, also
 * for types that are not vectors.
 */
#include <fmt/core.h>

#include "base/math.h"
#include "engine/api.h"
#include "script/api.h"

namespace corvane {
namespace {

template <class V>
std::string VectorText(const V& v) {
    std::string text;
    // The opening bracket takes the place of the separator before the first element, so (1.5, 2.5)
    // comes out as "(1.5, 2.5)" without a special case after the loop.
    for (int i = 0; i < V::length(); ++i) text += fmt::format("{}{}", i ? ", " : "(", v[i]);
    return text + ")";
}

// Gives `==` the form of a named function, which can be passed as a template argument. It adds no
// tolerance, and it compares values rather than meaning: the quaternions q and -q describe the
// same rotation but are not equal.
template <class T>
bool Equal(const T& a, const T& b) {
    return a == b;
}

// Only `x` and `y` are declared here, because they are the fields that all three vector types
// have. The builder is returned so that `z`, `w` and the constructor can follow.
template <class V>
ClassBuilder<V> DeclareVector(Api& api, const char* name) {
    // `sqrMagnitude` saves the square root: (3, 4) has 25 there and 5 as its `magnitude`. `Lerp`
    // clamps `t`, so going from (0, 0) to (10, 0) gives (2.5, 0) at 0.25 and stops at (10, 0) for
    // 1.5. `__mul` is declared twice so that the number may stand on either side.
    return api.Struct<V>(name)
        .template Field<&V::x>("x")
        .template Field<&V::y>("y")
        .Property("magnitude", [](const V& v) { return glm::length(v); })
        .Property("sqrMagnitude", [](const V& v) { return glm::dot(v, v); })
        .Property("normalized", [](const V& v) { return Normalized(v); })
        .StaticProperty("zero", [] { return V(0); })
        .StaticProperty("one", [] { return V(1); })
        .Static("Dot", [](V a, V b) { return glm::dot(a, b); })
        .Static("Distance", [](V a, V b) { return glm::distance(a, b); })
        .Static("Lerp", [](V a, V b, float t) { return glm::mix(a, b, Clamp01(t)); })
        .Method("__add", [](V a, V b) { return a + b; })
        .Method("__sub", [](V a, V b) { return a - b; })
        .Method("__mul", [](V v, float factor) { return v * factor; })
        .Method("__mul", [](float factor, V v) { return v * factor; })
        .Method("__div", [](V v, float divisor) { return v / divisor; })
        .Method("__unm", [](V v) { return -v; })
        .template Method<Equal<V>>("__eq")
        .template Method<VectorText<V>>("__tostring");
}

void DeclareVectors(Api& api) {
    DeclareVector<Vector2>(api, "Vector2").Constructor<float, float>();

    // The default fills the last parameter, so a script's `Vector3(1, 2)` has a `z` of 0. The
    // other two vector types need all their arguments.
    DeclareVector<Vector3>(api, "Vector3")
        .Constructor<float, float, float>(Default(0))
        .Field<&Vector3::z>("z")
        .StaticProperty("right", [] { return kRight; })
        .StaticProperty("up", [] { return kUp; })
        .StaticProperty("forward", [] { return kForward; })
        .Static("Cross", [](Vector3 a, Vector3 b) { return glm::cross(a, b); });

    DeclareVector<Vector4>(api, "Vector4")
        .Constructor<float, float, float, float>()
        .Field<&Vector4::z>("z")
        .Field<&Vector4::w>("w");
}

void DeclareRotations(Api& api) {
    // Scripts pass x, y, z, w, but the C++ constructor takes w first. Without the reordering, (0,
    // 0, 0, 1), which is no rotation, would become a half turn about z. `Inverse` uses the
    // conjugate, which equals the inverse only at unit length, and therefore passes its argument
    // through `ValidRotation` first. In a product a * b, b is applied first. The text lists x, y,
    // z, w again.
    api.Struct<Quaternion>("Quaternion")
        .Factory([](float x, float y, float z, float w) { return Quaternion(w, x, y, z); })
        .Field<&Quaternion::x>("x")
        .Field<&Quaternion::y>("y")
        .Field<&Quaternion::z>("z")
        .Field<&Quaternion::w>("w")
        .Property<ToEuler>("eulerAngles")
        .StaticProperty("identity", [] { return kNoRotation; })
        .Static<FromEuler>("Euler")
        .Static("Euler",
                [](float x, float y, float z) {
                    // Packs the three angles into one vector, so both forms of `Euler` go through
                    // the same conversion.
                    return FromEuler({x, y, z});
                })
        .Static<AngleAxis>("AngleAxis")
        .Static<FromToRotation>("FromToRotation")
        .Static<LookRotation>("LookRotation", Default(kUp))
        .Static("Inverse", [](Quaternion q) { return glm::conjugate(ValidRotation(q)); })
        .Static("Slerp", [](Quaternion a, Quaternion b, float t) { return glm::slerp(a, b, Clamp01(t)); })
        .Method("__mul", [](Quaternion a, Quaternion b) { return a * b; })
        .Method("__mul", [](Quaternion q, Vector3 v) { return q * v; })
        .Method<Equal<Quaternion>>("__eq")
        .Method("__tostring", [](Quaternion q) { return VectorText(Vector4(q.x, q.y, q.z, q.w)); });

    // `Matrix4x4(1)` puts ones on the diagonal and zeros elsewhere. Vectors are columns to the
    // right of the matrix, so a * b applies b before a.
    api.Struct<Matrix4x4>("Matrix4x4")
        .StaticProperty("identity", [] { return Matrix4x4(1); })
        .Static<TRS>("TRS")
        .Property<Inverse>("inverse")
        .Method<MultiplyPoint>("MultiplyPoint")
        .Method<MultiplyVector>("MultiplyVector")
        .Method("__mul", [](const Matrix4x4& a, const Matrix4x4& b) { return a * b; })
        .Method("__mul", [](const Matrix4x4& m, Vector4 v) { return m * v; })
        .Method<Equal<Matrix4x4>>("__eq");
}

void DeclareColor(Api& api) {
    // Alpha may be left out and is then 1. The arithmetic goes through a four-element vector and
    // back, so it covers alpha too: multiplying a colour by 0.5 halves its opacity along with its
    // red, green and blue.
    api.Struct<Color>("Color")
        .Constructor<float, float, float, float>(Default(1))
        .Field<&Color::r>("r")
        .Field<&Color::g>("g")
        .Field<&Color::b>("b")
        .Field<&Color::a>("a")
        .StaticProperty("white", [] { return kWhite; })
        .StaticProperty("black", [] { return kBlack; })
        .Static("Lerp",
                [](Color a, Color b, float t) {
                    // Alpha is blended like the other channels, and `t` is held between 0 and 1.
                    return Color::FromVector(glm::mix(a.ToVector(), b.ToVector(), Clamp01(t)));
                })
        .Method("__add", [](Color a, Color b) { return Color::FromVector(a.ToVector() + b.ToVector()); })
        .Method("__sub", [](Color a, Color b) { return Color::FromVector(a.ToVector() - b.ToVector()); })
        .Method("__mul", [](Color a, Color b) { return Color::FromVector(a.ToVector() * b.ToVector()); })
        .Method("__mul", [](Color c, float factor) { return Color::FromVector(c.ToVector() * factor); })
        .Method("__mul", [](float factor, Color c) { return Color::FromVector(c.ToVector() * factor); })
        .Method<Equal<Color>>("__eq")
        .Method("__tostring", [](Color c) { return "RGBA" + VectorText(c.ToVector()); });
}

void DeclareShapes(Api& api) {
    // The corner and the size are the stored fields; `min`, `max`, `size` and `center` are
    // read-only. The text shows `min` followed by the size, not by `max`.
    api.Struct<Rect>("Rect")
        .Constructor<float, float, float, float>()
        .Field<&Rect::x>("x")
        .Field<&Rect::y>("y")
        .Field<&Rect::width>("width")
        .Field<&Rect::height>("height")
        .Property<&Rect::min>("min")
        .Property<&Rect::max>("max")
        .Property<&Rect::size>("size")
        .Property<&Rect::center>("center")
        .Method<&Rect::Contains>("Contains")
        .Method<Equal<Rect>>("__eq")
        .Method("__tostring", [](Rect r) { return VectorText(Vector4(r.min(), r.size())); });

    api.Struct<Bounds>("Bounds")
        .Factory([](Vector3 center, Vector3 size) {
            // Scripts give the full size, but the struct stores half of it: a size of (2, 4, 6)
            // becomes extents of (1, 2, 3).
            return Bounds{center, size * 0.5f};
        })
        .Field<&Bounds::center>("center")
        .Field<&Bounds::extents>("extents")
        .Property<&Bounds::min>("min")
        .Property<&Bounds::max>("max")
        .Property<&Bounds::size>("size")
        .Method<Equal<Bounds>>("__eq");

    api.Struct<Ray>("Ray")
        .Factory([](Vector3 origin, Vector3 direction) {
            // A direction of any length may be passed: (0, 0, 5) is stored as (0, 0, 1).
            return Ray{origin, Normalized(direction)};
        })
        .Field<&Ray::origin>("origin")
        .Field<&Ray::direction>("direction")
        .Method<&Ray::GetPoint>("GetPoint")
        .Method<Equal<Ray>>("__eq");
}

}  // namespace

// Vectors are declared ahead of the rotations and shapes, whose members take and return them.
void DeclareMathApi(Api& api) {
    DeclareVectors(api);
    DeclareRotations(api);
    DeclareColor(api);
    DeclareShapes(api);
}

}  // namespace corvane
