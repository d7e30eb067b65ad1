#pragma once
// Readable type names at run time: "Tarnwick.Managers.BattleTimeManager" for Tarnwick::Managers::BattleTimeManager.

#include <string>
#include <typeinfo>

namespace engine {

// The demangled name of a type with "::" written as ".".
std::string DemangledTypeName(const std::type_info& type);

template <typename T>
const std::string& TypeName() {
    static const std::string name = DemangledTypeName(typeid(T));
    return name;
}

}  // namespace engine
