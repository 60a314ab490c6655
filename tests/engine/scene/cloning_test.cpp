/*
 * Checks that copies of components, scene objects and assets keep what their originals held. The
 * broad test walks the type registry, fills each object it can make with values unlike its own,
 * copies it, and compares member by member, so a newly registered type is covered without being
 * named here. Filling and comparing follow the same rules on what is shared, what is copied and
 * what is mapped to the copy's own hierarchy. The two tests at the end check chosen data, such as
 * curves, events, textures and fonts, through scripts.
 */
#include <fmt/core.h>

#include <map>

#include "engine/graphics/texture.h"
#include "engine/scene/cloning.h"
#include "engine/scene/scene_component.h"
#include "engine/scene/transform.h"
#include "engine/ui/font.h"
#include "script/containers.h"
#include "script/type_info.h"
#include "support/host_test.h"
#include "support/system.h"

namespace corvane {
namespace {

/// Every field and settable property of every type that can be made, set to something other than what it
/// had, must come through a copy: equal values, equal plain objects that are copies of their own, the same
/// assets, and references into the hierarchy pointing at the copy's twins.
class CloneEveryType : public HostTest {
protected:
    // Ends the recursion for types that refer to themselves, both in filling and in comparing. An
    // object member at depth 0 is filled at depth 1, its object members at 2 and theirs at 3,
    // where Make gives nil for a further object.
    static constexpr int kMaxDepth = 3;

    /// Types that stand for something outside the scene, which no copy of a hierarchy could carry.
    static bool Unmakeable(const TypeInfo& type) {
        // SceneObject and Bytes are matched exactly, so types derived from them would still be
        // tried, while IsA shuts out everything derived from the two views.
        return type.kind != TypeInfo::Kind::Class || !type.create || type.isStatic ||
               &type == &TypeOf<SceneObject>() || &type == &TypeOf<Bytes>() || type.IsA(TypeOf<ListView>()) ||
               type.IsA(TypeOf<MapView>());
    }

    /// A type that can be made and is, or derives from, `type`.
    static const TypeInfo* Concrete(const TypeInfo& type) {
        // A type that can be made stands for itself. For an abstract one the first match in
        // registry order is taken, so which type that is depends on the order of registration.
        if (type.create && !type.isStatic) return &type;
        for (const TypeInfo* candidate : Registry::Types()) {
            if (candidate->create && !candidate->isStatic && candidate->IsA(type)) return candidate;
        }
        return nullptr;
    }

    // The property pointer leads into the type's own table and is good only while that table stays
    // as it is. The declaring type is kept because exceptions to the copying rule are named by it,
    // not by the type under test.
    struct Member {
        std::string name;
        const Property* property;
        const TypeInfo* declaredIn;
    };

    /// Every non-static property that scene data can set and scripts can read, bases first.
    static std::vector<Member> Settable(const TypeInfo& type) {
        std::vector<Member> all;
        for (const TypeInfo* at = &type; at; at = at->base) {
            std::vector<Member> own;
            for (const auto& [name, property] : at->properties) {
                if (!property.isStatic && property.setter && property.getter)
                    own.push_back({name, &property, at});
            }
            // Walking from the type up to its bases and inserting at the front puts bases first:
            // for C from B from A the list grows from C to B, C and then A, B, C.
            all.insert(all.begin(), own.begin(), own.end());
        }
        return all;
    }

    /// Something of `shape` other than `current`, varied by `salt`; nil when none can be made.
    Value Make(const Shape& shape, const Value& current, int salt, int depth) {
        // This may be null for a plain integer, which is why that case tests it. The struct and
        // object cases use it untested and so rely on a declared type.
        const TypeInfo* type = shape.declaredType();
        switch (shape.kind) {
            case Shape::Kind::Bool: return Value::OfBool(!current.IsTruthy());
            case Shape::Kind::Integer: {
                // A type with named constants takes the first one that differs from the current
                // value, and gives nil if there is no other, which makes Fill skip the member.
                if (type && !type->constants.empty()) {
                    for (const auto& [name, constant] : type->constants) {
                        if (!(constant == current)) return constant;
                    }
                    return {};
                }
                const int64_t now = current.IsNumber() ? current.AsInteger() : 0;
                int64_t next = now + 1 + salt;
                // The range counts only when max is above min. With a current value of 5, a salt
                // of 2 and a range of 0 to 6, next is 8, past the top, and becomes 0. If that is
                // the value already there, the one below it is used, so the result differs in
                // every case.
                if (shape.max > shape.min && next > shape.max) next = shape.min;
                return Value::OfInteger(next == now ? now - 1 : next);
            }
            case Shape::Kind::Number: {
                // These are multiples of 1/16, which a float holds exactly, so a member stored in
                // single precision still compares equal after the copy. With salt 1 the value is
                // 0.5, or 0.5625 if the member held 0.5 already.
                const double next = 0.375 + 0.125 * salt;
                return Value::OfNumber(current.IsNumber() && current.AsNumber() == next ? next + 0.0625
                                                                                        : next);
            }
            case Shape::Kind::String:
            case Shape::Kind::Any: return Value::OfString(fmt::format("probe {}", salt));
            case Shape::Kind::Type: return Value::OfType(&TypeOf<Transform>());
            case Shape::Kind::Struct: {
                // Starting from the current struct keeps the parts that Fill cannot set; without
                // one, the type's constructor supplies the defaults.
                Value value = current.kind() == Value::Kind::Struct ? current : type->constructor.Call({});
                Fill(value, *type, salt, depth + 1);
                return value;
            }
            case Shape::Kind::Object: return depth < kMaxDepth ? MakeObject(*type, salt, depth) : Value();
            case Shape::Kind::List:
            case Shape::Kind::SharedList: {
                std::vector<Value> elements;
                for (int i = 0; i < 2; ++i) {
                    // The salt moves on with i, so numbers and strings in the two places differ
                    // and a copy that mixed up their order would show. An element that cannot be
                    // made gives up the whole list, so the member is skipped.
                    Value element = Make(*shape.element, {}, salt + i, depth + 1);
                    if (element.IsNil()) return {};
                    elements.push_back(std::move(element));
                }
                return Value::OfList(std::move(elements));
            }
            case Shape::Kind::Map: {
                Value element = Make(*shape.element, {}, salt, depth + 1);
                if (element.IsNil()) return {};
                return Value::OfRecord({{"key", std::move(element)}});
            }
            default: return {};  // Script functions and tables stay behind by design.
        }
    }

    Value MakeObject(const TypeInfo& expected, int salt, int depth) {
        // A reference into the hierarchy: a child of the original, with a component of the type.
        if (expected.IsA(TypeOf<SceneComponent>()) || TypeOf<SceneObject>().IsA(expected)) {
            // The child goes under host so that copying host copies the child too. Twin can then
            // pair the two, and Compare can demand that the copy's reference leads to the new
            // child.
            const Ref<SceneObject> child = SceneObject::Create(fmt::format("ref {}", salt));
            child->transform().SetParent(&host->transform(), false);
            // This also answers for a member declared as a base of SceneObject, which any scene
            // object satisfies.
            if (TypeOf<SceneObject>().IsA(expected)) return Value::OfObject(child.get());
            // A new child already has its transform, so that is used instead of adding a
            // component. A member declared as plain SceneComponent is served here too, because a
            // transform is one.
            if (TypeOf<Transform>().IsA(expected)) return Value::OfObject(&child->transform());
            const TypeInfo* type = Concrete(expected);
            if (!type) return {};
            try {
                // Some components refuse a bare object. Nil then leaves the member unset instead
                // of failing a test that is about copying.
                return Value::OfObject(&child->AddComponent(*type));
            } catch (const std::exception&) {
                return {};
            }
        }
        const TypeInfo* type = Concrete(expected);
        if (!type || type->isStatic) return {};
        try {
            Value value = Value::OfObject(type->Create());
            // Assets are shared by copies, so what they hold is not the copy's concern.
            if (!type->IsA(TypeOf<EngineObject>())) Fill(value, *type, salt, depth + 1);
            return value;
        } catch (const std::exception&) {
            return {};
        }
    }

    /// Sets what can be set; records what was, under `where`.
    void Fill(Value& owner, const TypeInfo& type, int salt, int depth,
              std::vector<std::string>* set = nullptr) {
        // Counted for each member, even one that is then skipped, so a member's salt depends only
        // on its place. Neighbours of the same kind get different values, for instance 0.5 and
        // 0.625 for numbers in places 1 and 2, and a copy that swapped them would be noticed.
        int index = 0;
        for (const auto& [name, property, declaredIn] : Settable(type)) {
            ++index;
            try {
                // Read before setting, because Make needs the old value to choose another one. A
                // member that happened to be set to its default would pass even if the copy
                // dropped it.
                Value current = property->Get(owner);
                if (auto* list = dynamic_cast<ListView*>(current.AsObject()))
                    current = Value::OfList(list->Elements());
                const Value value = Make(*property->shape, current, salt + index, depth);
                if (value.IsNil()) continue;
                property->Set(owner, value);
                // Reached only when the setter took the value, so the list names just the members
                // worth comparing. Nested fills pass no list and leave no names.
                if (set) set->push_back(name);
            } catch (const std::exception&) {
                // A value that the member refuses says nothing about copying.
            }
        }
    }

    /// The children that copies carry: those that components make for themselves when they wake are left
    /// to the copy's components.
    static std::vector<const SceneObject*> Carried(const SceneObject& object) {
        std::vector<const SceneObject*> carried;
        for (const auto& child : object.transform().children()) {
            if (!child->sceneObject().transient) carried.push_back(&child->sceneObject());
        }
        return carried;
    }

    /// Pairs the original hierarchy with its copy, which should have the same shape; what differs is told.
    void Twin(const SceneObject& original, const SceneObject& copy, std::vector<std::string>& differences) {
        // The transform is paired along with its object, since a reference may point to either.
        twins[&original] = &copy;
        twins[&original.transform()] = &copy.transform();
        const auto& components = original.components();
        const auto children = Carried(original), copyChildren = Carried(copy);
        // Pairing goes by position, which makes sense only while the counts agree. On a mismatch
        // the difference is noted and this branch is left unpaired.
        if (components.size() != copy.components().size() || children.size() != copyChildren.size()) {
            differences.push_back(fmt::format("{} has {} components and {} children, its copy {} and {}",
                                              original.name(), components.size(), children.size(),
                                              copy.components().size(), copyChildren.size()));
            return;
        }
        for (size_t i = 0; i < components.size(); ++i)
            twins[components[i].get()] = copy.components()[i].get();
        // Components were paired by index above and children are paired the same way, so a copy
        // must keep the order of both.
        for (size_t i = 0; i < children.size(); ++i) Twin(*children[i], *copyChildren[i], differences);
    }

    // Views become plain lists and records so that their contents are compared. Left as objects,
    // the views themselves would fall under the rules on sharing and types.
    static Value Plain(Value value) {
        if (auto* list = dynamic_cast<ListView*>(value.AsObject())) return Value::OfList(list->Elements());
        if (auto* map = dynamic_cast<MapView*>(value.AsObject())) return Value::OfRecord(map->Members());
        return value;
    }

    /// Where the two differ, or "" when they do not.
    std::string Compare(const Value& originalValue, const Value& copyValue, int depth) {
        const Value original = Plain(originalValue), copy = Plain(copyValue);
        if (original.kind() != copy.kind()) return original.Describe() + " became " + copy.Describe();
        switch (original.kind()) {
            case Value::Kind::List: {
                if (original.AsList().size() != copy.AsList().size()) return "the list changed its length";
                for (size_t i = 0; i < original.AsList().size(); ++i) {
                    // A difference found inside is handed outwards, each level putting its own
                    // step in front, as in "[1] .keys the list changed its length". The first one
                    // found ends the search of this value.
                    const std::string found = Compare(original.AsList()[i], copy.AsList()[i], depth);
                    if (!found.empty()) return fmt::format("[{}] {}", i, found);
                }
                return "";
            }
            case Value::Kind::Record: {
                // By key: some maps come from stores without an order.
                if (original.AsRecord().size() != copy.AsRecord().size()) return "the map changed its size";
                // With equal sizes, finding each of the original's keys in the copy also rules out
                // a key that only the copy has.
                for (const auto& [key, value] : original.AsRecord()) {
                    const auto other =
                        std::ranges::find(copy.AsRecord(), key, &Value::Record::value_type::first);
                    if (other == copy.AsRecord().end()) return "the map lost its key " + key;
                    const std::string found = Compare(value, other->second, depth);
                    if (!found.empty()) return "." + key + " " + found;
                }
                return "";
            }
            case Value::Kind::Object: {
                Object* from = original.AsObject();
                Object* to = copy.AsObject();
                // The twins come before the asset rule, and the order matters: scene objects and
                // components are engine objects as well, and the next rule would ask for them to
                // be the same in both. For an asset no twins are recorded, so a scene reference it
                // holds must stay as it was.
                if (const auto twin = twins.find(from); twin != twins.end()) {
                    return twin->second == to ? ""
                                              : "a reference into the hierarchy was not mapped to the copy";
                }
                if (from->type().IsA(TypeOf<EngineObject>()))
                    return from == to ? "" : "an asset was not shared";
                // The same plain object on both sides would let a change to the copy reach the
                // original, so equal contents are not enough here.
                if (from == to) return "a plain object was shared, not copied";
                if (&from->type() != &to->type()) return "a plain object changed its type";
                // At the depth limit only identity and type are checked. Make fills no object
                // below that depth, so little would be left to compare.
                return depth < kMaxDepth ? CompareMembers(*from, *to, from->type(), depth + 1) : "";
            }
            case Value::Kind::Struct:
                // Unequal structs may still be right, for they can hold plain objects that the
                // copy has rightly duplicated. The members decide, by the same rules as everywhere
                // else.
                if (original == copy) return "";
                return CompareMembers(original, copy, *original.type(), depth + 1);
            // Make produces none of these, so whatever a member holds of this kind was not set by
            // the test and is accepted as it is.
            case Value::Kind::Function:
            case Value::Kind::Table:
            case Value::Kind::Foreign: return "";
            default: return original == copy ? "" : original.Describe() + " became " + copy.Describe();
        }
    }

    std::string CompareMembers(const Value& original, const Value& copy, const TypeInfo& type, int depth) {
        for (const auto& [name, property, declaredIn] : Settable(type)) {
            std::string found;
            // A getter that throws counts as a difference under the member's name, so the
            // remaining types are still tested.
            try {
                found = Compare(property->Get(original), property->Get(copy), depth);
            } catch (const std::exception& error) {
                found = std::string("cannot be read: ") + error.what();
            }
            if (!found.empty()) return "." + name + " " + found;
        }
        return "";
    }
    std::string CompareMembers(Object& original, Object& copy, const TypeInfo& type, int depth) {
        return CompareMembers(Value::OfObject(&original), Value::OfObject(&copy), type, depth);
    }

    // Replaced for each type under test. MakeObject hangs the children it creates under the
    // current one, so it has to be set before Fill is called.
    Ref<SceneObject> host;
    // Leads from each original object to its counterpart in the copy. The pointers are bare and go
    // stale with their hierarchy, so the map is cleared before the next type, whose objects may be
    // given the same addresses.
    std::unordered_map<const Object*, const Object*> twins;
};

// What a copy makes afresh for itself rather than carries over, each with the reason. A member is named by
// the type that declares it.
const std::map<std::string, const char*> kMadeAfresh = {
    {"EngineObject.name", "a copy is named after its original"},
    {"Renderer.material", "the renderer's own instance, made from the shared material on first use"},
    {"MeshFilter.mesh", "the filter's own instance, made from the shared mesh on first use"},
    {"Image.overrideSprite", "a runtime override, not part of the image"},
    {"GraphImage.m_texture", "taken from the sprite's pixels on first use"},
    {"UpdateGrabTex.resoultion", "the settings of the volume stack, found on waking"},
    {"SceneComponent.enabled@CustomDataSet", "the data set turns itself off on waking"},
    {"AABBShadow.bounds", "fitted to the scene's renderers on waking"},
    {"AABBShadow.boundsVertexList", "the corners of the box fitted on waking"},
    {"AABBShadow.lightCam", "made on waking, under the copy"},
    {"AABBShadow.depthRT", "made on waking"},
    {"AABBShadow.directionalLight", "the light on its object, found on waking"},
    {"AnimationEventListener.animationEventDataMap",
     "a copy's listeners place events of their own on the clips"},
};
TEST_F(CloneEveryType, EverySettableMemberSurvivesACopy) {
    // Differences are gathered over all types and judged once at the end, so that one run shows
    // every member that was lost.
    std::vector<std::string> lost;
    int tried = 0;
    for (const TypeInfo* type : Registry::Types()) {
        if (Unmakeable(*type)) continue;
        const bool component = type->IsA(TypeOf<SceneComponent>());
        if (!component && !type->IsA(TypeOf<EngineObject>())) continue;  // Plain objects come as members.
        twins.clear();
        // Assets get a host as well, because their members may ask MakeObject for references into
        // a scene.
        host = SceneObject::Create("host " + type->name);
        Ref<Object> original;
        try {
            original = component ? Ref<Object>(&host->AddComponent(*type)) : type->Create();
        } catch (const std::exception&) {
            continue;  // It needs what a bare object has not got.
        }
        Value owner = Value::OfObject(original.get());
        std::vector<std::string> set;
        Fill(owner, *type, 0, 0, &set);
        // With nothing set there is nothing to compare, and the type does not count as tried.
        if (set.empty()) continue;
        ++tried;

        Ref<EngineObject> copy;
        try {
            // The cast holds because the loop has passed over everything that is neither a
            // component nor another engine object.
            copy = InstantiateAny(static_cast<EngineObject&>(*original));
        } catch (const std::exception& error) {
            lost.push_back(type->name + " cannot be copied: " + error.what());
            continue;
        }
        // Copying a component copies the scene object it sits on, so host is paired with the
        // object of the new component. This has to come before the comparison, which looks
        // references up in twins.
        if (component) Twin(*host, static_cast<SceneComponent&>(*copy).sceneObject(), lost);
        for (const auto& [name, property, declaredIn] : Settable(*type)) {
            const std::string member = declaredIn->name + "." + name;
            // A member is left out if Fill could not set it, or if the table above lists it. A
            // plain entry such as "EngineObject.name" holds for every type that inherits the
            // member, while the form with "@" holds for one type:
            // "SceneComponent.enabled@CustomDataSet" leaves enabled under test everywhere else.
            if (std::ranges::count(set, name) == 0 || kMadeAfresh.contains(member) ||
                kMadeAfresh.contains(member + "@" + type->name)) {
                continue;
            }
            std::string found;
            try {
                found = Compare(property->Get(owner), property->Get(Value::OfObject(copy.get())), 0);
            } catch (const std::exception& error) {
                found = std::string("cannot be read: ") + error.what();
            }
            if (!found.empty()) lost.push_back(type->name + "." + name + ": " + found);
        }
        // The copy's object and the host are both destroyed before the next type is made, so that
        // components of this type do not stay in the scene with it.
        if (component) static_cast<SceneComponent&>(*copy).sceneObject().DestroyImmediate();
        host->DestroyImmediate();
        Frames(1);
    }
    // Emptied unread: what components write to the log when filled with odd values is not judged
    // here.
    TakeLog();
    // Keeps the test from passing merely because hardly any type could be made or filled.
    EXPECT_GT(tried, 100);
    EXPECT_THAT(lost, IsEmpty());
}

// The authored data that copies used to lose, as scripts see it: curves from scene data, through every way
// of copying them; a clip's events; a mesh's submeshes.
using CloneTest = HostTest;

TEST_F(CloneTest, CopiesKeepCurvesEventsAndSubmeshes) {
    // The curve comes from scene data, not from a script, so the copies must carry what the loader
    // read: two keys, with the value 2 at time 1.
    LoadScene(R"([{"name": "tutor", "components": [{"type": "AnimationCurveTutor",
                   "mAnimCurves": [{"keys": [[0, 0], [1, 2]]}]}]}])");
    // Instantiating a component gives back the new component, so its sceneObject leads to the
    // third copy of the tutor. The straight curve from 0 to 4 is 2 halfway along, and the two
    // submeshes list different triangles so that a merged or swapped pair would show.
    Run(R"(
        local Object, tutor = Host.EngineObject, Host.SceneObject.Find("tutor")
        local copies = {Object.Instantiate(tutor), tutor:Clone(),
                        Object.Instantiate(tutor:GetComponent(Host.AnimationCurveTutor)).sceneObject}
        for _, copy in ipairs(copies) do
            local curve = copy:GetComponent(Host.AnimationCurveTutor):GetCurve(0)
            eq({#curve.keys, curve:Evaluate(1)}, {2, 2})
        end
        local asset = Host.CurveAsset()
        asset.curve = Host.AnimationCurve.Linear(0, 0, 1, 4)
        eq(Object.Instantiate(asset).curve:Evaluate(0.5), 2)

        local clip = Host.AnimationClip()
        local event = Host.AnimationEvent()
        event.time, event.functionName = 0.25, "Splash"
        clip:AddEvent(event)
        local events = Object.Instantiate(clip).events
        eq({#events, events[1].time, events[1].functionName}, {1, 0.25, "Splash"})

        local mesh = Host.Mesh()
        mesh.vertices = {Host.Vector3(0, 0, 0), Host.Vector3(1, 0, 0), Host.Vector3(0, 1, 0), Host.Vector3(1, 1, 0)}
        mesh.subMeshCount = 2
        mesh:SetTriangles({0, 1, 2}, 0)
        mesh:SetTriangles({1, 3, 2}, 1)
        local copy = Object.Instantiate(mesh)
        eq({copy.subMeshCount, copy:GetTriangles(0), copy:GetTriangles(1)}, {2, {0, 1, 2}, {1, 3, 2}}))");
}

// A copy of an asset is the same asset, whether a script made it or a bundle held it: the same picture, text,
// font, shader and values, and what follows something else follows it in the copy too. A render texture's
// copy has its size and settings, and no pixels until something renders into it.
TEST_F(CloneTest, CopiesOfAssetsAreWhatTheirOriginalsAre) {
    const TemporaryFolder stage;
    stage.Write("Assets/notes.txt", "authored notes");
    // The script leaves picture behind as a global for the checks below and returns the PNG data
    // for the file. The six texels all have different colours, from 0 to 1 in steps of 0.2, so a
    // moved row or column would show.
    stage.Write("Assets/pic.png", FromValue<std::string>(Run(R"(
        picture = Host.Texture2D(3, 2, Host.TextureFormat.RGB24, true)
        picture.filterMode, picture.wrapMode = Host.FilterMode.Point, Host.TextureWrapMode.Mirror
        for i = 0, 5 do picture:SetPixel(i % 3, math.floor(i / 3), Host.Color(i / 5, 1 - i / 5, 0.5, 1)) end
        picture:Apply()
        return picture:EncodeToPNG())")));
    // The bundle is an ordinary zip archive, so the command must be installed where this runs.
    // Files are stored with the Assets folder in their path, which is the name LoadAsset is given.
    // Without the archive the rest has nothing to load, hence the assertion.
    ASSERT_EQ(Shell("cd " + stage.path() + " && zip -qr art.bundle Assets").exitCode, 0);

    // Besides equal values, this checks that copies go on following what the originals follow. The
    // copied material takes the queue 3000 of its new shader, the copied clip grows from length 1
    // to 2 with a longer curve, and the copied label changes font with the default. pictureCopy
    // and fontCopy are globals because the C++ checks below fetch them.
    Run(R"(
        local Object = Host.EngineObject
        local function same(original, copy)
            eq({copy.width, copy.height, copy.format, copy.filterMode, copy.wrapMode, copy:GetPixels()},
               {original.width, original.height, original.format, original.filterMode, original.wrapMode,
                original:GetPixels()})
        end
        pictureCopy = Object.Instantiate(picture)
        same(picture, pictureCopy)
        local bundle = Host.AssetBundle.LoadFromFile(")" +
        stage / "art.bundle" + R"(")
        local loaded = bundle:LoadAsset("Assets/pic.png", Host.Texture2D)
        same(loaded, Object.Instantiate(loaded))
        local notes = Object.Instantiate(bundle:LoadAsset("Assets/notes.txt", Host.TextAsset))
        eq(notes.text, "authored notes")

        local target = Host.RenderTexture(64, 32, 24, Host.RenderTextureFormat.ARGBHalf)
        target.filterMode, target.wrapMode, target.antiAliasing = Host.FilterMode.Point, Host.TextureWrapMode.Repeat, 4
        target.sRGB, target.useMipMap = true, true
        local targetCopy = Object.Instantiate(target)
        local function settings(t)
            return {t.width, t.height, t.format, t.depth, t.filterMode, t.wrapMode, t.antiAliasing, t.sRGB, t.useMipMap}
        end
        eq(settings(targetCopy), settings(target))
        eq(targetCopy:IsCreated(), false)

        fontCopy = Object.Instantiate(Host.Font.defaultFont)
        eq(fontCopy.familyName, Host.Font.defaultFont.familyName)

        local interface = Host.Shader.Find("UI/Default")
        local shader = Object.Instantiate(interface)
        eq({shader.passCount, shader.renderQueue}, {interface.passCount, 3000})

        -- A copy keeps every kind of value, and follows its shader's queue as the original does.
        local material = Host.Material(Host.Shader.Find("Unlit/Texture"))
        local placement = Host.Matrix4x4.TRS(Host.Vector3(1, 2, 3), Host.Quaternion.Euler(0, 90, 0), Host.Vector3(2, 2, 2))
        material:SetMatrix("_Placement", placement)
        local materialCopy = Object.Instantiate(material)
        eq(materialCopy:GetMatrix("_Placement") == placement, true)
        materialCopy.shader = shader
        eq(materialCopy.renderQueue, 3000)
        -- So do copies of a clip, whose length follows its curves, and of a text, whose font follows the default.
        local clip = Host.AnimationClip()
        clip:SetCurve("", Host.Transform, "localPosition.x", Host.AnimationCurve.Linear(0, 0, 1, 1))
        local clipCopy = Object.Instantiate(clip)
        clipCopy:SetCurve("", Host.Transform, "localPosition.y", Host.AnimationCurve.Linear(0, 0, 2, 1))
        eq(clipCopy.length, 2)
        local label = Host.SceneObject("label"):AddComponent(Host.Text)
        local labelCopy = Object.Instantiate(label.sceneObject):GetComponent(Host.Text)
        Host.Font.defaultFont = fontCopy
        eq({label.font == fontCopy, labelCopy.font == fontCopy}, {true, true})
        Host.Font.defaultFont = nil)");

    // The script's comparison does not cover mipmaps, so the setting is checked here.
    EXPECT_TRUE(Eval<Texture2D*>("pictureCopy")->mipmap());
    // The script has set the default font back to nil by now. Had fontCopy stayed the default,
    // both names here would mean one font and the comparisons would prove nothing.
    Font& original = *Font::defaultFont();
    Font& copy = *Eval<Font*>("fontCopy");
    // Equal metrics at the same size show that the copy holds usable font data and not just the
    // family name.
    EXPECT_EQ(copy.GetGlyph(U'W', 20, FontStyle::Normal).advance,
              original.GetGlyph(U'W', 20, FontStyle::Normal).advance);
    EXPECT_EQ(copy.lineHeight(20), original.lineHeight(20));
}

}  // namespace
}  // namespace corvane
