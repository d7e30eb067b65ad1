#pragma once
// The typed save store's contract: every persistent value by SavedValueName, typed getters and setters,
// JSON values as shared objects that callers change in place and hand back, and an explicit Save.
// Setters change memory only; nothing reaches the device before Save.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Json.h"
#include "engine/core/TypeName.h"
#include "game/core/SavedValueName.h"

// A setter used on a member of another kind: "{0} is not {1} type, it is {2}".
class SavedValueTypeError final : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// GetJson asked for another type than the one the member's object has.
class SavedValueCastError final : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A getter asked for a member of another kind: the store has no such entry.
class SavedValueMissingError final : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// How the store reads and writes one caller type T as JSON (with the convention of engine/core/Json.h).
struct JsonObjectType {
    std::type_index type;
    const std::string& (*name)();
    std::shared_ptr<void> (*read)(const engine::Json& json);  // null JSON gives a null object
    engine::Json (*write)(const void* object);
    std::shared_ptr<void> (*make)();  // a default-made T

    template <typename T>
    static const JsonObjectType& Of();
};

// One JSON value turned into an object: the shared object and its type, or a null object.
class JsonObject {
public:
    JsonObject() = default;
    JsonObject(std::shared_ptr<void> object, const JsonObjectType& type) : _object(std::move(object)), _type(&type) {}

    template <typename T>
    static JsonObject From(std::shared_ptr<T> object) {
        return JsonObject(std::static_pointer_cast<void>(std::move(object)), JsonObjectType::Of<T>());
    }

    // The object as a T (null when the object is null); SavedValueCastError when it is of another type.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> As() const;

    [[nodiscard]] bool IsNull() const { return _object == nullptr; }
    [[nodiscard]] const JsonObjectType* Type() const { return _type; }
    // The compact JSON text; "null" for a null object.
    [[nodiscard]] std::string Serialize() const;

private:
    std::shared_ptr<void> _object;
    const JsonObjectType* _type = nullptr;
};

class ISaveManager {
public:
    using SavedHandler = std::function<void()>;
    using HandlerId = int;

    virtual ~ISaveManager() = default;

    // OnSaved: raised after a Save that wrote something. Add returns the id that Remove takes.
    virtual HandlerId AddOnSaved(SavedHandler handler) = 0;
    virtual void RemoveOnSaved(HandlerId id) = 0;

    virtual void Save() = 0;

    // A batch holds every Save made inside it and runs one Save when the outermost batch ends, so that a
    // change spread over several owners (a store purchase's grant) reaches the device whole or not at all.
    virtual void BeginSaveBatch() {}
    virtual void EndSaveBatch() {}

    virtual void SetFloat(SavedValueName name, float value) = 0;
    virtual void SetInt(SavedValueName name, int value) = 0;
    virtual void SetBool(SavedValueName name, bool value) = 0;
    virtual void SetString(SavedValueName name, std::string_view value) = 0;

    // Keeps the given object itself (shared with the caller) and marks the member changed.
    template <typename T>
    void SetJson(SavedValueName name, std::shared_ptr<T> value) {
        SetJsonObject(name, JsonObject::From(std::move(value)));
    }

    [[nodiscard]] virtual float GetFloat(SavedValueName name) const = 0;
    [[nodiscard]] virtual int GetInt(SavedValueName name) const = 0;
    [[nodiscard]] virtual bool GetBool(SavedValueName name) const = 0;
    [[nodiscard]] virtual std::string GetString(SavedValueName name) const = 0;

    // The member's one shared object, read from its stored text on first request. A stored text that is not
    // JSON, or not of T's form, is kept aside and the member starts again from its default (see SaveManager).
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> GetJson(SavedValueName name) {
        return GetJsonObject(name, JsonObjectType::Of<T>()).template As<T>();
    }

    [[nodiscard]] virtual std::string GetPrefsKey(SavedValueName name) const = 0;
    [[nodiscard]] virtual bool IsDefault(SavedValueName name) = 0;
    virtual void SetDefault(SavedValueName name) = 0;
    virtual void SetSerializedObject(SavedValueName name, std::string_view text) = 0;
    [[nodiscard]] virtual std::string GetSerializedObject(SavedValueName name) = 0;

    // The untyped forms behind GetJson and SetJson, for stores that wrap or stand in for another.
    virtual JsonObject GetJsonObject(SavedValueName name, const JsonObjectType& type) = 0;
    virtual void SetJsonObject(SavedValueName name, JsonObject object) = 0;
};

// --- templates ---

template <typename T>
const JsonObjectType& JsonObjectType::Of() {
    static const JsonObjectType type{
        std::type_index(typeid(T)),
        &engine::TypeName<T>,
        [](const engine::Json& json) -> std::shared_ptr<void> {
            if (json.is_null()) return nullptr;
            return std::make_shared<T>(json.template get<T>());
        },
        [](const void* object) -> engine::Json {
            if (object == nullptr) return engine::Json();
            return engine::Json(*static_cast<const T*>(object));
        },
        []() -> std::shared_ptr<void> { return std::make_shared<T>(); },
    };
    return type;
}

template <typename T>
std::shared_ptr<T> JsonObject::As() const {
    if (_object == nullptr) return nullptr;
    if (_type->type != std::type_index(typeid(T))) {
        throw SavedValueCastError("Unable to cast object of type '" + _type->name() + "' to type '" +
                                  engine::TypeName<T>() + "'.");
    }
    return std::static_pointer_cast<T>(_object);
}

inline std::string JsonObject::Serialize() const {
    if (_object == nullptr || _type == nullptr) return "null";
    return engine::ToJsonText(_type->write(_object.get()));
}
