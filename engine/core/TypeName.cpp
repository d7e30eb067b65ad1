/*
 * Turns a type's runtime name into a dotted one by demangling it, dropping anonymous-namespace
 * qualifiers and rewriting the separators; if demangling fails, the mangled name goes through the
 * same steps.
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace engine {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the deleter must be free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Types of file-local namespaces read as their plain names.
    const std::string anonymous = "(anonymous namespace)::";
    // Must run before the separators change, since the pattern itself contains "::";
    // "a::(anonymous namespace)::B" becomes "a::B", then "a.B".
    for (std::size_t at = name.find(anonymous); at != std::string::npos; at = name.find(anonymous)) {
        name.erase(at, anonymous.size());
    }
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

}  // namespace engine
