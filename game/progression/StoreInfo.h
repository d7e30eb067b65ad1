#pragma once
// The store catalogue, an editor data asset; the registry works on a run-time copy of it. A stand-in
// until the store lands.

#include <memory>
#include <string>
#include <vector>

struct StoreInfo {
    std::vector<std::string> calls;
    bool isRuntimeCopy = false;

    void Initialise() { calls.emplace_back("Initialise"); }
    [[nodiscard]] std::shared_ptr<StoreInfo> RuntimeCopy() const {
        auto copy = std::make_shared<StoreInfo>(*this);
        copy->isRuntimeCopy = true;
        return copy;
    }
};
