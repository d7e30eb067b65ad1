/*
 * Gives each object a fresh id and a shared life token, whose pointer the destructor clears so
 * that remaining handles read null.
 */
#include "engine/core/Object.h"


namespace engine {

namespace {
std::uint64_t NextInstanceId() {
    static std::uint64_t next = 1;
    return next++;
}
}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : _name(std::move(name)), _instanceId(NextInstanceId()), _token(std::make_shared<detail::LifeToken>()) {
    _token->object = this;
}

Object::~Object() { _token->object = nullptr; }

}  // namespace engine
