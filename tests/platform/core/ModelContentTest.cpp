/*
 * Builds a real content folder under the system's temporary directory and runs the platform's
 * content loading on it, so model bytes are read from disk just as scene text is. A test first
 * writes a model file and a scene that names it, then loads the folder and validates the result
 * against the registered types. Loading reports faults inside a model file, while validation
 * reports scene fields that name a model the library does not hold. One bad file therefore shows
 * up twice, and the tests rely on the load errors coming first.
 */
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CoreTestTypes.h"
#include "TestGlb.h"
#include "platform/core/ContentLibrary.h"

namespace testing_support {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A content folder with one scene whose object names a model, and the models folder's files.
class ModelContent : public CoreTest {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folders.
  // `dir` is built from `root`, so `root` has to be declared first.
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("army-models-" + std::to_string(getpid()));
  std::filesystem::path dir = root / "content";

  void SetUp() override {
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "models");
    // The unnamed stream closes at the end of the statement, so the text is on disk before a load
    // reads it.
    std::ofstream(dir / "scenes" / "scenes.json") << R"({"scenes": ["one.json"]})";
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // Replaces the scene on every call. The path is pasted into the JSON unescaped, so it must hold
  // no quote or backslash.
  void Scene(const std::string& modelPath) {
    std::ofstream(dir / "scenes" / "one.json")
        << R"({"objects": [{"components": [{"type": "Figure", "model": ")" << modelPath << R"("}]}]})";
  }
  void Model(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(dir / "models" / file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Runs both stages into one list, load errors before validation errors; the cases below index it
  // by that order.
  std::vector<std::string> StartUpErrors() {
    std::vector<std::string> errors;
    auto lib = platform::ContentLibrary::Load(dir, errors);
    for (std::string& e : lib->Validate(platform::TypeRegistry::Global())) errors.push_back(std::move(e));
    return errors;
  }
};

TEST_F(ModelContent, AGoodModelLoadsAndScenesNameItByPath) {
  Model("strip.glb", SkinnedStrip().Pack());
  Scene("models/strip.glb");
  std::vector<std::string> errors;
  auto lib = platform::ContentLibrary::Load(dir, errors);
  EXPECT_THAT(errors, IsEmpty());
  ASSERT_NE(lib->Model("models/strip.glb"), nullptr);
  EXPECT_EQ(lib->Model("models/strip.glb")->skeleton.Count(), 2);
  EXPECT_THAT(lib->Validate(platform::TypeRegistry::Global()), IsEmpty());
}

TEST_F(ModelContent, BrokenOrMissingModelsStopStartUpWithFileAndReason) {
  std::vector<std::uint8_t> truncated = SkinnedStrip().Pack();
  // The cut comes after packing, so the sizes recorded inside the file still describe the full
  // data.
  truncated.resize(truncated.size() - 24);
  TestGlb wrongType = SkinnedStrip();
  wrongType.doc["accessors"][0]["type"] = "SCALAR";
  TestGlb badJoint = SkinnedStrip();
  // A vertex has four one-byte joint indices, so byte 8 is the first index of vertex 2 (2 * 4).
  // With two joints only 0 and 1 are valid.
  badJoint.bin[badJoint.doc["bufferViews"][3]["byteOffset"].get<std::size_t>() + 8] = 7;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;  // written as content/models/x.glb (none when empty)
    const char* reason;
  };
  const Case cases[] = {
      {"truncated buffer", truncated, ""},
      {"wrong accessor type", wrongType.Pack(), "POSITION (accessor 0): type is SCALAR, expected VEC3"},
      {"joint index past the skeleton", badJoint.Pack(), "JOINTS_0: vertex 2 uses joint 7 but the skin has 2 joints"},
  };
  for (const Case& c : cases) {
    Model("x.glb", c.bytes);
    Scene("models/x.glb");
    const auto errors = StartUpErrors();
    // A rejected model is not in the library, so the scene's reference to it fails as well: two
    // errors for one fault.
    ASSERT_EQ(errors.size(), 2u) << c.name;
    EXPECT_THAT(errors[0], StartsWith("content/models/x.glb: ")) << c.name;
    EXPECT_THAT(errors[0], HasSubstr(c.reason)) << c.name;
    // An empty `reason` matches any text, so this is what makes the truncated case prove that
    // something follows the prefix.
    EXPECT_GT(errors[0].size(), std::string("content/models/x.glb: ").size()) << c.name << ": a reason is given";
    EXPECT_EQ(errors[1], R"(content/scenes/one.json: /objects/0/components/0/model: no model "models/x.glb" in content/models (Figure.model is model path))")
        << c.name;
  }
  // If the broken file stayed, its own error would come before the one expected here.
  std::filesystem::remove(dir / "models" / "x.glb");
  Scene("models/missing.glb");
  EXPECT_THAT(StartUpErrors(), ElementsAre(R"(content/scenes/one.json: /objects/0/components/0/model: no model "models/missing.glb" in content/models (Figure.model is model path))"));
}

}  // namespace
}  // namespace testing_support
