/*
 * Turns JSON into scene objects, prefabs, assets and plain values, guided by the registered types
 * and their shapes. For hierarchies, `Build` first makes the objects and components and notes each
 * in `unfilled_`, then `FillIn` sets their fields, so a reference can name an object that comes
 * later. Single values skip the first pass and go straight to `Read`, which translates JSON to a
 * value and checks it against the shape. The entry points work inside `DataReader::Run`, with a
 * new reader for each call, and `place_` tracks the position in the file for error messages.
 */
#include "engine/scene/scene_data.h"

#include <fmt/core.h>

#include "base/json.h"
#include "base/text.h"
#include "engine/assets/assets.h"
#include "script/convert.h"

namespace corvane {
namespace {

/// Reads one file. Hierarchies take two passes, so that fields can refer to objects further down.
class DataReader {
public:
    /// Runs `read`; a failure gains the file and the place, and destroys the objects made so far.
    template <class Read>
    static auto Run(const std::string& source, Read read) {
        DataReader reader;
        try {
            return read(reader);
        } catch (const std::exception& error) {
            for (const auto& root : reader.roots_) root->DestroyImmediate();
            // Cuts the leading dot: `.objects[0].name` is reported as `objects[0].name`. The place
            // is empty for a failure outside any step, such as a syntax error.
            const std::string place = reader.place_.empty() ? "" : ", at " + reader.place_.substr(1);
            throw Error(fmt::format("{}{}: {}", source, place, error.what()));
        }
    }

    std::vector<Ref<SceneObject>> Scene(const Json& json) {
        Within(".objects",
               [&] { Each(json.At("objects"), [&](const Json& root) { Build(root, nullptr); }); });
        return FillIn();
    }

    Ref<SceneObject> Prefab(const Json& json) {
        Build(json, nullptr);
        return FillIn().front();
    }

    Value Read(const Json& json, const Shape& shape) {
        Value value = json.IsNull() ? Value() : Translate(json, shape);
        if (Fit(value, shape) == kNoFit) {
            const TypeInfo* type = shape.declaredType();
            if (shape.kind == Shape::Kind::Integer && type && json.IsNumber())
                throw Error(fmt::format("{} has no value {}", type->name, json.Dump()));
            throw Error(fmt::format("expected {}, got {}", shape.Describe(), json.KindName()));
        }
        return value;
    }

private:
    // One object or component whose fields await the second pass. `json` points into the parsed
    // document, which must therefore outlive `FillIn`.
    struct Unfilled {
        Ref<EngineObject> target;
        SceneObject* owner;
        const Json* json;
        std::string place;
    };

    // The place is deliberately not restored when `read` throws.
    template <class Action>
    void Within(const std::string& step, Action read) {
        place_ += step;
        read();
        place_.resize(place_.size() - step.size());
    }

    template <class Action>
    void Each(const Json& array, Action read) {
        size_t index = 0;
        for (const Json& element : array.AsArray())
            Within(fmt::format("[{}]", index++), [&] { read(element); });
    }

    static const TypeInfo& TypeNamed(const Json& name) {
        const TypeInfo* type = Registry::FindLoosely(name.AsString());
        if (!type) throw Error("there is no type " + name.AsString());
        return *type;
    }

    void Build(const Json& json, Transform* parent) {
        const Ref<SceneObject> object = SceneObject::Create("", Residence::Stored);
        // Listed as a root until it has its parent, so that `Run` can destroy it if attaching it
        // fails.
        roots_.push_back(object);
        if (parent) {
            object->transform().SetParent(parent, false);
            roots_.pop_back();
        }
        // Set already in this pass, because `FindObject` looks objects up by name while the fields
        // are being filled.
        if (const Json* name = json.Find("name")) Within(".name", [&] { object->SetName(name->AsString()); });
        unfilled_.push_back({object, object, &json, place_});

        if (const Json* components = json.Find("components")) {
            Within(".components", [&] {
                Each(*components, [&](const Json& entry) {
                    unfilled_.push_back(
                        {&object->AddComponent(TypeNamed(entry.At("type"))), object, &entry, place_});
                });
            });
        }
        // After the components, since a `RectTransform` among them replaces the transform that the
        // children are attached to.
        if (const Json* children = json.Find("children")) {
            Within(".children",
                   [&] { Each(*children, [&](const Json& child) { Build(child, &object->transform()); }); });
        }
    }

    std::vector<Ref<SceneObject>> FillIn() {
        for (const Unfilled& entry : unfilled_) {
            // Puts back the place noted in `Build`, so errors name the entry in the file, and the
            // owner, from which relative references start.
            place_ = entry.place;
            owner_ = entry.owner;
            Value target = Value::OfObject(entry.target);
            SetFields(target, entry.target->type(), *entry.json);
        }
        return roots_;
    }

    void SetFields(Value& target, const TypeInfo& type, const Json& json) {
        const bool isSceneObject = &type == &TypeOf<SceneObject>();
        for (const auto& member : json.AsObject()) {
            const std::string& key = member.first;
            // Skips what is no field: the lists that `Build` has handled, and the `type` that
            // chose the class. A struct may have a field called `type`, so there the key is kept.
            if (isSceneObject ? key == "components" || key == "children" : key == "type" && target.AsObject())
                continue;
            Within("." + key, [&] { SetField(target, type, key, member.second); });
        }
        // Runs once the fields are set. An object nested in a field is read first, so its
        // `OnLoaded` comes before its owner's.
        if (Object* object = target.AsObject()) object->OnLoaded();
    }

    void SetField(Value& target, const TypeInfo& type, const std::string& key, const Json& json) {
        const Property* property = type.FindProperty(key);
        if (!property || property->isStatic) throw Error(fmt::format("{} has no field '{}'", type.name, key));

        // Settings that the owner already has keep their other defaults.
        if (json.IsObject() && !json.Find("type") && property->getter && IsPart(*property)) {
            // Filling the existing part needs no setter, so a read-only property works too. If the
            // part holds a = 1 and b = 2, {"b": 5} leaves a at 1. Without a part yet, the code
            // below makes a new object.
            Value part = property->Get(target);
            if (part.AsObject()) return SetFields(part, part.AsObject()->type(), json);
        }
        if (!property->setter) throw Error(fmt::format("{}.{} cannot be set", type.name, key));
        property->Set(target, Read(json, *property->shape));
    }

    /// Whether the property holds something that belongs to its owner, and is not an asset or a reference.
    static bool IsPart(const Property& property) {
        if (property.shape->kind != Shape::Kind::Object) return false;
        const TypeInfo& type = *property.shape->declaredType();
        return !type.IsA(TypeOf<EngineObject>()) ||
               (&type == &TypeOf<Transform>() && !property.shape->nullable);
    }

    // Converts only what JSON cannot say directly, such as constants by name, references and
    // objects. Whatever breaks out of the switch is passed on as it is, for `Fit` in `Read` to
    // accept or refuse.
    Value Translate(const Json& json, const Shape& shape) {
        const TypeInfo* type = shape.declaredType();
        switch (shape.kind) {
            case Shape::Kind::Integer:
                if (!type || !json.IsString()) break;
                if (const Value* value = type->constants.Find(json.AsString())) return *value;
                throw Error(fmt::format("{} has no value '{}'", type->name, json.AsString()));
            case Shape::Kind::Type: return Value::OfType(&TypeNamed(json));
            case Shape::Kind::Struct: return ReadStruct(json, *type);
            case Shape::Kind::Object:
                if (json.IsObject()) return ReadObject(json, *type);
                if (json.IsString() && type->IsA(TypeOf<EngineObject>()))
                    return Resolve(json.AsString(), *type);
                break;
            case Shape::Kind::List:
            case Shape::Kind::SharedList: {
                std::vector<Value> elements;
                Each(json, [&](const Json& element) { elements.push_back(Read(element, *shape.element)); });
                return Value::OfList(std::move(elements));
            }
            case Shape::Kind::Map: {
                Value::Record members;
                for (const auto& member : json.AsObject()) {
                    Within("." + member.first,
                           [&] { members.emplace_back(member.first, Read(member.second, *shape.element)); });
                }
                return Value::OfRecord(std::move(members));
            }
            default: break;
        }
        return Value::OfJson(json);
    }

    Value ReadStruct(const Json& json, const TypeInfo& type) {
        // An array holds constructor arguments, so [1, 2] calls the constructor with 1 and 2.
        // These elements do not go through `Read`.
        if (json.IsArray()) return type.constructor.Call(Value::OfJson(json).AsList());
        if (!json.IsObject()) return Value::OfJson(json);
        Value value = type.constructor.Call({});
        SetFields(value, type, json);
        return value;
    }

    Value ReadObject(const Json& json, const TypeInfo& expected) {
        const Json* name = json.Find("type");
        const TypeInfo& type = name ? TypeNamed(*name) : expected;
        if (!type.IsA(expected)) throw Error(fmt::format("expected {}, got {}", expected.name, type.name));
        // A component needs a scene object to sit on, which only `AddComponent` in `Build`
        // provides here.
        if (type.IsA(TypeOf<SceneComponent>()))
            throw Error("a " + type.name + " belongs in a list of components");
        Value value = Value::OfObject(type.Create());
        SetFields(value, type, json);
        return value;
    }

    // Tries the scene first and the assets second. Component types are sought only in the scene,
    // and types unrelated to `SceneObject` only among the assets; a `SceneObject` or one of its
    // bases may be either.
    Value Resolve(const std::string& reference, const TypeInfo& type) {
        const bool isComponent = type.IsA(TypeOf<SceneComponent>());
        const bool mayBeInScene = isComponent || TypeOf<SceneObject>().IsA(type);
        SceneObject* object = mayBeInScene ? FindObject(reference) : nullptr;
        // `StoreOf` is asked about the part before '#', so "a/b#c" is looked up as "a/b". With no
        // store for it, the reference is treated as a scene path that leads nowhere, and the error
        // below says so.
        if (!object && !isComponent &&
            (!mayBeInScene || Assets::StoreOf(reference.substr(0, reference.find('#'))))) {
            return Value::OfObject(Assets::Resolve(reference, type));
        }
        if (!object) throw Error("there is no object at " + reference);
        if (!isComponent) return Value::OfObject(object);
        if (const SceneComponent* component = object->GetComponent(type)) return Value::OfObject(component);
        throw Error(fmt::format("the object at {} has no {}", reference, type.name));
    }

    /// A path of names from the object being read, with "." and ".."; a leading "/" starts above the roots.
    SceneObject* FindObject(std::string_view path) const {
        // Only `FillIn` sets an owner, so data assets and single values cannot refer to scene
        // objects.
        if (!owner_) return nullptr;
        // Null stands for the level above the roots. From a root, "../B" goes up to null and then
        // finds the root B; from A/C, "../D" finds A/D. A path that ends at null names no object.
        Transform* at = path.starts_with('/') ? nullptr : &owner_->transform();
        for (const std::string_view step : Split(path, '/')) {
            if (step.empty() || step == ".") continue;
            if (step == "..") {
                at = at ? at->parent() : nullptr;
            } else if (!(at = at ? at->Find(step) : FindRoot(step))) {
                return nullptr;
            }
        }
        return at ? &at->sceneObject() : nullptr;
    }

    Transform* FindRoot(std::string_view name) const {
        for (const auto& root : roots_) {
            if (root->name() == name) return &root->transform();
        }
        return nullptr;
    }

    std::string place_;
    std::vector<Ref<SceneObject>> roots_;
    std::vector<Unfilled> unfilled_;
    SceneObject* owner_ = nullptr;
};

}  // namespace

std::vector<Ref<SceneObject>> ReadScene(const AssetFile& file) {
    // Parsed inside `Run`, so a syntax error also names the file.
    return DataReader::Run(file.path,
                           [&](DataReader& reader) { return reader.Scene(Json::Parse(file.bytes)); });
}

Ref<SceneObject> ReadPrefab(const AssetFile& file) {
    return DataReader::Run(file.path,
                           [&](DataReader& reader) { return reader.Prefab(Json::Parse(file.bytes)); });
}

Ref<EngineObject> ReadDataAsset(const AssetFile& file) {
    return DataReader::Run(file.path, [&](DataReader& reader) {
        const Json json = Json::Parse(file.bytes);
        // Demands a type, since the shape says only `EngineObject`.
        json.At("type");
        return FromValue<Ref<EngineObject>>(reader.Read(json, Convert<EngineObject>::shape));
    });
}

Value ReadData(const Json& json, const Shape& shape, const std::string& source) {
    return DataReader::Run(source, [&](DataReader& reader) { return reader.Read(json, shape); });
}

}  // namespace corvane
