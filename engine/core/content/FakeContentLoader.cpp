/*
 * Answers loads from a table of entries keyed by address, which the registering calls fill through
 * SetEntry. StartLoad creates an operation and either finishes it at once or parks it in the
 * pending list, depending on the entry's mode. SetProgress, Complete and Fail then act on the
 * parked operations of an address. Handles share those operations, so they see each change
 * directly.
 */
#include "engine/core/content/FakeContentLoader.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

void FakeContentLoader::RegisterFailure(std::string address, std::string error) {
    SetEntry(std::move(address), Mode::Failing, nullptr, typeid(void), {}, std::move(error));
}

void FakeContentLoader::SetEntry(std::string address, Mode mode, std::shared_ptr<void> asset, std::type_index type,
                                 std::string typeName, std::string error) {
    // Registering an address again replaces its content but keeps its load count, and loads
    // already pending stay in the list.
    Entry& entry = _entries[std::move(address)];
    entry.mode = mode;
    entry.asset = std::move(asset);
    entry.type = type;
    entry.typeName = std::move(typeName);
    entry.error = std::move(error);
}

std::shared_ptr<LoadOperation> FakeContentLoader::StartLoad(std::string_view address, std::type_index assetType,
                                                            const std::string& assetTypeName) {
    auto operation = std::make_shared<LoadOperation>(std::string(address), assetType, assetTypeName);
    auto it = _entries.find(address);
    if (it == _entries.end()) {
        operation->Fail(fmt::format("No content at address \"{}\"", address));
        return operation;
    }
    Entry& entry = it->second;
    // Counted before the mode and type checks, so failed loads count too; loads of an unknown
    // address do not.
    ++entry.loads;
    if (entry.mode == Mode::Failing) {
        operation->Fail(entry.error);
        return operation;
    }
    // The asset is stored as a void pointer and handles cast it back unchecked, so the type has to
    // match here.
    if (entry.type != assetType) {
        operation->Fail(fmt::format("The content at \"{}\" is a {}, not a {}", address, entry.typeName, assetTypeName));
        return operation;
    }
    if (entry.mode == Mode::Ready) {
        operation->Succeed(entry.asset);
        return operation;
    }
    _pending.push_back(operation);
    return operation;
}

// The loads leave the list before the caller finishes them, because completion callbacks may start
// or release loads and so change the list during a loop over it. The result keeps the order in
// which they were started.
std::vector<std::shared_ptr<LoadOperation>> FakeContentLoader::TakePending(std::string_view address) {
    std::vector<std::shared_ptr<LoadOperation>> taken;
    std::erase_if(_pending, [&](const std::shared_ptr<LoadOperation>& operation) {
        if (operation->Address() != address) return false;
        taken.push_back(operation);
        return true;
    });
    return taken;
}

void FakeContentLoader::SetProgress(std::string_view address, float progress) {
    for (const std::shared_ptr<LoadOperation>& operation : _pending) {
        if (operation->Address() == address) operation->SetProgress(progress);
    }
}

void FakeContentLoader::Complete(std::string_view address) {
    auto it = _entries.find(address);
    if (it == _entries.end()) return;
    // Ready first: a callback that loads the address again gets the asset at once.
    it->second.mode = Mode::Ready;
    // Copied before any callback runs, since a callback may register the address again.
    std::shared_ptr<void> asset = it->second.asset;
    for (const std::shared_ptr<LoadOperation>& operation : TakePending(address)) operation->Succeed(asset);
}

void FakeContentLoader::Fail(std::string_view address, std::string error) {
    // The entry's mode is left alone, so a callback that retries a pending address gets a new
    // waiting load, which this loop does not touch.
    for (const std::shared_ptr<LoadOperation>& operation : TakePending(address)) operation->Fail(error);
}

int FakeContentLoader::LoadCount(std::string_view address) const {
    auto it = _entries.find(address);
    return it == _entries.end() ? 0 : it->second.loads;
}

int FakeContentLoader::PendingCount(std::string_view address) const {
    return static_cast<int>(std::count_if(_pending.begin(), _pending.end(), [&](const auto& operation) {
        return operation->Address() == address;
    }));
}

void FakeContentLoader::Release(const LoadHandleBase& handle) {
    // A second release of the same load ends here: it warns and is not counted.
    if (!handle.IsValid()) {
        EngineLog::Warning(fmt::format("Release of a content handle that is not valid (\"{}\")", handle.Address()));
        return;
    }
    const std::shared_ptr<LoadOperation>& operation = handle.Operation();
    // Drops a load that is still waiting, so a later Complete cannot reach it; for a finished load
    // this finds nothing.
    std::erase(_pending, operation);
    operation->Release();
    ++_releaseCount;
}

}  // namespace engine
