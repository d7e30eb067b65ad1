#include "services/store/LocalStoreService.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <sodium.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "services/store/ReceiptSigning.h"

namespace store {
namespace {

constexpr std::string_view kTag = "[LocalStoreService] ";

void Error(std::string_view text) { engine::EngineLog::Error(std::string(kTag) + std::string(text)); }

std::optional<PurchaseOutcome> OutcomeFromName(std::string_view name) {
    if (name == "Succeed") return PurchaseOutcome::Succeed;
    if (name == "Fail") return PurchaseOutcome::Fail;
    if (name == "Defer") return PurchaseOutcome::Defer;
    if (name == "Redeliver") return PurchaseOutcome::Redeliver;
    return std::nullopt;
}

}  // namespace

LocalStoreSettings LocalStoreSettings::FromText(std::string_view text, std::string_view what) {
    LocalStoreSettings settings;
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    if (!json || !json->is_object()) {
        Error(fmt::format("{} is not a settings object; no products", what));
        return settings;
    }
    if (auto it = json->find("products"); it != json->end() && it->is_object()) {
        for (auto p = it->begin(); p != it->end(); ++p) {
            const engine::Json& entry = p.value();
            if (!entry.is_object()) continue;
            Price price;
            price.price = entry.value("price", 0.0);
            price.priceText = entry.value("priceText", std::string());
            price.currency = entry.value("currency", std::string());
            price.available = entry.value("available", true);
            settings.products[p.key()] = std::move(price);
        }
    }
    if (auto it = json->find("outcome"); it != json->end()) {
        auto outcome = it->is_string() ? OutcomeFromName(it->get<std::string>()) : std::nullopt;
        if (outcome) {
            settings.outcome = *outcome;
        } else {
            Error(fmt::format("{}: unknown outcome {}; purchases succeed", what, it->dump()));
        }
    }
    settings.initializeFails = json->value("initializeFails", false);
    settings.supportsRestore = json->value("supportsRestore", true);
    settings.restoreSucceeds = json->value("restoreSucceeds", true);
    settings.signingSeed = json->value("signingSeed", std::string());
    settings.ledgerFile = json->value("ledgerFile", std::string());
    return settings;
}

LocalStoreService::LocalStoreService(LocalStoreSettings settings) : _settings(std::move(settings)) {
    std::optional<KeyPair> keys =
        _settings.signingSeed.empty() ? GenerateKeyPair() : KeyPairFromSeed(_settings.signingSeed);
    if (!keys) {
        Error("The signing seed is malformed; receipts are signed with a key of this run only");
        keys = GenerateKeyPair();
    }
    if (keys) {
        _publicKeyHex = keys->publicKeyHex;
        _secretKeyHex = keys->secretKeyHex;
    }
}

void LocalStoreService::Initialize(IPurchasingListener& listener, const std::vector<ProductDefinition>& products) {
    _listener = &listener;
    if (_settings.initializeFails) {
        listener.OnInitializeFailed("PurchasingUnavailable", "The local store is set to fail its start");
        return;
    }
    _products.clear();
    for (const ProductDefinition& definition : products) {
        StoreProduct product;
        product.id = definition.id;
        product.kind = definition.kind;
        if (auto it = _settings.products.find(definition.id); it != _settings.products.end()) {
            product.availableToPurchase = it->second.available;
            product.hasPrice = true;
            product.localizedPrice = it->second.price;
            product.localizedPriceString = it->second.priceText;
            product.isoCurrencyCode = it->second.currency;
        }
        _products[definition.id] = product;
    }
    LoadLedger();
    _initialized = true;
    listener.OnInitialized();
    // Payments the game has not completed yet come again, oldest first.
    const std::vector<Transaction> pending = _pending;
    for (Transaction transaction : pending) {
        if (transaction.redeliver) {
            transaction.redeliver = false;
            for (Transaction& held : _pending) {
                if (held.transactionId == transaction.transactionId) held.redeliver = false;
            }
            SaveLedger();
        }
        Deliver(transaction);
    }
}

const StoreProduct* LocalStoreService::GetProduct(const std::string& productId) const {
    auto it = _products.find(productId);
    return it != _products.end() ? &it->second : nullptr;
}

std::string LocalStoreService::NewTransactionId() const {
    std::array<unsigned char, 8> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::string hex(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    hex.pop_back();
    return "LS-" + hex;
}

bool LocalStoreService::InitiatePurchase(const std::string& productId, std::string& error) {
    if (!_initialized || _listener == nullptr) {
        error = "The local store has not started";
        return false;
    }
    auto product = _products.find(productId);
    if (product == _products.end() || !product->second.availableToPurchase) {
        error = "Unknown or unavailable product " + productId;
        return false;
    }
    const PurchaseOutcome outcome = _nextOutcome.value_or(_settings.outcome);
    _nextOutcome.reset();
    if (outcome == PurchaseOutcome::Fail) {
        _listener->OnPurchaseFailed(product->second, "UserCancelled", "The local store is set to fail this purchase");
        return true;
    }
    Transaction transaction;
    transaction.productId = productId;
    transaction.transactionId = NewTransactionId();
    transaction.receipt = SignReceipt(productId, transaction.transactionId, _secretKeyHex);
    transaction.deferred = outcome == PurchaseOutcome::Defer;
    transaction.redeliver = outcome == PurchaseOutcome::Redeliver;
    // Paid: on the ledger before anything is delivered, so a crash from here on loses nothing.
    _pending.push_back(transaction);
    SaveLedger();
    if (transaction.deferred) {
        _listener->OnPurchaseFailed(product->second, "PurchaseDeferred", "Awaiting approval; delivered when approved");
        return true;
    }
    Deliver(transaction);
    return true;
}

void LocalStoreService::ApproveDeferred() {
    const std::vector<Transaction> pending = _pending;
    for (const Transaction& transaction : pending) {
        if (transaction.deferred) Deliver(transaction);
    }
}

void LocalStoreService::Deliver(const Transaction& transaction) {
    if (_listener == nullptr) return;
    auto known = _products.find(transaction.productId);
    StoreProduct product;
    if (known != _products.end()) {
        product = known->second;
    } else {
        product.id = transaction.productId;
    }
    product.transactionId = transaction.transactionId;
    product.receipt = transaction.receipt;
    if (_listener->ProcessPurchase(product) == PurchaseProcessingResult::Complete) Finish(transaction.transactionId);
}

void LocalStoreService::ConfirmPendingPurchase(const StoreProduct& product) { Finish(product.transactionId); }

void LocalStoreService::Finish(const std::string& transactionId) {
    auto it = std::find_if(_pending.begin(), _pending.end(),
                           [&](const Transaction& t) { return t.transactionId == transactionId; });
    if (it == _pending.end()) return;
    Transaction done = *it;
    if (done.redeliver) {
        // Kept for one more delivery at the next start.
        it->deferred = false;
        SaveLedger();
        return;
    }
    _pending.erase(it);
    auto product = _products.find(done.productId);
    const bool restorable = product != _products.end() && product->second.kind != ProductKind::Consumable;
    const bool owned = std::any_of(_owned.begin(), _owned.end(),
                                   [&](const Transaction& t) { return t.productId == done.productId; });
    if (restorable && !owned) {
        done.deferred = false;
        _owned.push_back(done);
    }
    SaveLedger();
}

void LocalStoreService::RestoreTransactions(RestoreCallback callback) {
    if (!_initialized || !_settings.supportsRestore) {
        if (callback) callback(false, "Restoring is not available");
        return;
    }
    const std::vector<Transaction> owned = _owned;
    for (const Transaction& transaction : owned) Deliver(transaction);
    if (callback) callback(_settings.restoreSucceeds, _settings.restoreSucceeds ? "" : "The local store is set to fail restores");
}

void LocalStoreService::LoadLedger() {
    _pending.clear();
    _owned.clear();
    if (_settings.ledgerFile.empty()) return;
    std::ifstream in(_settings.ledgerFile, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    std::optional<engine::Json> json = engine::TryParseJson(text.str(), "local store ledger");
    if (!json || !json->is_object()) {
        Error("The ledger cannot be read; it starts empty");
        return;
    }
    auto read = [](const engine::Json& list, std::vector<Transaction>& into) {
        if (!list.is_array()) return;
        for (const engine::Json& entry : list) {
            if (!entry.is_object()) continue;
            Transaction t;
            t.productId = entry.value("productId", std::string());
            t.transactionId = entry.value("transactionId", std::string());
            t.receipt = entry.value("receipt", std::string());
            t.deferred = entry.value("deferred", false);
            t.redeliver = entry.value("redeliver", false);
            if (!t.transactionId.empty()) into.push_back(std::move(t));
        }
    };
    if (auto it = json->find("pending"); it != json->end()) read(*it, _pending);
    if (auto it = json->find("owned"); it != json->end()) read(*it, _owned);
}

void LocalStoreService::SaveLedger() const {
    if (_settings.ledgerFile.empty()) return;
    auto write = [](const std::vector<Transaction>& list) {
        engine::Json array = engine::Json::array();
        for (const Transaction& t : list) {
            array.push_back({{"productId", t.productId},
                             {"transactionId", t.transactionId},
                             {"receipt", t.receipt},
                             {"deferred", t.deferred},
                             {"redeliver", t.redeliver}});
        }
        return array;
    };
    const engine::Json json = {{"pending", write(_pending)}, {"owned", write(_owned)}};
    // Written beside and renamed over, so a crash leaves the old ledger or the new one, never half of one.
    const std::filesystem::path temporary = _settings.ledgerFile.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json.dump();
        out.flush();
        if (!out) {
            Error("The ledger could not be written");
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, _settings.ledgerFile, error);
    if (error) Error("The ledger could not be replaced: " + error.message());
}

}  // namespace store
