/*
 * Carries a purchase from a request to a single answer, and grants what the service delivers.
 * BuyProductID stores the caller's handler, blocks input and starts the purchase; the service
 * replies through ProcessPurchase or OnPurchaseFailed, and Answer uses up the stored handler.
 * Deliveries that come too early are queued, and Update passes them to Grant later. The restoring
 * flag is false only from a request until its answer, which is how Grant tells a new purchase from
 * a restored one when it reports analytics. Start must run first, since requests are refused until
 * the service reports that it is initialised.
 */
#include "game/store/Purchaser.h"

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/progression/LevelManager.h"
#include "game/store/StoreManager.h"
#include "services/store/ReceiptSigning.h"

namespace {

constexpr std::string_view kTag = "Purchaser";

}  // namespace

Purchaser::Purchaser(store::IPurchasingService& service, StoreManager& storeManager, ISaveManager& saveManager,
                     engine::IPreferences& devicePreferences, Settings settings)
    : _service(&service),
      _storeManager(&storeManager),
      _saveManager(&saveManager),
      _preferences(&devicePreferences),
      _settings(std::move(settings)) {
    _storeManager->SetPurchaser(this);
}

Purchaser::~Purchaser() {
    // Clears the link only if it still points here, so another purchaser registered since then
    // stays in place.
    if (_storeManager->GetPurchaser() == this) _storeManager->SetPurchaser(nullptr);
}

void Purchaser::Start() {
    // A second call would register the products with the service again, so the flag is set before
    // anything else.
    if (_started) return;
    _started = true;
    std::vector<store::ProductDefinition> products;
    for (const auto& [type, info] : PurchaseCodes()) products.push_back({info.code, info.productType});
    _service->Initialize(*this, products);
}

bool Purchaser::GameReady() const { return _settings.gameReady ? _settings.gameReady() : MasterManager::Initialized(); }

void Purchaser::OnInitialized() {
    Logger::DebugLog(kTag, "OnInitialized: PASS");
    _initialised = true;
}

void Purchaser::OnInitializeFailed(const std::string& reason, const std::string& message) {
    if (message.empty()) {
        engine::EngineLog::Info("OnInitializeFailed InitializationFailureReason:" + reason);
    } else {
        engine::EngineLog::Info(fmt::format("OnInitializeFailed InitializationFailureReason: {0}, Message: {1}", reason, message));
    }
}

void Purchaser::PurchaseProduct(PurchaseTypes type, PurchaseResultDelegate handler) {
    auto info = FindPurchaseInfo(type);
    // A type with no entry goes on as an empty ID, so the handler is still answered by
    // BuyProductID rather than dropped.
    BuyProductID(info ? info->code : std::string(), std::move(handler));
}

void Purchaser::BuyProductID(const std::string& productId, PurchaseResultDelegate handler) {
    // Marks what follows as a purchase asked for by the player. Answer, or the refusal path at the
    // end, sets it back.
    _isRestoringPurchase = false;
    PurchaseResult result = PurchaseResult::NotInitialised;
    if (_initialised) {
        const store::StoreProduct* product = _service->GetProduct(productId);
        if (product != nullptr && product->availableToPurchase) {
            Logger::DebugLog(kTag, fmt::format("Purchasing product asychronously: '{0}'", productId));
            // Stored before the service is called, so a result delivered from inside
            // InitiatePurchase already finds its handler.
            _storedPurchaseResultHandler = std::move(handler);
            _inputBlocked = true;
            std::string error;
            if (!_service->InitiatePurchase(productId, error)) {
                engine::EngineLog::Info("Initiate purchase failed with error: " + error);
                // The purchase ends here, in order: blocker released, handler told.
                _releaseBlockerInFrames = 1;
                Answer(PurchaseResult::Failure, StoreManager::ConvertCodeToPurchaseType(productId));
            }
            // The request is now in the service's hands. Input stays blocked until a callback
            // schedules the release.
            return;
        }
        Logger::DebugLog(kTag, "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        Logger::DebugLogError(kTag, "BuyProductID: Failed to purchase product with ID " + productId +
                                        ", either is not found or is not available for purchase.");
        result = PurchaseResult::BadProductID;
    } else {
        Logger::DebugLog(kTag, "BuyProductID FAIL. Not initialised.");
    }
    // Only refusals that never reached the service get here. The handler was not moved into
    // storage on this path, so it is called directly instead of through Answer.
    _isRestoringPurchase = true;
    if (handler) handler(result, StoreManager::ConvertCodeToPurchaseType(productId));
}

std::string Purchaser::GetPrice(PurchaseTypes type) const {
    auto info = FindPurchaseInfo(type);
    const store::StoreProduct* product = _initialised && info ? _service->GetProduct(info->code) : nullptr;
    // The service is asked only once initialised; before that, or for an unknown type or a product
    // without a price, the label reads "Unavailable".
    return product != nullptr && product->hasPrice ? product->localizedPriceString : "Unavailable";
}

float Purchaser::GetPriceAsFloat(PurchaseTypes type) const {
    auto info = FindPurchaseInfo(type);
    const store::StoreProduct* product = _initialised && info ? _service->GetProduct(info->code) : nullptr;
    // 0 stands for "no price known" here, under the same conditions that make GetPrice return
    // "Unavailable".
    return product != nullptr && product->hasPrice ? static_cast<float>(product->localizedPrice) : 0.0f;
}

void Purchaser::Answer(PurchaseResult result, PurchaseTypes type) {
    // The slot is emptied and the flag reset before the handler runs, because the handler may
    // start another purchase. Doing either afterwards would wipe the new handler or mark the new
    // purchase as restored. The explicit null is needed because a moved-from std::function has no
    // guaranteed state.
    PurchaseResultDelegate handler = std::move(_storedPurchaseResultHandler);
    _storedPurchaseResultHandler = nullptr;
    _isRestoringPurchase = true;
    if (handler) handler(result, type);
}

store::PurchaseProcessingResult Purchaser::ProcessPurchase(const store::StoreProduct& product) {
    if (product.id.empty()) {
        engine::EngineLog::Info("Tried to process null product");
        return store::PurchaseProcessingResult::Complete;
    }
    Logger::DebugLog(kTag, "ProcessPurchase: " + product.id + ":" + product.transactionId);
    if (product.hasPrice) {
        Logger::DebugLog(kTag, "ProcessPurchase: " + fmt::format("{0}:{1}", product.isoCurrencyCode, product.localizedPrice));
    }
    // Input is freed whatever the grant decides, including when the delivery has to wait for the
    // game.
    _releaseBlockerInFrames = 1;
    if (!GameReady()) {
        // The managers an award reaches do not exist yet: keep it until the game scene is up.
        Logger::DebugLog(kTag, "ProcessPurchase: the game is not ready; " + product.id + " waits");
        // The stored handler is left alone, so the later Grant from Update can still answer it. If
        // one transaction is queued twice, the second copy finds the first one's mark and is
        // completed without another award.
        _waiting.push_back(product);
        return store::PurchaseProcessingResult::Pending;
    }
    return Grant(product);
}

std::set<std::string> Purchaser::CompletedTransactions() const {
    std::set<std::string> transactions;
    // Text that does not parse, or is not an array, counts as an empty list, and entries that are
    // not strings are skipped.
    std::optional<engine::Json> json =
        engine::TryParseJson(_preferences->GetString(CompletedTransactionsKey, "[]"), CompletedTransactionsKey);
    if (!json || !json->is_array()) return transactions;
    for (const engine::Json& id : *json) {
        if (id.is_string()) transactions.insert(id.get<std::string>());
    }
    return transactions;
}

void Purchaser::WriteCompletedTransactions(const std::set<std::string>& transactions) {
    engine::Json list = engine::Json::array();
    for (const std::string& id : transactions) list.push_back(id);
    // Only sets the value; Grant decides when the preferences are saved.
    _preferences->SetString(CompletedTransactionsKey, list.dump());
}

store::PurchaseProcessingResult Purchaser::Grant(const store::StoreProduct& product) {
    // The checks run from product to receipt to earlier grants, and nothing is changed until all
    // have passed. RestorePurchase is refused because it names the restore request, not something
    // that can be awarded.
    const std::optional<PurchaseTypes> type = FindPurchaseType(product.id);
    if (!type || *type == PurchaseTypes::RestorePurchase) {
        Logger::DebugLogError(kTag, "ProcessPurchase: " + product.id +
                                        " is not a product of the store; nothing granted, the purchase stays pending", true);
        Answer(PurchaseResult::Failure, StoreManager::ConvertCodeToPurchaseType(product.id));
        return store::PurchaseProcessingResult::Pending;
    }
    // The receipt is checked together with the product and transaction IDs, so it must come before
    // the transaction ID is looked up or recorded.
    if (!store::VerifyReceipt(product.receipt, product.id, product.transactionId, _settings.receiptPublicKeyHex)) {
        Logger::DebugLogError(kTag, "ProcessPurchase: the receipt of " + product.id + " (" + product.transactionId +
                                        ") does not verify; nothing granted", true);
        Answer(PurchaseResult::Failure, *type);
        return store::PurchaseProcessingResult::Pending;
    }
    std::set<std::string> completed = CompletedTransactions();
    // Reached when the service delivers again after a grant, for example because the game closed
    // before the service was told. Complete ends the redelivery, and no award or analytics event
    // is repeated.
    if (completed.count(product.transactionId) != 0) {
        Logger::DebugLog(kTag, "ProcessPurchase: " + product.transactionId + " was granted before; completing it");
        Answer(PurchaseResult::Success, *type);
        return store::PurchaseProcessingResult::Complete;
    }
    // The list's exact text is kept so that a failed award can put it back.
    const std::string before = _preferences->GetString(CompletedTransactionsKey, "[]");
    if (onStep) onStep(PurchaseStep::BeforeGrant);
    // A one-time product that is already owned is not awarded again, but its transaction is still
    // marked and completed. Consumables skip this test, since they can be bought repeatedly.
    const bool alreadyOwned = FindPurchaseInfo(*type)->productType == store::ProductKind::NonConsumable &&
                              _storeManager->HasPurchasedItem(*type);
    // The grant, its save and the transaction's mark reach the device in one write.
    _saveManager->BeginSaveBatch();
    completed.insert(product.transactionId);
    WriteCompletedTransactions(completed);
    // Starts true for an owned product; otherwise it stays false unless AwardProduct sets it.
    bool granted = alreadyOwned;
    if (!alreadyOwned) (void)_storeManager->AwardProduct(*type, &granted);
    if (!granted) {
        // The mark is taken back before the batch ends. If it stayed, the next delivery would be
        // treated as already granted and completed without an award.
        _preferences->SetString(CompletedTransactionsKey, before);
        _saveManager->EndSaveBatch();
        Logger::DebugLogError(kTag, "ProcessPurchase: " + product.id + " could not be granted; the purchase stays pending", true);
        Answer(PurchaseResult::Failure, *type);
        return store::PurchaseProcessingResult::Pending;
    }
    if (onStep) onStep(PurchaseStep::AfterGrantBeforeSave);
    _saveManager->EndSaveBatch();
    _saveManager->Save();
    // When the write fails, the award already exists in the running game, so the handler hears
    // Success, while Pending makes the service keep the purchase.
    if (!_preferences->Save()) {
        Logger::DebugLogError(kTag, "ProcessPurchase: the grant of " + product.id +
                                        " could not be written yet; the purchase stays pending", true);
        Answer(PurchaseResult::Success, *type);
        return store::PurchaseProcessingResult::Pending;
    }
    if (onStep) onStep(PurchaseStep::AfterSave);
    // Must be read before Answer below, which sets the flag back to true. The flag also starts as
    // true, so a delivery that no request in this session asked for is not reported as a new sale.
    if (_isRestoringPurchase) {
        engine::EngineLog::Info("[Purchaser] Restored purchase, skipping analytics.");
    } else {
        SendPurchaseAnalytics(product, *type);
    }
    if (_storedPurchaseResultHandler) {
        Answer(PurchaseResult::Success, *type);
    } else {
        Logger::DebugLog(kTag, "Not sending analytics for restored purchase " + product.id);
    }
    return store::PurchaseProcessingResult::Complete;
}

void Purchaser::SendPurchaseAnalytics(const store::StoreProduct& product, PurchaseTypes type) const {
    // The level comes from the setting if there is one, then from the level manager, and is 0 when
    // neither exists.
    const int level = _settings.campaignLevelIndex ? _settings.campaignLevelIndex()
                      : MasterManager::LevelManager() != nullptr ? MasterManager::LevelManager()->CurrentCampaignLevelIndex()
                                                                 : 0;
    AnalyticsManager::LogStoreItemPurchased(product.id, product.transactionId);
    // For transaction T1, product gems and level 7 the event is "item_purchased:T1:gems:Level_7".
    AnalyticsManager::SendDesignEvent(fmt::format("item_purchased:{0}:{1}:Level_{2}", product.transactionId, product.id, level));
    AnalyticsManager::SendIAPEvent(product.id, 1, static_cast<float>(product.localizedPrice), product.isoCurrencyCode,
                                   true, engine::EnumName(type));
    AnalyticsManager::SetPurchaseMade();
    engine::EngineLog::Info("[Purchaser] New purchase made.");
}

void Purchaser::OnPurchaseFailed(const store::StoreProduct& product, const std::string& reason,
                                 const std::string& message) {
    if (product.id.empty()) {
        engine::EngineLog::Info("Failed with null product");
        _releaseBlockerInFrames = 1;
        return;
    }
    if (message.empty()) {
        Logger::DebugLog(kTag, fmt::format("OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}", product.id, reason));
    } else {
        Logger::DebugLog(kTag, fmt::format("OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureDescription Message: {1}, "
                                           "PurchaseFailureDescription Reason: {2}, PurchaseFailureDescription ProductID: {3}",
                                           product.id, message, reason, product.id));
    }
    _releaseBlockerInFrames = 1;
    // Cleared here, so a later purchase's success cannot reach the screen that asked for this one.
    Answer(PurchaseResult::Failure, StoreManager::ConvertCodeToPurchaseType(product.id));
}

void Purchaser::Update() {
    // A callback sets the counter to 1; the next Update takes it to 0, unblocks input and parks it
    // at -1, where this test no longer passes.
    if (_releaseBlockerInFrames > 0 && --_releaseBlockerInFrames == 0) {
        _inputBlocked = false;
        _releaseBlockerInFrames = -1;
    }
    if (_waiting.empty() || !GameReady()) return;
    std::deque<store::StoreProduct> waiting;
    // The queue is swapped out first because Grant runs handlers, and a delivery arriving
    // meanwhile would change the deque during the loop. Such a delivery waits for the next Update.
    waiting.swap(_waiting);
    for (const store::StoreProduct& product : waiting) {
        // ProcessPurchase answered Pending for these, so the service needs a separate
        // confirmation. Those not completed are not queued again here; they remain pending with
        // the service.
        if (Grant(product) == store::PurchaseProcessingResult::Complete) _service->ConfirmPendingPurchase(product);
    }
}

bool Purchaser::HavePurchasesBeenRestored() const { return _preferences->GetInt(RestoredKey, 0) != 0; }

void Purchaser::SetHavePurchasesBeenRestored(bool value) {
    _preferences->SetInt(RestoredKey, value ? 1 : 0);
    // Saved at once, so the flag does not depend on some later save.
    _preferences->Save();
}

void Purchaser::RestorePurchases(PurchaseResultDelegate handler) {
    // After one successful restore on this device, later requests are answered AlreadyOwned
    // without contacting the service.
    if (HavePurchasesBeenRestored()) {
        Logger::DebugLog(kTag, "Purchases previously restored: True");
        if (handler) handler(PurchaseResult::AlreadyOwned, PurchaseTypes::RestorePurchase);
        return;
    }
    Logger::DebugLog(kTag, "Purchases previously restored: False");
    if (!_initialised) {
        Logger::DebugLog(kTag, "RestorePurchases FAIL. Not initialized.");
        if (handler) handler(PurchaseResult::NotInitialised, PurchaseTypes::RestorePurchase);
        return;
    }
    if (!_service->SupportsRestoreTransactions()) {
        Logger::DebugLog(kTag, "RestorePurchases FAIL. Not supported on this platform. Current = LocalStore");
        if (handler) handler(PurchaseResult::Failure, PurchaseTypes::RestorePurchase);
        return;
    }
    Logger::DebugLog(kTag, "RestorePurchases started ...");
    // The callback holds a plain pointer to this object, which must therefore outlive the restore.
    // The handler is copied into the callback rather than stored, so it hears only how the
    // sequence ended; restored products come in through ProcessPurchase one by one.
    _service->RestoreTransactions([this, handler](bool success, const std::string& error) {
        Logger::DebugLog(kTag, std::string("RestorePurchases continuing: ") + (success ? "True" : "False") +
                                   ". If no further messages, no purchases available to restore.");
        if (success) {
            Logger::DebugLog(kTag, "Flagging purchases as restored");
            // Set only on success, so a failed restore can be tried again.
            SetHavePurchasesBeenRestored(true);
            if (handler) handler(PurchaseResult::Success, PurchaseTypes::RestorePurchase);
        } else {
            Logger::DebugLog(kTag, "Failed to restore purchases: " + error);
            if (handler) handler(PurchaseResult::Failure, PurchaseTypes::RestorePurchase);
        }
    });
}
