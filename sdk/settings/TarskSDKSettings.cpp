/*
 * Reads the settings JSON in steps that stop at the first failure: limit the size, parse, check
 * member names, then fill a fresh record. ReadSettingsFile only adds the file access in front of
 * ReadSettingsText. RegisterSettingsResource ties this to the resource path that Load asks for.
 */
#include "sdk/settings/TarskSDKSettings.h"

#include <memory>
#include <tuple>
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

// A misspelt member would silently leave a service's value empty: only the record's own
// members are allowed.
template <class Record>
bool OnlyFieldsOf(engine::JsonReader& reader, const engine::Json& object) {
    // The allowed names are unpacked from Fields(), so a field added there is accepted here
    // without a second list.
    return std::apply([&](const auto&... field) { return reader.Object(object, {field.name...}); }, Record::Fields());
}

}  // namespace

TarskSDKSettings* TarskSDKSettings::Load() { return engine::Resources::Load<TarskSDKSettings>(SETTING_RESOURCES_PATH); }

engine::Result<> ReadSettingsText(std::string_view text, std::string_view fileName, TarskSDKSettings& out) {
    const std::string file(fileName);
    engine::JsonLimits limits;
    limits.maxBytes = kMaxSettingsBytes;
    engine::Result<engine::Json> parsed = engine::JsonText::Parse(text, limits);
    if (!parsed) return engine::Result<>::Fail(file + ": " + parsed.error());
    engine::JsonReader reader(file);
    TarskSDKSettings fresh;
    if (OnlyFieldsOf<TarskSDKSettings>(reader, *parsed)) {
        // The outer check covers only top-level names, so the nested object needs its own; the
        // scope adds its name to the reader's position for errors.
        if (const engine::Json* custom = reader.OptionalMember(*parsed, "customRemoteConfig")) {
            engine::JsonReader::Scope scope(reader, "customRemoteConfig");
            OnlyFieldsOf<CustomRemoteConfigModel>(reader, *custom);
        }
    }
    // The reader is tested first, so a name error from either check above is reported before any
    // field is filled.
    if (!reader || !reader.Read(*parsed, fresh)) return engine::Result<>::Fail(reader.error());
    // Assigned only after everything succeeded, which is what keeps the caller's record unchanged
    // on failure.
    out = std::move(fresh);
    return engine::Result<>::Ok();
}

engine::Result<> ReadSettingsFile(const std::string& path, TarskSDKSettings& out) {
    engine::Result<std::string> file = engine::Files::ReadAllText(path, kMaxSettingsBytes);
    if (!file) return engine::Result<>::Fail(file.error());
    return ReadSettingsText(file.value(), path, out);
}

void RegisterSettingsResource(std::string path) {
    // The loader runs later than this call, so it captures its own copy of the path.
    engine::Resources::Register<TarskSDKSettings>(
        TarskSDKSettings::SETTING_RESOURCES_PATH, std::function<std::unique_ptr<TarskSDKSettings>()>([path] {
            auto settings = std::make_unique<TarskSDKSettings>();
            // A failed read leaves the new object at its defaults, and it is still returned, so
            // callers get settings with every switch off instead of null.
            if (engine::Result<> result = ReadSettingsFile(path, *settings); !result)
                engine::Debug::LogError("SDK settings could not be read, every SDK service is off: " + result.error());
            return settings;
        }));
}

}  // namespace Pellaro::TarskSDK::Internal
