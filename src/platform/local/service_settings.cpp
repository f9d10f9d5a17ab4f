/*
 * Turns the services' JSON settings into a ServiceSettings value, refusing unknown names and
 * values that do not fit. LoadServiceSettings parses the game's own file first, then lays the
 * player's file over it and parses the result again. Errors are raised through the JSON node
 * concerned, so the message can name the place. A mistake in the game's file reaches the caller,
 * while one in the player's file only costs that file its effect.
 */
#include "platform/local/service_settings.h"

#include "engine/core/file_util.h"
#include "engine/core/json_data.h"
#include "engine/core/log.h"
#include "platform/browser.h"

namespace Ostmere::Platform {

namespace {

// `k` comes in as the base, and a setting the node leaves out keeps its value from there. With a
// common fillRate of 0.5, a rewarded block of {"adLength": 10} ends up with fillRate 0.5 and
// adLength 10.
HouseAdKindSettings ReadKind(const Engine::JsonNode& node, HouseAdKindSettings k) {
    if (!node.raw().is_object()) node.Fail("expected an object");
    if (node.Has("loadDelay")) k.loadDelay = node["loadDelay"].FloatIn(0, 3600);
    if (node.Has("fillRate")) k.fillRate = node["fillRate"].FloatIn(0, 1);
    if (node.Has("noFillCode")) k.noFillCode = node["noFillCode"].Int();
    k.noFillMessage = node.StringOr("noFillMessage", k.noFillMessage);
    if (node.Has("showFailRate")) k.showFailRate = node["showFailRate"].FloatIn(0, 1);
    if (node.Has("showFailCode")) k.showFailCode = node["showFailCode"].Int();
    k.showFailMessage = node.StringOr("showFailMessage", k.showFailMessage);
    if (node.Has("retryDelay")) k.retryDelay = node["retryDelay"].FloatIn(0, 3600);
    if (node.Has("adLength")) k.adLength = node["adLength"].FloatIn(0, 600);
    k.revenue = node.DoubleOr("revenue", k.revenue);
    return k;
}

// A misspelt setting would silently do nothing; name it instead.
void CheckKnown(const Engine::JsonNode& node, std::initializer_list<const char*> known) {
    for (auto& [key, value] : node.Members()) {
        bool found = false;
        for (const char* k : known)
            found = found || key == k;
        // Raised on the member and not on its parent, so that the error points at the misspelt
        // name.
        if (!found) value.Fail("unknown setting");
    }
}

// The "ads" object accepts these names too, as common values. A new setting for the kinds has to
// be added here, to the list for "ads" and to ReadKind, or CheckKnown refuses it.
constexpr std::initializer_list<const char*> kKindKeys = {
    "loadDelay",    "fillRate",        "noFillCode", "noFillMessage", "showFailRate",
    "showFailCode", "showFailMessage", "retryDelay", "adLength",      "revenue"};

void CheckOneOf(const Engine::JsonNode& node, const std::string& value,
                std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
        if (value == a) return;
    std::string list;
    for (const char* a : allowed)
        list += (list.empty() ? "" : ", ") + std::string(a);
    node.Fail("'" + value + "' is not one of " + list);
}

}  // namespace

ServiceSettings ParseServiceSettings(const nlohmann::json& doc, const std::string& fileName) {
    Engine::JsonNode root(&doc, "", &fileName);
    // "about" is accepted but not read, which leaves room for a note in a format that has no
    // comments.
    CheckKnown(root, {"about", "ads", "cloud", "ids", "store", "legal"});
    ServiceSettings s;
    if (root.Has("ads")) {
        Engine::JsonNode ads = root["ads"];
        CheckKnown(ads,
                   {"initDelay", "networkName", "interstitial", "rewarded", "banner", "appOpen",
                    "mrec", "loadDelay", "fillRate", "noFillCode", "noFillMessage", "showFailRate",
                    "showFailCode", "showFailMessage", "retryDelay", "adLength", "revenue"});
        if (ads.Has("initDelay")) s.ads.initDelay = ads["initDelay"].FloatIn(0, 3600);
        s.ads.networkName = ads.StringOr("networkName", s.ads.networkName);
        // Built on the plain defaults, then used as the base of each kind below. Values therefore
        // rank in this order: the kind's own block, the common setting, the default.
        HouseAdKindSettings common = ReadKind(ads, HouseAdKindSettings{});
        struct Kind {
            const char* name;
            HouseAdKindSettings* into;
        };
        for (Kind k : {Kind{"interstitial", &s.ads.interstitial}, Kind{"rewarded", &s.ads.rewarded},
                       Kind{"banner", &s.ads.banner}, Kind{"appOpen", &s.ads.appOpen},
                       Kind{"mrec", &s.ads.mrec}}) {
            // A kind without a block still takes the common settings, so {"ads": {"fillRate":
            // 0.5}} alone reaches all five.
            if (!ads.Has(k.name)) {
                *k.into = common;
                continue;
            }
            CheckKnown(ads[k.name], kKindKeys);
            *k.into = ReadKind(ads[k.name], common);
        }
    }
    if (root.Has("cloud")) {
        Engine::JsonNode c = root["cloud"];
        CheckKnown(c, {"dependencies", "delay", "fetchOutcome", "fetchStatus", "failureReason",
                       "throttledEndTime", "remoteValues"});
        s.cloud.dependencies = c.StringOr("dependencies", s.cloud.dependencies);
        // The check runs only when the file names a value, because its error needs a node to point
        // at; the default is taken as it is. The other choices below work the same way.
        if (c.Has("dependencies"))
            CheckOneOf(
                c["dependencies"], s.cloud.dependencies,
                {"available", "unavailable-disabled", "unavailable-missing", "unavailable-other"});
        if (c.Has("delay")) s.cloud.delay = c["delay"].FloatIn(0, 3600);
        s.cloud.fetchOutcome = c.StringOr("fetchOutcome", s.cloud.fetchOutcome);
        if (c.Has("fetchOutcome"))
            CheckOneOf(c["fetchOutcome"], s.cloud.fetchOutcome,
                       {"completed", "canceled", "faulted"});
        s.cloud.fetchStatus = c.StringOr("fetchStatus", s.cloud.fetchStatus);
        if (c.Has("fetchStatus"))
            CheckOneOf(c["fetchStatus"], s.cloud.fetchStatus, {"success", "failure", "pending"});
        s.cloud.failureReason = c.StringOr("failureReason", s.cloud.failureReason);
        if (c.Has("failureReason"))
            CheckOneOf(c["failureReason"], s.cloud.failureReason, {"throttled", "error", "other"});
        s.cloud.throttledEndTime = c.StringOr("throttledEndTime", s.cloud.throttledEndTime);
        if (c.Has("remoteValues")) {
            Engine::JsonNode values = c["remoteValues"];
            // Null, lists and objects are refused, since the remote configuration hands out only
            // texts, bools and numbers. The values are then kept as raw JSON, so each one keeps
            // its type.
            for (auto& [key, v] : values.Members()) {
                const auto& raw = v.raw();
                if (!raw.is_string() && !raw.is_boolean() && !raw.is_number())
                    v.Fail("a remote value is a text, a bool or a number");
            }
            s.cloud.remoteValues = values.raw();
        }
    }
    if (root.Has("ids")) {
        Engine::JsonNode ids = root["ids"];
        CheckKnown(ids,
                   {"mediationAppKey", "appOpenAdUnit", "mrecAdUnit", "mediationPlatformName",
                    "appOpenNetworkName", "attributionDevKey", "attributionAppId", "packageName"});
        auto& i = s.ids;
        i.mediationAppKey = ids.StringOr("mediationAppKey", i.mediationAppKey);
        i.appOpenAdUnit = ids.StringOr("appOpenAdUnit", i.appOpenAdUnit);
        i.mrecAdUnit = ids.StringOr("mrecAdUnit", i.mrecAdUnit);
        i.mediationPlatformName = ids.StringOr("mediationPlatformName", i.mediationPlatformName);
        i.appOpenNetworkName = ids.StringOr("appOpenNetworkName", i.appOpenNetworkName);
        i.attributionDevKey = ids.StringOr("attributionDevKey", i.attributionDevKey);
        i.attributionAppId = ids.StringOr("attributionAppId", i.attributionAppId);
        i.packageName = ids.StringOr("packageName", i.packageName);
    }
    if (root.Has("store")) {
        Engine::JsonNode store = root["store"];
        CheckKnown(store, {"appPageUrl"});
        s.store.appPageUrl = store.StringOr("appPageUrl", s.store.appPageUrl);
        // Only an address given in the file is checked; without one the default stands.
        if (store.Has("appPageUrl") && !IsWebAddress(s.store.appPageUrl))
            store["appPageUrl"].Fail("the store page must be an http or https address");
    }
    if (root.Has("legal")) {
        Engine::JsonNode legal = root["legal"];
        CheckKnown(legal, {"privacyPolicyUrl"});
        s.legal.privacyPolicyUrl = legal.StringOr("privacyPolicyUrl", s.legal.privacyPolicyUrl);
        // Stricter than the store page: plain http is refused here.
        if (legal.Has("privacyPolicyUrl") && !IsSecureWebAddress(s.legal.privacyPolicyUrl))
            legal["privacyPolicyUrl"].Fail("the privacy policy must be an https address");
    }
    return s;
}

ServiceSettings LoadServiceSettings(const std::filesystem::path& designerFile,
                                    const std::filesystem::path& overrideFile) {
    Engine::JsonDoc designer = Engine::JsonDoc::Load(designerFile);
    nlohmann::json doc = designer.Root().raw();
    // Parsed alone before the player's file is looked at, so that there is a complete result to
    // fall back on. This stands outside the try block, so an error in the game's file is not
    // swallowed.
    ServiceSettings settings = ParseServiceSettings(doc, designer.file());
    if (overrideFile.empty() || !std::filesystem::exists(overrideFile)) return settings;
    // The player's file may be hand-edited: a mistake there is reported and ignored, never
    // allowed to stop the game.
    try {
        Engine::JsonDoc over = Engine::JsonDoc::Load(overrideFile);
        nlohmann::json merged = doc;
        const nlohmann::json& patch = over.Root().raw();
        // A common ad setting in the player's file means every kind, even one the game's own
        // file sets for itself: {"ads": {"fillRate": 0}} empties them all.
        if (patch.is_object() && patch.contains("ads") && patch["ads"].is_object() &&
            merged.contains("ads") && merged["ads"].is_object()) {
            for (const char* kind : {"interstitial", "rewarded", "banner", "appOpen", "mrec"}) {
                auto& mine = merged["ads"];
                if (!mine.contains(kind) || !mine[kind].is_object()) continue;
                // A kind's own value would win over the common one in ReadKind, so it is erased
                // first. If the game gives rewarded a fillRate of 0.9 and the player sets a common
                // 0, rewarded now inherits 0. Object values are passed over because they are
                // blocks for a single kind.
                for (auto& [key, value] : patch["ads"].items())
                    if (!value.is_object()) mine[kind].erase(key);
            }
        }
        // Merged after the erasing, so a value the player sets for one kind comes back in and
        // still beats the player's common one. In a merge patch null removes a member, which
        // returns that setting to its common value or default.
        merged.merge_patch(patch);
        // The assignment happens only if the whole merged document parses. One bad entry therefore
        // drops the player's entire file, and `settings` keeps the game's values.
        settings = ParseServiceSettings(merged, overrideFile.string());
        Engine::LogInfo("services: settings of {} laid over {}", overrideFile.string(),
                        designerFile.filename().string());
    } catch (const Engine::DataError& e) {
        Engine::LogWarning("services: {} ignored, the game's own settings stay: {}",
                           overrideFile.string(), e.what());
    }
    return settings;
}

}  // namespace Ostmere::Platform
