#include <fmt/core.h>

#include "script/type_info.h"
#include "support/host_test.h"

namespace corvane {
namespace {

/// A setter that scripts reach, of a value of an enumeration, on a type that scripts can make.
struct EnumSetter {
    std::string owner;  ///< The type that declares it.
    std::string name;
    const TypeInfo* enumeration;
    std::vector<std::string>
        makers;  ///< The owner and the types under it, which scripts may be able to make.
};

std::vector<EnumSetter> EnumSetters() {
    std::vector<EnumSetter> setters;
    for (const TypeInfo* type : Registry::Types()) {
        if (type->hidden || type->kind == TypeInfo::Kind::Enum) continue;
        for (const auto& [name, property] : type->properties) {
            const TypeInfo* enumeration = property.shape ? property.shape->declaredType() : nullptr;
            if (!enumeration || enumeration->kind != TypeInfo::Kind::Enum || !property.setter ||
                property.setter.hidden || property.isStatic)
                continue;
            EnumSetter setter{type->name, name, enumeration, {}};
            for (const TypeInfo* other : Registry::Types()) {
                if (other->IsA(*type) && !other->hidden) setter.makers.push_back(other->name);
            }
            setters.push_back(std::move(setter));
        }
    }
    return setters;
}

class EnumerationTest : public HostTest {};

// Every enumeration in the registry: a closed one refuses a value that it does not name, from any setter that
// scripts reach, and keeps the old value; an open one (a bit set, or values with offsets) takes it.
TEST_F(EnumerationTest, ClosedOnesRefuseUnnamedValuesAndOpenOnesTakeAnyEverywhere) {
    Run(R"lua(
        -- An instance of one of the types, or nil.
        function make(names)
            for _, name in ipairs(names) do
                local made = instance(name)
                if made ~= nil then return made end
            end
        end
        checked = {}
        function check(names, owner, field, enum, bad, closed)
            local target = make(names)
            if target == nil then return end
            local before = target[field]
            local ok, message = pcall(function() target[field] = bad end)
            local label = owner .. "." .. field
            if closed then
                local expected = label .. " expects (" .. enum .. ")"
                if ok then error(label .. " took " .. bad) end
                if not tostring(message):find(expected, 1, true) then error(label .. ": " .. message) end
                eq(target[field], before)
            else
                if not ok then error(label .. ": " .. message) end
                eq(target[field], bad)
            end
            checked[#checked + 1] = label
        end)lua");
    for (const EnumSetter& setter : EnumSetters()) {
        const TypeInfo& enumeration = *setter.enumeration;
        int64_t named = 0;
        for (const auto& entry : enumeration.constants) named = std::max(named, entry.second.AsInteger());
        std::string makers;
        for (const std::string& maker : setter.makers) makers += fmt::format("'{}', ", maker);
        Run(fmt::format("check({{{}}}, '{}', '{}', '{}', {}, {})", makers, setter.owner, setter.name,
                        enumeration.name, named + 1, enumeration.closed));
    }
    EXPECT_THAT(Eval<std::vector<std::string>>("checked"),
                testing::IsSupersetOf({"AnimationClip.wrapMode", "Texture.wrapMode", "Camera.clearFlags",
                                       "Camera.cameraType", "RenderPass.renderPassEvent",
                                       "CircularScrollView.UICircularScrollView.m_Direction",
                                       "UITouchPass.PassDragType"}));
}

// The walk above trusts each enumeration's own mark; these pin the marks of the sets that games feed.
TEST_F(EnumerationTest, NamedSetsAreClosedAndBitSetsAndOffsetsOpen) {
    const struct {
        const char* name;
        bool closed;
    } kCases[] = {
        {"WrapMode", true},
        {"TextureWrapMode", true},
        {"TextureFormat", true},
        {"RenderTextureFormat", true},
        {"CSFish.FishSwimType", true},
        {"UITouchPass.DragType", true},
        {"FilterMode", true},
        {"CameraClearFlags", true},
        {"CameraType", false},
        {"RenderPassEvent", false},
    };
    for (const auto& [name, closed] : kCases) {
        const TypeInfo* type = Registry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->kind, TypeInfo::Kind::Enum) << name;
        EXPECT_EQ(type->closed, closed) << name;
    }
}

}  // namespace
}  // namespace corvane
