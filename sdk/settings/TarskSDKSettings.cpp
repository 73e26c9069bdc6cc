#include "sdk/settings/TarskSDKSettings.h"

#include <memory>
#include <set>
#include <string_view>

#include "engine/core/Resources.h"
#include "engine/platform/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonCodec.h"
#include "engine/storage/JsonText.h"

namespace Pellaro::TarskSDK::Internal {
namespace {

// The asset is small; anything much larger is not a settings file.
constexpr std::size_t kMaxSettingsBytes = 256 * 1024;

template <class Record>
std::set<std::string_view> FieldNames() {
    std::set<std::string_view> names;
    std::apply([&](const auto&... field) { (names.insert(field.name), ...); }, Record::Fields());
    return names;
}

// A misspelt member would silently leave a service's value empty: refuse it.
std::string UnknownMember(const engine::Json& document) {
    static const std::set<std::string_view> settings = FieldNames<TarskSDKSettings>();
    static const std::set<std::string_view> custom = FieldNames<CustomRemoteConfigModel>();
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (!settings.contains(it.key())) return it.key() + ": unknown member";
        if (it.key() == "customRemoteConfig" && it->is_object())
            for (auto c = it->begin(); c != it->end(); ++c)
                if (!custom.contains(c.key())) return "customRemoteConfig." + c.key() + ": unknown member";
    }
    return {};
}

}  // namespace

TarskSDKSettings* TarskSDKSettings::Load() { return engine::Resources::Load<TarskSDKSettings>(SETTING_RESOURCES_PATH); }

engine::JsonResult ReadSettingsText(std::string_view text, std::string_view fileName, TarskSDKSettings& out) {
    const std::string file(fileName);
    engine::JsonLimits limits;
    limits.maxBytes = kMaxSettingsBytes;
    engine::JsonParseResult parsed = engine::JsonText::Parse(text, limits);
    if (!parsed) return {false, file + ": " + parsed.error};
    if (!parsed.value.is_object()) return {false, file + ": the document is not an object"};
    if (std::string unknown = UnknownMember(parsed.value); !unknown.empty()) return {false, file + ": " + unknown};
    engine::JsonReader reader;
    TarskSDKSettings fresh;
    if (!reader.Read(parsed.value, fresh)) return {false, file + ": " + reader.error()};
    out = std::move(fresh);
    return {};
}

engine::JsonResult ReadSettingsFile(const std::string& path, TarskSDKSettings& out) {
    engine::FileReadResult file = engine::Files::ReadAllText(path, kMaxSettingsBytes);
    if (!file) return {false, file.error};
    return ReadSettingsText(file.text, path, out);
}

void RegisterSettingsResource(std::string path) {
    engine::Resources::Register<TarskSDKSettings>(
        TarskSDKSettings::SETTING_RESOURCES_PATH, std::function<std::unique_ptr<TarskSDKSettings>()>([path] {
            auto settings = std::make_unique<TarskSDKSettings>();
            if (engine::JsonResult result = ReadSettingsFile(path, *settings); !result)
                engine::Debug::LogError("SDK settings could not be read, every SDK service is off: " + result.error);
            return settings;
        }));
}

}  // namespace Pellaro::TarskSDK::Internal
