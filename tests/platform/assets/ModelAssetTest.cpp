/*
 * Checks that the loader for binary glTF turns a small skinned strip into the expected skeleton,
 * clips and mesh, and that bad input gives no model but an error text. The strip is made in memory
 * as a JSON document plus a block of binary data, then packed into bytes and loaded. Most failure
 * tests start from this good strip and spoil it before packing; the truncation test cuts the
 * packed bytes instead.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestGlb.h"
#include "platform/assets/ModelAsset.h"

namespace {

using testing_support::SkinnedStrip;
using testing_support::TestGlb;

// An empty vector may give a null pointer here, together with a size of 0; the truncation test
// sends exactly that.
platform::ModelLoadResult Load(const std::vector<std::uint8_t>& bytes) { return platform::LoadModelFromMemory(bytes.data(), bytes.size()); }

TEST(ModelAsset, SkinnedModelLoadsItsJointsClipsAndMesh) {
  const auto loaded = Load(SkinnedStrip().Pack());
  ASSERT_TRUE(loaded.model) << loaded.error;
  const platform::ModelAsset& m = *loaded.model;
  // An ASSERT, because the lines below index the joints directly.
  ASSERT_EQ(m.skeleton.Count(), 2);
  EXPECT_EQ(m.skeleton.names[1], "tip");
  // A root has parent -1. The others name an earlier joint, so parents always come before their
  // children in the list.
  EXPECT_EQ(m.skeleton.parents[0], -1);
  EXPECT_EQ(m.skeleton.parents[1], 0);
  EXPECT_FLOAT_EQ(m.skeleton.rest[1].translation.y, 1.0f);
  ASSERT_EQ(m.clips.size(), 2u);
  EXPECT_EQ(m.FindClip("hold"), 1);
  EXPECT_FLOAT_EQ(m.clips[static_cast<std::size_t>(m.FindClip("bend"))].duration, 1.0f);
  EXPECT_FLOAT_EQ(m.clips[static_cast<std::size_t>(m.FindClip("hold"))].duration, 0.5f);
  EXPECT_EQ(m.vertices.size(), 4u);
  EXPECT_EQ(m.indices.size(), 6u);
  // The last vertex is at the strip's upper end, so it follows the tip and not the root.
  EXPECT_EQ(m.vertices[3].joints[0], 1);
  EXPECT_FLOAT_EQ(m.boundsMax.y, 1.0f);
}

// One way to damage the strip. The function changes either the document or the binary block in
// place, and the reason has to appear somewhere in the loader's error, so the rest of the message
// may change freely.
struct BadCase {
  const char* name;
  std::function<void(TestGlb&)> spoil;
  const char* reason;  // part of the error
};

TEST(ModelAsset, BrokenFilesAreErrorsThatSayWhatIsWrong) {
  // The rows rely on the strip's layout: accessors 0, 1 and 3 are positions, normals and joints,
  // and buffer views 3, 4 and 5 hold joints, weights and indices. If the strip's builder changes
  // that order, these numbers must follow.
  const BadCase cases[] = {
      {"wrong accessor type", [](TestGlb& g) { g.doc["accessors"][0]["type"] = "VEC2"; }, "POSITION (accessor 0): type is VEC2, expected VEC3"},
      {"wrong component type", [](TestGlb& g) { g.doc["accessors"][3]["componentType"] = 5126; }, "JOINTS_0 (accessor 3): component type is FLOAT"},
      {"accessor past its view", [](TestGlb& g) { g.doc["accessors"][1]["count"] = 40; }, "NORMAL (accessor 1): 40 elements need"},
      {"stride below the element", [](TestGlb& g) { g.doc["bufferViews"][0]["byteStride"] = 8; }, "stride"},
      {"joint index past the skeleton", [](TestGlb& g) { g.bin[g.doc["bufferViews"][3]["byteOffset"].get<std::size_t>() + 12] = 5; }, "uses joint 5 but the skin has 2 joints"},
      {"weights not adding to one", [](TestGlb& g) {
         // The first weight of the first vertex is overwritten with 0.5, so its weights no longer
         // make one. memcpy is used because the block is plain bytes.
         const float half = 0.5f;
         std::memcpy(&g.bin[g.doc["bufferViews"][4]["byteOffset"].get<std::size_t>()], &half, 4);
       }, "add up to"},
      {"index past the vertices", [](TestGlb& g) { g.bin[g.doc["bufferViews"][5]["byteOffset"].get<std::size_t>()] = 9; }, "index 9 is past"},
      {"key times that fall", [](TestGlb& g) {
         // The clip lasts one second, so a first key at 2 s is later than the keys after it.
         const float late = 2.0f;
         // A sampler names an accessor, the accessor a buffer view, and the view a byte offset.
         // Following that chain finds the first key time without a fixed position.
         const int times = g.doc["animations"][0]["samplers"][0]["input"];
         const int view = g.doc["accessors"][times]["bufferView"];
         std::memcpy(&g.bin[g.doc["bufferViews"][view]["byteOffset"].get<std::size_t>()], &late, 4);
       }, "key times must rise"},
      {"cubic keys", [](TestGlb& g) { g.doc["animations"][1]["samplers"][0]["interpolation"] = "CUBICSPLINE"; }, "CUBICSPLINE is not supported"},
      {"a clip moving a node outside the skin", [](TestGlb& g) { g.doc["animations"][0]["channels"][0]["target"]["node"] = 0; }, "not a joint of the skin"},
      {"child joint listed before its parent", [](TestGlb& g) { g.doc["skins"][0]["joints"] = {2, 1}; }, "comes before its parent"},
      {"a loop in the nodes", [](TestGlb& g) { g.doc["nodes"][2]["children"] = {1}; }, "loop"},
      {"a material that does not exist", [](TestGlb& g) { g.doc["meshes"][0]["primitives"][0]["material"] = 3; }, "material 3, which does not exist"},
      {"no mesh", [](TestGlb& g) { g.doc["nodes"][0].erase("mesh"); }, "no node carries a mesh"},
  };
  for (const BadCase& c : cases) {
    // Built anew for each case, so damage never adds up and the error belongs to this row alone.
    TestGlb g = SkinnedStrip();
    c.spoil(g);
    const auto loaded = Load(g.Pack());
    EXPECT_FALSE(loaded.model) << c.name;
    EXPECT_THAT(loaded.error, ::testing::HasSubstr(c.reason)) << c.name;
  }
}

TEST(ModelAsset, TruncatedOrForeignBytesAreErrorsNotCrashes) {
  const std::vector<std::uint8_t> whole = SkinnedStrip().Pack();
  // The cuts fall at different stages: nothing at all, the 12-byte file header alone, 20 bytes
  // into the JSON after its 8-byte chunk header, the middle of the file, and 8 bytes short of the
  // end.
  for (std::size_t keep : {std::size_t{0}, std::size_t{12}, std::size_t{40}, whole.size() / 2, whole.size() - 8}) {
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
    const auto loaded = Load(cut);
    EXPECT_FALSE(loaded.model) << keep << " bytes";
    EXPECT_FALSE(loaded.error.empty()) << keep << " bytes";
  }
  // JSON text without the binary container's header is refused, even though it opens like a glTF
  // document.
  const std::string text = "{\"asset\":{\"version\":\"2.0\"}} this is not a binary";
  EXPECT_FALSE(Load(std::vector<std::uint8_t>(text.begin(), text.end())).model);
}

// The limit itself must load and one joint more must not. The message is matched with the number
// 48 written out, so a change of the constant needs a change here too.
TEST(ModelAsset, SkinsBeyondTheShaderLimitAreRefused) {
  const auto fits = Load(SkinnedStrip(platform::kMaxSkinJoints).Pack());
  EXPECT_TRUE(fits.model) << fits.error;
  const auto over = Load(SkinnedStrip(platform::kMaxSkinJoints + 1).Pack());
  EXPECT_FALSE(over.model);
  EXPECT_THAT(over.error, ::testing::HasSubstr("at most 48"));
}

TEST(ModelAsset, EmbeddedImagesMustBePngsThatDecode) {
  for (const char* what : {"not png", "bad bytes"}) {
    TestGlb g = SkinnedStrip();
    // It begins with the first four bytes of a PNG signature but goes on with other values, so
    // labelled as a PNG it still cannot be decoded. In the other round the declared type is
    // already wrong.
    const std::uint8_t junk[16] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const int view = g.View(junk, sizeof junk);
    g.doc["images"] = {{{"bufferView", view}, {"mimeType", std::string(what) == "not png" ? "image/jpeg" : "image/png"}}};
    g.doc["textures"] = {{{"source", 0}}};
    g.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    // The mesh uses material 0, which leads to texture 0, image 0 and the new view, so the image
    // belongs to the model and is not a stray entry.
    g.doc["meshes"][0]["primitives"][0]["material"] = 0;
    const auto loaded = Load(g.Pack());
    EXPECT_FALSE(loaded.model) << what;
    EXPECT_FALSE(loaded.error.empty()) << what;
  }
}

}  // namespace
