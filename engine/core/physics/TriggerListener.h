#pragma once
// Implemented by components that want trigger contacts. When a trigger collider starts or stops
// overlapping another collider, the physics step calls every active, enabled listener on both objects,
// each with the collider of the other side. Enter comes once per contact; exit once when the overlap
// ends or either collider is switched off, deactivated or destroyed.

namespace engine {

class Collider;

class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
};

}  // namespace engine
