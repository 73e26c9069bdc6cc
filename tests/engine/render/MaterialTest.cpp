// Shared materials, per-renderer copies and property ids; line renderers;
// render settings.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/TextMesh.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

class MaterialTest : public testing::WorldFixture {};

TEST_F(MaterialTest, AColourSetOnASharedMaterialShowsOnEveryRendererUsingIt) {
    auto hit = Material::Create("HitMarker");
    MeshRenderer& a = Create("A").AddComponent<MeshRenderer>();
    MeshRenderer& b = Create("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(hit);
    b.SetSharedMaterial(hit);
    // A property id can be kept in a static because the same name gives the same id on each call.
    static const int kFace = Shader::PropertyToID("_FaceColor");
    EXPECT_EQ(Shader::PropertyToID("_FaceColor"), kFace);
    EXPECT_NE(Shader::PropertyToID("_OtherColor"), kFace);
    EXPECT_EQ(Shader::PropertyName(kFace), "_FaceColor");

    // An unset property reads as clear, while the material's main colour starts out white, so the
    // two defaults must not be mixed up.
    EXPECT_EQ(hit->GetColor(kFace), Color::clear());  // never set
    EXPECT_EQ(hit->color(), Color::white());
    // The name and id overloads reach the same value: this writes by name and reads by id, and the
    // next pair does the reverse.
    hit->SetColor("_FaceColor", Color::white());
    EXPECT_EQ(b.sharedMaterial()->GetColor(kFace), Color::white());
    hit->SetColor(kFace, Color::clear());
    EXPECT_EQ(a.sharedMaterial()->GetColor("_FaceColor"), Color::clear());
    EXPECT_TRUE(hit->HasProperty(kFace));
}

TEST_F(MaterialTest, RendererMaterialIsItsOwnCopy) {
    auto shared = Material::Create("Body");
    shared->SetFloat("_Glossiness", 0.5f);
    MeshRenderer& a = Create("A").AddComponent<MeshRenderer>();
    MeshRenderer& b = Create("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    // The first call copies the shared material and gives the copy to this renderer; later calls
    // return the same copy. Just reading through material() therefore detaches the renderer from
    // later changes to the shared one.
    Material* own = a.material();
    ASSERT_NE(own, shared.get());
    EXPECT_EQ(a.material(), own);
    EXPECT_EQ(own->name(), "Body (Instance)");
    EXPECT_EQ(own->GetFloat("_Glossiness"), 0.5f);
    own->SetColor(Color::red());
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(b.sharedMaterial()->color(), Color::white());
    // After the copy, sharedMaterial also returns it, so the original is no longer reachable
    // through this renderer.
    EXPECT_EQ(a.sharedMaterial(), own);
    MeshRenderer& bare = Create("Bare").AddComponent<MeshRenderer>();
    EXPECT_EQ(bare.sharedMaterial(), nullptr);
    // A renderer with no material still gets one from material(), so the result can be used
    // without a null check.
    ASSERT_NE(bare.material(), nullptr);
}

TEST_F(MaterialTest, LinePositionsAreSetAsAWholeOrOneByOne) {
    LineRenderer& line = Create("Trajectory").AddComponent<LineRenderer>();
    const std::array<Vector3, 3> points = {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-1, 4, 6}};
    line.SetPositions(points);
    EXPECT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.GetPosition(2), Vector3(-1, 4, 6));
    const std::array<Vector3, 2> cut = {Vector3{0, 0, 0}, Vector3{5, 5, 5}};
    // The shorter array also shrinks the line: the old third point goes and is not kept behind the
    // new two.
    line.SetPositions(cut);
    EXPECT_EQ(line.positionCount(), 2);
    // Index 2 is one past the end of two points. It is reported as an error and does not grow the
    // line; SetPositionCount has to come first.
    line.SetPosition(2, {9, 9, 9});
    EXPECT_EQ(errorCount(), 1);
    EXPECT_EQ(line.positionCount(), 2);
    line.SetPositionCount(4);
    line.SetPosition(3, {1, 1, 1});
    std::array<Vector3, 8> out{};
    // Returns the number of points copied, 4, and not the room for 8 in the array.
    EXPECT_EQ(line.GetPositions(out), 4);
    EXPECT_EQ(out[1], Vector3(5, 5, 5));
    // Growing from 2 to 4 keeps the old points and fills new ones with zero; index 2 was not set
    // afterwards.
    EXPECT_EQ(out[2], Vector3::zero());
    const Bounds b = line.bounds();
    // The bounds cover all four points, including the zero-filled one: (0,0,0), (5,5,5), (0,0,0)
    // and (1,1,1).
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(5, 5, 5));
}

TEST_F(MaterialTest, RenderSettingsBelongToTheWorld) {
    auto sky = Material::Create("Sky");
    RenderSettings::SetSkybox(sky);
    RenderSettings::SetFogColor({0.1f, 0.2f, 0.3f, 1.0f});
    EXPECT_EQ(RenderSettings::skybox(), sky.get());
    EXPECT_EQ(RenderSettings::fogColor(), Color(0.1f, 0.2f, 0.3f, 1.0f));
    RenderSettings::SetSkybox(nullptr);
    RenderSettings::SetFogColor(Color::clear());
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    // Set again so that the null after ResetWorld comes from the new world and not from the
    // SetSkybox(nullptr) above.
    RenderSettings::SetSkybox(sky);
    ResetWorld();
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    // Back at the default grey, which differs from the clear colour set before the reset.
    EXPECT_EQ(RenderSettings::fogColor(), Color(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(MaterialTest, TextMeshKeepsItsText) {
    TextMesh& text = Create("EnemyText").AddComponent<TextMesh>();
    text.SetText("?");
    text.SetText("!");
    text.SetFontSize(-3);
    EXPECT_EQ(text.text(), "!");
    // A negative font size is clamped to 0 and not refused, so the previous size is lost.
    EXPECT_EQ(text.fontSize(), 0);
}

}  // namespace
}  // namespace engine
