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

engine::Result<> ReadSettingsText(std::string_view text, std::string_view fileName, TarskSDKSettings& out) {
    const std::string file(fileName);
    engine::JsonLimits limits;
    limits.maxBytes = kMaxSettingsBytes;
    engine::Result<engine::Json> parsed = engine::JsonText::Parse(text, limits);
    if (!parsed) return engine::Result<>::Fail(file + ": " + parsed.error());
    if (!parsed->is_object()) return engine::Result<>::Fail(file + ": the document is not an object");
    if (std::string unknown = UnknownMember(*parsed); !unknown.empty())
        return engine::Result<>::Fail(file + ": " + unknown);
    engine::JsonReader reader(file);
    TarskSDKSettings fresh;
    if (!reader.Read(*parsed, fresh)) return engine::Result<>::Fail(reader.error());
    out = std::move(fresh);
    return engine::Result<>::Ok();
}

engine::Result<> ReadSettingsFile(const std::string& path, TarskSDKSettings& out) {
    engine::Result<std::string> file = engine::Files::ReadAllText(path, kMaxSettingsBytes);
    if (!file) return engine::Result<>::Fail(file.error());
    return ReadSettingsText(file.value(), path, out);
}

void RegisterSettingsResource(std::string path) {
    engine::Resources::Register<TarskSDKSettings>(
        TarskSDKSettings::SETTING_RESOURCES_PATH, std::function<std::unique_ptr<TarskSDKSettings>()>([path] {
            auto settings = std::make_unique<TarskSDKSettings>();
            if (engine::Result<> result = ReadSettingsFile(path, *settings); !result)
                engine::Debug::LogError("SDK settings could not be read, every SDK service is off: " + result.error());
            return settings;
        }));
}

}  // namespace Pellaro::TarskSDK::Internal
