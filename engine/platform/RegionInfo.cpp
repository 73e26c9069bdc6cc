/*
 * Resolves two-letter region codes to English names through a table that is loaded at the first
 * lookup and then shared. A lookup upper-cases the code, checks its shape and only then asks for
 * the table, so malformed text never causes a file read. The device region is a code from an
 * injected value or the environment, put through the same lookup. The table, its path and the
 * injected region sit in one static state behind one mutex, which is not recursive, so no lookup
 * may start while it is held.
 */
#include "engine/platform/RegionInfo.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace engine {
namespace {

using Table = std::unordered_map<std::string, std::string>;

// Bounds on what is accepted from the table file: its size, the length of its list and the length
// of one name.
constexpr std::size_t kMaxTableBytes = 1024u * 1024u;
constexpr std::size_t kMaxEntries = 1000;
constexpr std::size_t kMaxNameBytes = 128;

// The names a consent check compares against; also the fallback table.
struct BuiltIn {
    const char* code;
    const char* name;
};
constexpr BuiltIn kBuiltIn[] = {
    {"AT", "Austria"},     {"BE", "Belgium"},   {"BG", "Bulgaria"},       {"HR", "Croatia"},
    {"CY", "Cyprus"},      {"CZ", "Czechia"},   {"DK", "Denmark"},        {"EE", "Estonia"},
    {"FI", "Finland"},     {"FR", "France"},    {"DE", "Germany"},        {"GR", "Greece"},
    {"HU", "Hungary"},     {"IE", "Ireland"},   {"IT", "Italy"},          {"LV", "Latvia"},
    {"LT", "Lithuania"},   {"LU", "Luxembourg"}, {"MT", "Malta"},         {"NL", "Netherlands"},
    {"PL", "Poland"},      {"PT", "Portugal"},  {"RO", "Romania"},        {"SK", "Slovakia"},
    {"SI", "Slovenia"},    {"ES", "Spain"},     {"SE", "Sweden"},         {"GB", "United Kingdom"},
    {"US", "United States"},
};

// The mutex guards all the other fields. table is null until the first lookup. regionInjected is
// separate from injectedRegion because an injected nullopt means "no region", while no injection
// at all means the environment decides.
struct State {
    std::mutex mutex;
    std::shared_ptr<const Table> table;
    std::string tablePath;
    bool regionInjected = false;
    std::optional<std::string> injectedRegion;
};

State& GetState() {
    static State state;
    return state;
}

bool IsUpperCode(std::string_view s) {
    return s.size() == 2 && s[0] >= 'A' && s[0] <= 'Z' && s[1] >= 'A' && s[1] <= 'Z';
}

// On failure error holds the end of a sentence that the caller starts with the path, as in "region
// table X cannot be opened".
bool ReadTable(const std::string& path, Table& table, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    std::string text;
    char buffer[16384];
    // The last read usually comes up short and fails the stream, yet gcount still gives the bytes
    // it got, so the tail of the file is kept. Checking the size after each block means an
    // oversized file is given up after at most one block too many.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxTableBytes) {
            error = "is larger than " + std::to_string(kMaxTableBytes) + " bytes";
            return false;
        }
    }
    // The false turns exceptions off: malformed JSON comes back as a discarded value, which the
    // next test catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "is not a JSON object";
        return false;
    }
    auto list = doc.find("3166-1");
    if (list == doc.end() || !list->is_array() || list->size() > kMaxEntries) {
        error = "has no list \"3166-1\" of at most " + std::to_string(kMaxEntries) + " entries";
        return false;
    }
    for (const auto& entry : *list) {
        if (!entry.is_object()) continue;
        auto code = entry.find("alpha_2");
        auto name = entry.find("name");
        // An entry of the wrong shape is skipped by itself and does not fail the file; the same
        // goes for the checks on code and name below.
        if (code == entry.end() || name == entry.end() || !code->is_string() || !name->is_string()) continue;
        const auto& c = code->get_ref<const std::string&>();
        const auto& n = name->get_ref<const std::string&>();
        if (!IsUpperCode(c) || n.empty() || n.size() > kMaxNameBytes) continue;
        // If a code appears twice, the later entry wins.
        table[c] = n;
    }
    if (table.empty()) {
        error = "holds no usable entries";
        return false;
    }
    return true;
}

std::shared_ptr<const Table> LoadTable(const std::string& path) {
    auto table = std::make_shared<Table>();
    std::string error;
    if (!ReadTable(path, *table, error)) {
        Debug::LogError("region table " + path + " " + error + "; using the built-in table of " +
                        std::to_string(std::size(kBuiltIn)) + " regions");
        table->clear();
    }
    // Runs after the file is read, so these entries overwrite the file's spelling; after a failed
    // read they are the whole table.
    for (const BuiltIn& b : kBuiltIn) (*table)[b.code] = b.name;
    return table;
}

// Loading under the lock makes simultaneous first callers share one read. The fallback table is
// stored as well, so a failed read is logged once and not tried again until the path is set anew.
// Callers hold a shared pointer, so their table outlives a reset.
std::shared_ptr<const Table> CurrentTable() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    if (!s.table) s.table = LoadTable(s.tablePath.empty() ? RegionInfo::kIsoCodesPath : s.tablePath);
    return s.table;
}

// The text as it may appear in a message: short, with control bytes escaped.
std::string Printable(std::string_view text) {
    std::string out;
    // Works on bytes, not characters: at most 16 are shown, and each one outside printable ASCII
    // becomes four characters, so an é in UTF-8 reads \xC3\xA9.
    for (std::size_t i = 0; i < text.size() && i < 16; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f) {
            static const char* hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > 16) out += "...";
    return out;
}

}  // namespace

RegionInfo::RegionInfo(std::string code, std::string englishName)
    : code_(std::move(code)), englishName_(std::move(englishName)) {}

// Only ASCII letters are changed, so " de" keeps its blank and fails the length check. error is
// written only on failure, and quotes the text as it was passed in.
std::optional<RegionInfo> RegionInfo::TryCreate(std::string_view name, std::string* error) {
    std::string code(name);
    for (char& c : code)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (IsUpperCode(code)) {
        auto table = CurrentTable();
        auto it = table->find(code);
        if (it != table->end()) return RegionInfo(code, it->second);
    }
    if (error != nullptr) *error = "Region name '" + Printable(name) + "' is not supported.";
    return std::nullopt;
}

// TryCreate builds its result with the private two-argument constructor, so this does not call
// itself.
RegionInfo::RegionInfo(std::string_view name) {
    std::string error;
    auto region = TryCreate(name, &error);
    if (!region) throw std::invalid_argument(error);
    *this = std::move(*region);
}

std::optional<RegionInfo> RegionInfo::CurrentRegion() {
    std::optional<std::string> code;
    bool injected = false;
    {
        State& s = GetState();
        // The values are copied out and the lock released before TryCreate, which takes the same
        // mutex to reach the table and would deadlock here.
        std::lock_guard lock(s.mutex);
        injected = s.regionInjected;
        code = s.injectedRegion;
    }
    if (!injected) {
        const char* env = std::getenv("VELLMARK_REGION");
        // A variable set to the empty string counts as unset, so it gives no region and no
        // warning.
        if (env != nullptr && *env != '\0') code = env;
    }
    if (!code) return std::nullopt;
    std::string error;
    auto region = TryCreate(*code, &error);
    if (!region)
        Debug::LogWarning(std::string("device region ") + (injected ? "" : "from VELLMARK_REGION ") +
                          "ignored: " + error);
    return region;
}

void RegionInfo::SetCurrentRegion(std::optional<std::string> code) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.regionInjected = true;
    s.injectedRegion = std::move(code);
}

void RegionInfo::ResetCurrentRegion() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.regionInjected = false;
    s.injectedRegion.reset();
}

void RegionInfo::SetTablePathForTesting(std::string path) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.tablePath = std::move(path);
    // Dropping the table is what makes the next lookup read the new path.
    s.table.reset();
}

}  // namespace engine
