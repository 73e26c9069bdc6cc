/*
 * Turns level JSON into a checked LevelData, or into an error that names the field at fault. Parse
 * and Load differ only in how they fill the document; both go through ReadLevel, which hands it to
 * a Parser. The Parser walks the document record by record, and all its methods report to one
 * shared JsonReader, whose Scope objects build up the field path. Reading mostly carries on after
 * a failure, so checks that depend on earlier values ask ok() first. A level with a recorded error
 * is dropped whole.
 */
#include "gameplay/levels/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/math/Quaternion.h"
#include "engine/physics/LayerMask.h"
#include "engine/storage/JsonReader.h"
#include "gameplay/common/EnumNames.h"

namespace Vellmark {
namespace {

using engine::Json;
using engine::JsonReader;
using engine::Vector3;
using Members = JsonReader::Members;

// Coordinates beyond this are authoring mistakes, not levels.
constexpr float kMaxCoordinate = 10000.0f;
// Cells of the navigation grid along one axis; keeps a hostile file from asking
// for a grid that would exhaust memory.
constexpr float kMaxGridCells = 4096.0f;
// The navigation build of a level: its surfaces, and the cells it voxelises (each
// surface's grid, plus the cells under every box, which is where the build spends its
// time and memory). The largest authored level uses under half of it.
constexpr std::size_t kMaxNavSurfaces = 4;
// A double, like the running total it is compared with, so large cell counts cannot overflow an
// integer before the check.
constexpr double kMaxNavCells = 1000000.0;
constexpr int kNavTileSize = 64;

// Left undefined on purpose for other types: calling Parser::Enum with an enum that has no
// specialisation below does not compile.
template <class E>
struct EnumNoun;
template <> struct EnumNoun<EnemyBehaviourType> { static constexpr std::string_view noun = "a behaviour"; };
template <> struct EnumNoun<EnemyType> { static constexpr std::string_view noun = "an enemy type"; };
template <> struct EnumNoun<WeaponType> { static constexpr std::string_view noun = "a weapon type"; };
template <> struct EnumNoun<LocationType> { static constexpr std::string_view noun = "a location type"; };
template <> struct EnumNoun<SurfaceType> { static constexpr std::string_view noun = "a surface type"; };
template <> struct EnumNoun<ZoneType> { static constexpr std::string_view noun = "a zone type"; };

std::string Quoted(std::string_view s) { return JsonReader::Quote(s); }

// Reads one document. Errors gather in its reader, so each file needs a fresh Parser.
class Parser {
public:
    explicit Parser(std::string_view fileName) : r_(fileName) {}

    bool ok() const { return r_.ok(); }
    // "<file>: <field path>: <what>"
    const std::string& Error() const { return r_.error(); }
    // Lets ReadLevel open the document with the same reader, so that syntax and file errors show
    // up in ok() and Error() like field errors do.
    JsonReader& reader() { return r_; }

    // The member list and the reads below belong together: a member that is read but not listed
    // would be refused as unknown, and one that is listed but not read would be silently ignored.
    void Level(const Json& doc, LevelData& out) {
        if (!Object(doc, {"name", "money", "bonus", "playerSpawnPoint", "navMesh", "environment", "zones",
                          "stairs", "locations"}))
            return;
        Text(doc, "name", out.name);
        Int(doc, "money", out.money, 0, 1000000);
        Int(doc, "bonus", out.bonus, 0, 1000000);
        Pose(doc, "playerSpawnPoint", out.playerSpawnPoint);
        r_.RequiredWith(doc, "navMesh", [&](const Json& nav) { NavMesh(nav, out); });
        r_.RequiredWith(doc, "environment", [&](const Json& env) {
            if (Object(env, {"boxes"}))
                List(env, "boxes", true, out.sceneryBoxes, [&](const Json& j, LevelSceneryBox& b) { Scenery(j, b); });
        });
        // Zones and stairs may be absent or empty, whereas a level needs at least one scenery box
        // and one location.
        List(doc, "zones", false, out.zones, [&](const Json& j, LevelZone& z) { Zone(j, z); });
        List(doc, "stairs", false, out.stairs, [&](const Json& j, LevelStairs& st) { Stairs(j, st); });
        List(doc, "locations", true, out.locations, [&](const Json& j, LevelLocation& l) { Location(j, l); });
    }

private:
    using Scope = JsonReader::Scope;

    // --- structure -----------------------------------------------------------------
    bool Object(const Json& v, Members allowed) { return r_.Object(v, allowed); }
    // Looks a member up without reading it, which lets NavBox tell an absent surface from a wrong
    // one.
    const Json* Optional(const Json& object, std::string_view name) { return r_.OptionalMember(object, name); }

    // Reads a list member (absent: empty, unless required); `nonEmpty` refuses [].
    template <class T, class Each>
    void List(const Json& object, std::string_view name, bool nonEmpty, std::vector<T>& out, Each&& each) {
        // The {1} is the smallest number of entries accepted.
        if (nonEmpty) r_.RequiredArray(object, name, out, each, {1});
        else r_.OptionalArray(object, name, out, each);
    }

    // --- values --------------------------------------------------------------------
    void Text(const Json& object, std::string_view name, std::string& out) { r_.Required(object, name, out); }
    void Bool(const Json& object, std::string_view name, bool& out) { r_.Required(object, name, out); }
    void Int(const Json& object, std::string_view name, int& out, int lo, int hi) {
        r_.Required(object, name, out, {lo, hi});
    }
    void Float(const Json& object, std::string_view name, float& out, float lo, float hi) {
        r_.Required(object, name, out, {lo, hi});
    }
    // Writes `out` only when the value passes. The limit itself is allowed: 10000 and -10000 pass,
    // 10001 does not.
    bool FiniteFloat(const Json& v, float& out) {
        float value = 0;
        if (!r_.ReadFloat(v, value)) return false;
        // The finite test is needed as well, because a NaN compares false with any limit and would
        // slip past the second test.
        if (!std::isfinite(value) || std::fabs(value) > kMaxCoordinate) {
            r_.Fail("must be a finite number within " + std::to_string(static_cast<int>(kMaxCoordinate)));
            return false;
        }
        out = value;
        return true;
    }
    // Components are stored as they are read, so a failure at y leaves x already changed; that
    // does no harm because a failed level is never returned.
    bool Vec3(const Json& v, Vector3& out) {
        if (!r_.ExpectArray(v)) return false;
        if (v.size() != 3) {
            r_.Fail("expected three numbers [x, y, z], found " + std::to_string(v.size()));
            return false;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            // Adds the index to the field path, so a bad y is reported at element 1 of the vector.
            Scope s(r_, i);
            float c = 0;
            if (!FiniteFloat(v[i], c)) return false;
            out[static_cast<int>(i)] = c;
        }
        return true;
    }
    // An absent optional vector leaves `out` at the value it had before the call.
    void Vector(const Json& object, std::string_view name, Vector3& out, bool required = true) {
        auto read = [&](const Json& v) { return Vec3(v, out); };
        if (required) r_.RequiredWith(object, name, read);
        else r_.OptionalWith(object, name, read);
    }
    void Size(const Json& object, std::string_view name, Vector3& out) {
        Vector(object, name, out);
        // Without ok(), a size that could not be read might also be judged by whatever `out` held
        // before. A side of exactly 0 is refused, so every box that is kept has a volume.
        if (ok() && (out.x <= 0 || out.y <= 0 || out.z <= 0)) {
            Scope s(r_, name);
            r_.Fail("every side must be greater than 0");
        }
    }
    // The noun completes the error text for an unknown name, as in "is not a behaviour"; the table
    // of accepted names comes from EnumNames<E>.
    template <class E>
    void Enum(const Json& object, std::string_view name, E& out) {
        r_.Required(object, name, out, engine::JsonEnumNames<E>{EnumNoun<E>::noun, EnumNames<E>::names});
    }
    void Pose(const Json& object, std::string_view name, LevelPose& out) {
        r_.RequiredWith(object, name, [&](const Json& v) { PoseFields(v, out, {"position", "rotation"}); });
    }
    // The caller passes the allowed members; the position is required and the rotation may be left
    // out.
    void PoseFields(const Json& v, LevelPose& out, Members allowed) {
        if (!Object(v, allowed)) return;
        Vector(v, "position", out.position);
        Vector(v, "rotation", out.rotation, false);
    }

    // --- records -------------------------------------------------------------------
    void NavMesh(const Json& nav, LevelData& out) {
        if (!Object(nav, {"surfaces", "boxes"})) return;
        // Surfaces are read before boxes, because NavBox turns each box's surface name into an
        // index into this list.
        List(nav, "surfaces", true, out.navSurfaces, [&](const Json& j, LevelNavSurface& s) { NavSurface(j, s); });
        if (!ok()) return;
        if (out.navSurfaces.size() > kMaxNavSurfaces) {
            Scope s(r_, "surfaces");
            r_.Fail("a level has at most " + std::to_string(kMaxNavSurfaces) + " navigation surfaces, found " +
                    std::to_string(out.navSurfaces.size()));
            return;
        }
        // Compares each surface with those before it, so the later of two equal names is the one
        // reported. Names must be unique because boxes refer to surfaces by name. The count check
        // above keeps this to a handful of comparisons.
        for (std::size_t i = 1; i < out.navSurfaces.size(); ++i)
            for (std::size_t k = 0; k < i; ++k)
                if (out.navSurfaces[i].name == out.navSurfaces[k].name) {
                    Scope s(r_, "surfaces");
                    Scope item(r_, i);
                    Scope field(r_, "name");
                    r_.Fail(Quoted(out.navSurfaces[i].name) + " names another surface too");
                    return;
                }
        List(nav, "boxes", true, out.navBoxes, [&](const Json& j, LevelNavBox& b) { NavBox(j, b, out.navSurfaces); });
        if (!ok()) return;
        // The grid each surface would be built on, and the cells under its boxes.
        double cells = 0.0;
        // Adds up the work of all surfaces in one total. For example, a single unrotated box of 10
        // by 4 on the ground with 0.5 cells counts 20 * 8 = 160 cells for the box and another 160
        // for the surface's grid, 320 in all.
        for (std::size_t si = 0; si < out.navSurfaces.size(); ++si) {
            // At least 0.05 by the range in NavSurface, and the ok() check above has stopped any
            // level that broke it, so the divisions below never meet a zero.
            const float cell = out.navSurfaces[si].settings.cellSize;
            // Starts inside out, with the low corner above the high one. The first box puts them
            // in order, and a surface without boxes stays inverted, which the hi.x >= lo.x tests
            // use to skip it.
            Vector3 lo(kMaxCoordinate, kMaxCoordinate, kMaxCoordinate), hi = -lo;
            for (const LevelNavBox& b : out.navBoxes) {
                if (b.surface != static_cast<int>(si)) continue;
                const Vector3 half = RotatedHalfExtents(b);
                lo = Vector3::Min(lo, b.center - half);
                hi = Vector3::Max(hi, b.center + half);
                // Only x and z count, since the grid lies flat and a box's height adds no cells.
                // Overlapping boxes are counted once each.
                cells += std::ceil(2.0 * half.x / cell) * std::ceil(2.0 * half.z / cell);
            }
            // Limits each axis on its own: with 0.5 cells a surface may span up to 2048 along x
            // and along z. Two tiny boxes far apart can break this although they cover few cells
            // themselves.
            if (hi.x >= lo.x && ((hi.x - lo.x) / cell > kMaxGridCells || (hi.z - lo.z) / cell > kMaxGridCells)) {
                Scope s(r_, "surfaces");
                Scope item(r_, si);
                Scope field(r_, "cellSize");
                r_.Fail("the boxes of this surface span more than " + std::to_string(static_cast<int>(kMaxGridCells)) +
                        " cells of " + JsonReader::Number(cell));
                return;
            }
            if (hi.x >= lo.x) cells += std::ceil((hi.x - lo.x) / cell) * std::ceil((hi.z - lo.z) / cell);
            // The total runs on from surface to surface, so the error names the surface that took
            // it over the limit, which need not be the largest one.
            if (cells > kMaxNavCells) {
                Scope s(r_, "surfaces");
                Scope item(r_, si);
                Scope field(r_, "cellSize");
                r_.Fail("the level's navigation would voxelise more than " +
                        std::to_string(static_cast<int>(kMaxNavCells)) + " cells with this surface (use larger cells or smaller boxes)");
                return;
            }
        }
    }

    // Half the size of the world box round a rotated box.
    static Vector3 RotatedHalfExtents(const LevelNavBox& b) {
        // Rotates the three half edges and adds their absolute parts per axis, which gives the
        // extent of the farthest corner. A 4 by 2 by 2 box has halves 2, 1, 1; turned 90 degrees
        // about y it gets 1, 1, 2.
        const engine::Quaternion q = engine::Quaternion::Euler(b.rotation);
        const Vector3 x = q * Vector3(b.size.x * 0.5f, 0.0f, 0.0f);
        const Vector3 y = q * Vector3(0.0f, b.size.y * 0.5f, 0.0f);
        const Vector3 z = q * Vector3(0.0f, 0.0f, b.size.z * 0.5f);
        return {std::fabs(x.x) + std::fabs(y.x) + std::fabs(z.x), std::fabs(x.y) + std::fabs(y.y) + std::fabs(z.y),
                std::fabs(x.z) + std::fabs(y.z) + std::fabs(z.z)};
    }

    void NavSurface(const Json& j, LevelNavSurface& s) {
        if (!Object(j, {"name", "agentRadius", "agentHeight", "agentClimb", "agentSlope", "cellSize", "cellHeight"}))
            return;
        Text(j, "name", s.name);
        // Fills the settings in place; those the file does not offer, such as
        // detailSampleDistance, keep their defaults from NavMeshBuildSettings unless set at the
        // end.
        engine::NavMeshBuildSettings& b = s.settings;
        Float(j, "agentRadius", b.agentRadius, 0.05f, 5.0f);
        Float(j, "agentHeight", b.agentHeight, 0.1f, 10.0f);
        Float(j, "agentClimb", b.agentClimb, 0.0f, 5.0f);
        Float(j, "agentSlope", b.agentSlope, 0.0f, 89.0f);
        // The bound of 2 is only the outer one; the check that follows sets a tighter limit from
        // the sampling distance.
        Float(j, "cellSize", b.cellSize, 0.05f, 2.0f);
        // The navigation build samples heights no finer than 0.9 cells.
        if (ok() && b.detailSampleDistance < engine::kMinDetailSampleCells * b.cellSize) {
            Scope field(r_, "cellSize");
            r_.Fail(JsonReader::Number(b.cellSize) + " is coarser than the height sampling of " +
                    JsonReader::Number(b.detailSampleDistance) + " allows (at most " +
                    JsonReader::Number(b.detailSampleDistance / engine::kMinDetailSampleCells) + ")");
        }
        Float(j, "cellHeight", b.cellHeight, 0.05f, 2.0f);
        // A level is built in tiles on the worker threads; its paths do not need the
        // watershed's rounder regions.
        b.tileSize = kNavTileSize;
        b.partition = engine::NavMeshPartition::Layers;
    }

    // Needs the complete surface list, and stores an index into it, so the list must keep its
    // order afterwards.
    void NavBox(const Json& j, LevelNavBox& b, const std::vector<LevelNavSurface>& surfaces) {
        if (!Object(j, {"name", "center", "size", "rotation", "surface"})) return;
        Text(j, "name", b.name);
        Vector(j, "center", b.center);
        Size(j, "size", b.size);
        Vector(j, "rotation", b.rotation, false);
        std::string surface;
        // With a single surface the name may be left out and the box goes to index 0. With
        // several, the omission is an error, and the 0 stored here is never used because the level
        // is refused.
        if (Optional(j, "surface") == nullptr) {
            if (surfaces.size() > 1) {
                Scope s(r_, "surface");
                r_.Fail("is missing (the level has several navigation surfaces)");
            }
            b.surface = 0;
            return;
        }
        if (!r_.Optional(j, "surface", surface)) return;
        for (std::size_t i = 0; i < surfaces.size(); ++i)
            if (surfaces[i].name == surface) {
                b.surface = static_cast<int>(i);
                return;
            }
        // Reached only when the loop found no match; names are compared exactly, including case.
        Scope s(r_, "surface");
        r_.Fail(Quoted(surface) + " names no navigation surface of this level");
    }

    void Scenery(const Json& j, LevelSceneryBox& b) {
        if (!Object(j, {"name", "center", "size", "rotation", "surfaceType", "layer"})) return;
        Text(j, "name", b.name);
        Vector(j, "center", b.center);
        Size(j, "size", b.size);
        Vector(j, "rotation", b.rotation, false);
        Enum(j, "surfaceType", b.surfaceType);
        std::string layer;
        Text(j, "layer", layer);
        // Stops before the lookup when anything has failed so far, so that a layer name that was
        // never read is not also reported as unknown.
        if (!ok()) return;
        // The layer is resolved to its number now, so the layer table must already hold the
        // content's names; a negative result means that the name is not there.
        b.layer = engine::LayerMask::NameToLayer(layer);
        if (b.layer < 0) {
            Scope s(r_, "layer");
            r_.Fail(Quoted(layer) + " is not a layer");
        }
    }

    void Zone(const Json& j, LevelZone& z) {
        if (!Object(j, {"center", "size", "zoneType"})) return;
        Vector(j, "center", z.center);
        Size(j, "size", z.size);
        Enum(j, "zoneType", z.zoneType);
    }

    void Stairs(const Json& j, LevelStairs& st) {
        if (!Object(j, {"center", "size"})) return;
        Vector(j, "center", st.center);
        Size(j, "size", st.size);
    }

    // The four poses are separate required members, while the location's own position and rotation
    // sit directly in the record.
    void Location(const Json& j, LevelLocation& l) {
        if (!Object(j, {"name", "position", "rotation", "locationType", "moveLocation", "coverLocation",
                        "fireLocation", "view", "cameraLocation", "trigger", "enemies", "enemyHideLocations"}))
            return;
        Text(j, "name", l.name);
        Vector(j, "position", l.pose.position);
        Vector(j, "rotation", l.pose.rotation, false);
        Enum(j, "locationType", l.locationType);
        Pose(j, "moveLocation", l.moveLocation);
        Pose(j, "coverLocation", l.coverLocation);
        Pose(j, "fireLocation", l.fireLocation);
        Pose(j, "view", l.view);
        r_.RequiredWith(j, "cameraLocation", [&](const Json& cam) {
            // If the object or its vector fails to read, ok() turns false and the distance check
            // below is skipped.
            if (Object(cam, {"localPosition"})) Vector(cam, "localPosition", l.cameraLocalPosition);
            // It looks at the view; from the view itself there is nothing to look along.
            if (ok() && l.cameraLocalPosition.magnitude() < 0.1f) {
                Scope field(r_, "localPosition");
                r_.Fail("must be at least 0.1 away from the view it looks at");
            }
        });
        r_.RequiredWith(j, "trigger", [&](const Json& trigger) {
            if (Object(trigger, {"center", "size"})) {
                Vector(trigger, "center", l.triggerCenter);
                Size(trigger, "size", l.triggerSize);
            }
        });
        // A location without enemies is allowed: the player passes through it.
        List(j, "enemies", false, l.enemies, [&](const Json& e, LevelEnemy& enemy) { Enemy(e, enemy); });
        // A hide spot is small enough to be read here; like the location itself, it keeps its
        // position and rotation beside its other members.
        List(j, "enemyHideLocations", false, l.enemyHideLocations, [&](const Json& h, LevelHideSpot& spot) {
            if (!Object(h, {"position", "rotation", "locationType"})) return;
            Vector(h, "position", spot.pose.position);
            Vector(h, "rotation", spot.pose.rotation, false);
            Enum(h, "locationType", spot.locationType);
        });
    }

    void Enemy(const Json& j, LevelEnemy& e) {
        if (!Object(j, {"name", "position", "rotation", "behaviourType", "enemyType", "weaponType", "helmeted",
                        "isKneeling", "walkDistance", "walkWaitTime", "health", "damage", "headIndex", "bodyIndex"}))
            return;
        Text(j, "name", e.name);
        Vector(j, "position", e.pose.position);
        Vector(j, "rotation", e.pose.rotation, false);
        Enum(j, "behaviourType", e.behaviourType);
        // Enum accepts every name in its table, so a value that a level may not use is refused in
        // a second step under the same field path.
        if (ok() && e.behaviourType == EnemyBehaviourType::Investigate) {
            Scope s(r_, "behaviourType");
            r_.Fail("\"Investigate\" cannot be configured: it needs something to investigate");
        }
        Enum(j, "enemyType", e.enemyType);
        Enum(j, "weaponType", e.weaponType);
        // The weapon enum is wider than what enemies may carry, so only the two listed types pass.
        if (ok() && e.weaponType != WeaponType::Gun && e.weaponType != WeaponType::Rifle) {
            Scope s(r_, "weaponType");
            r_.Fail(Quoted(EnumName(e.weaponType)) + " is not an enemy's weapon (Gun, Rifle)");
        }
        // These members are all required: the defaults in LevelEnemy never stand in for one that
        // the file leaves out.
        Bool(j, "helmeted", e.helmeted);
        Bool(j, "isKneeling", e.isKneeling);
        Int(j, "walkDistance", e.walkDistance, 0, 15);
        Float(j, "walkWaitTime", e.walkWaitTime, 0.0f, 15.0f);
        // The lower bound of 1 keeps an enemy from starting without health.
        Int(j, "health", e.health, 1, 100000);
        Int(j, "damage", e.damage, 10, 50);
        Int(j, "headIndex", e.headIndex, 0, 3);
        Int(j, "bodyIndex", e.bodyIndex, 0, 3);
    }

    JsonReader r_;
};

// The depth limit leaves ample room: the deepest value, an enemy's position, sits six levels down
// (document, locations, location, enemies, enemy, vector).
engine::JsonLimits Limits() {
    engine::JsonLimits limits;
    limits.maxBytes = LevelFile::kMaxBytes;
    limits.maxDepth = 16;
    return limits;
}

// `open(reader, document)` fills the document from the text or the file.
template <class Open>
LevelFileResult ReadLevel(std::string_view fileName, Open&& open) {
    // Lives for the whole read, since it holds both the reader that opens the document and the
    // error that decides the result.
    Parser parser(fileName);
    Json document;
    LevelData level;
    // Field checks run only on a document that opened. The result then follows from the reader's
    // recorded error, and a partly filled level is discarded on failure.
    if (open(parser.reader(), document)) parser.Level(document, level);
    if (!parser.ok()) return LevelFileResult::Fail(parser.Error());
    return LevelFileResult::Ok(std::move(level));
}

}  // namespace

LevelFileResult LevelFile::Parse(std::string_view text, std::string_view fileName) {
    // The lambda may capture by reference because ReadLevel calls it before returning.
    return ReadLevel(fileName, [&](JsonReader& r, Json& doc) { return r.Parse(text, Limits(), doc); });
}

// The path serves both to open the file and to name it in errors.
LevelFileResult LevelFile::Load(const std::string& path) {
    return ReadLevel(path, [&](JsonReader& r, Json& doc) { return r.Load(path, Limits(), doc); });
}

}  // namespace Vellmark
