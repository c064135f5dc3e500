// Broken content gives one clear message naming the file and the place in it, never a crash.
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "CoreTestTypes.h"

namespace testing_support {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// One row of the table below: a scene text holding a single mistake and the whole message it must
// give. The fields are bare pointers that own nothing, so text built at run time has to live in a
// string that outlasts the table. The text in `what` also becomes the test's name, so no two rows
// may share it.
struct ErrorCase {
  const char* what;
  const char* scene;
  const char* message;
};

// Takes its parameter through WithParamInterface because CoreTest is already a test fixture;
// TestWithParam would bring in a second Test base.
class ContentErrorTest : public CoreTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ContentErrorTest, NamesTheFileAndThePlace) {
  const ErrorCase& c = GetParam();
  // ElementsAre with one entry asks for exactly one error with exactly this text. A follow-on
  // message caused by the same mistake fails the test just as a missing one does.
  EXPECT_THAT(tw.LoadErrors(c.scene), ElementsAre(c.message)) << c.what;
}

// Joins n copies of s; a count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
// The brackets balance, so depth is the only mistake here. These strings must stay above
// kErrorCases: objects in one source file are initialised from top to bottom, and the table takes
// c_str() of them.
const std::string kDeepArrays = R"({"objects": [{"components": [{"type": "Mover", "waypoints": )" + Repeat("[", 300000) +
                                Repeat("]", 300000) + "}]}]}";
// Deep enough for the limit on children but not for the limit on JSON nesting. The outer object
// and its array make 2 levels, each of the 40 children steps adds 2, and the innermost object
// makes 83, under the parser's 100. So the text parses, and the check on the objects has to refuse
// it.
const std::string kDeepChildren = R"({"objects": [)" + Repeat(R"({"children": [)", 40) + "{}" + Repeat("]}", 40) + "]}";
// The object at /objects/0 has no parent, and 32 steps of /children/0 below it are accepted. The
// message points at the children key of the object reached there, and the 8 levels further down
// add no messages of their own.
const std::string kDeepChildrenPlace = "test-scene.json: /objects/0" + Repeat("/children/0", 32) +
                                       "/children: objects nest deeper than 32 levels of children";

// Each scene holds exactly one mistake.
const ErrorCase kErrorCases[] = {
    {"unknown component type", R"({"objects": [{"components": [{"type": "Rocket"}]}]})",
     R"(test-scene.json: /objects/0/components/0/type: unknown component type "Rocket")"},
    {"component without a type", R"({"objects": [{"components": [{"speed": 2}]}]})",
     R"(test-scene.json: /objects/0/components/0: a component needs a "type" string)"},
    {"unknown field", R"({"objects": [{"components": [{"type": "Mover", "sped": 2}]}]})",
     R"(test-scene.json: /objects/0/components/0/sped: unknown field "sped" of Mover)"},
    {"string for a float", R"({"objects": [{"components": [{"type": "Mover", "speed": "fast"}]}]})",
     "test-scene.json: /objects/0/components/0/speed: expected a number, found a string (Mover.speed is float)"},
    {"fraction for an int", R"({"objects": [{"components": [{"type": "Mover", "laps": 2.5}]}]})",
     "test-scene.json: /objects/0/components/0/laps: expected an integer, found a number (Mover.laps is int)"},
    {"int out of range", R"({"objects": [{"components": [{"type": "Mover", "laps": 5000000000}]}]})",
     "test-scene.json: /objects/0/components/0/laps: integer out of the 32-bit range (Mover.laps is int)"},
    {"int beyond 64 bits", R"({"objects": [{"components": [{"type": "Mover", "laps": 18446744073709551615}]}]})",
     "test-scene.json: /objects/0/components/0/laps: integer out of the 32-bit range (Mover.laps is int)"},
    {"two numbers for a vector3", R"({"objects": [{"components": [{"type": "Mover", "direction": [1, 2]}]}]})",
     "test-scene.json: /objects/0/components/0/direction: expected an array of 3 numbers, found an array of 2 "
     "(Mover.direction is vector3 [x, y, z])"},
    {"string inside a vector3", R"({"objects": [{"components": [{"type": "Mover", "direction": [1, "up", 2]}]}]})",
     "test-scene.json: /objects/0/components/0/direction/1: expected a number, found a string "
     "(Mover.direction is vector3 [x, y, z])"},
    {"bad array element", R"({"objects": [{"components": [{"type": "Mover", "waypoints": [1, 2, true]}]}]})",
     "test-scene.json: /objects/0/components/0/waypoints/2: expected a number, found a boolean "
     "(Mover.waypoints is array of float)"},
    {"dangling reference", R"({"objects": [{"id": "a", "components": [{"type": "Mover", "target": "ghost"}]}]})",
     R"(test-scene.json: /objects/0/components/0/target: no object with id "ghost" in this file (Mover.target is object id))"},
    {"reference to an object lacking the component",
     R"({"objects": [{"id": "a", "components": [{"type": "Mover", "follow": "b"}]}, {"id": "b"}]})",
     R"(test-scene.json: /objects/0/components/0/follow: object "b" has no Mover component )"
     R"((Mover.follow is object id (with the component)))"},
    {"unknown template", R"({"objects": [{"components": [{"type": "Mover", "spawn": "Barrel"}]}]})",
     R"(test-scene.json: /objects/0/components/0/spawn: no template named "Barrel" (Mover.spawn is template name))"},
    {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})",
     R"(test-scene.json: /objects/1/id: the id "a" is used twice in this file)"},
    {"unknown object key", R"({"objects": [{"name": "a", "colour": [1, 0, 0]}]})",
     R"(test-scene.json: /objects/0/colour: unknown key "colour" (an object has id, name, tag, layer, active, )"
     R"(position, rotation, scale, components, children, template))"},
    {"position with a string", R"({"objects": [{"position": [0, "high", 0]}]})",
     "test-scene.json: /objects/0/position/1: expected a number, found a string"},
    {"layer out of range", R"({"objects": [{"layer": 40}]})",
     "test-scene.json: /objects/0/layer: expected a layer number from 0 to 31"},
    {"mistake in a child", R"({"objects": [{"children": [{}, {"components": [{"type": "Mover", "speed": []}]}]}]})",
     "test-scene.json: /objects/0/children/1/components/0/speed: expected a number, found an array "
     "(Mover.speed is float)"},
    {"reference to a later object's missing id",
     R"({"objects": [{"components": [{"type": "Mover", "target": "b"}]}, {"id": "c"}]})",
     R"(test-scene.json: /objects/0/components/0/target: no object with id "b" in this file (Mover.target is object id))"},
    {"unknown scene key", R"({"objects": [], "lights": []})",
     R"(test-scene.json: /lights: unknown key "lights" (a scene file has name, comment and objects))"},
    {"objects not an array", R"({"objects": {}})",
     "test-scene.json: /objects: expected an array of objects, found an object"},
    {"not JSON", R"({"objects": [)",
     "test-scene.json: not valid JSON at line 1: syntax error while parsing value - unexpected end of input; "
     "expected '[', '{', or a literal"},
    {"number beyond a double", "{\"objects\": [\n{\"components\": [{\"type\": \"Mover\", \"speed\": 1e400}]}]}",
     "test-scene.json: not valid JSON at line 2: number overflow parsing '1e400'"},
    {"key given twice", "{\"objects\": [{\"name\": \"a\",\n\n \"name\": \"b\"}]}",
     R"(test-scene.json: not valid JSON at line 3: the key "name" is given twice in one object)"},
    {"arrays nested 300000 deep", kDeepArrays.c_str(),
     "test-scene.json: not valid JSON at line 1: objects and arrays nest deeper than 100 levels"},
    {"children nested 40 deep", kDeepChildren.c_str(), kDeepChildrenPlace.c_str()},
    {"not an object", R"([1, 2])", R"(test-scene.json: /: a scene file holds an object with an "objects" array)"},
};

// Makes one test per row, so a single row can be run with a filter such as
// Cases/ContentErrorTest.NamesTheFileAndThePlace/duplicate_id.
INSTANTIATE_TEST_SUITE_P(Cases, ContentErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and stops on duplicates, so "key given twice" becomes
                           // key_given_twice. Two rows that differ only in punctuation would
                           // clash.
                           std::string name;
                           // The cast to unsigned char matters because std::isalnum is undefined
                           // for negative values, which a plain char can hold.
                           for (const char* p = info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Object "a" names "b" before the file has reached it, so references can only be resolved once all
// the objects exist.
TEST_F(CoreTest, ReferencesAcrossTheFileResolveInAnyOrder) {
  tw.Load(R"({"objects": [
      {"id": "a", "components": [{"type": "Mover", "target": "b", "follow": "b"}]},
      {"id": "b", "components": [{"type": "Mover", "speed": 4}]}]})");
  const auto* a = tw.Find("a")->GetComponent<Mover>();
  // Stops here when the reference is empty, since the last check reads through it.
  ASSERT_TRUE(a->follow);
  EXPECT_EQ(a->target.Get(), tw.Find("b"));
  // Only "b" sets a speed of 4, so this tells its Mover apart from the one on "a".
  EXPECT_EQ(a->follow->speed, 4.0f);
}

// Mistakes are spread over one scene and two templates, and each must be reported under its own
// file. The menu scene is correct and must add nothing, even though it names Crate, which is added
// later and has a mistake inside.
TEST_F(CoreTest, ValidateReportsTheTemplateFileAndItsPlace) {
  platform::ContentLibrary lib;
  lib.AddScene("content/scenes/menu.json", nlohmann::json::parse(R"({"objects": [{"components": [
      {"type": "Mover", "spawn": "Crate"}]}]})"));
  lib.AddScene("content/scenes/course.json", nlohmann::json::parse(R"({"objects": [{"components": [
      {"type": "Mover", "laps": "three"}]}]})"));
  // The mistake sits in a child of the template's object, so its place starts at /object and goes
  // on through /children/0.
  lib.AddTemplate("Crate", "content/templates/Crate.json", nlohmann::json::parse(R"({"object": {"children": [
      {"components": [{"type": "Mover", "speed": "fast"}]}]}})"));
  // The key "objects" belongs to a scene file. Adding the template does not stop the test;
  // Validate is what reports the wrong shape.
  lib.AddTemplate("Broken", "content/templates/Broken.json", nlohmann::json::parse(R"({"objects": []})"));
  // Kept for the comparison after Validate, which must not leave another world as the current one.
  platform::World* before = platform::World::Current();
  // The order of messages between files is left open here, but there must be exactly three.
  EXPECT_THAT(lib.Validate(platform::TypeRegistry::Global()),
              UnorderedElementsAre(
                  "content/scenes/course.json: /objects/0/components/0/laps: expected an integer, found a string "
                  "(Mover.laps is int)",
                  "content/templates/Crate.json: /object/children/0/components/0/speed: expected a number, found a "
                  "string (Mover.speed is float)",
                  R"(content/templates/Broken.json: /: a template file holds an object with an "object" entry)"));
  EXPECT_EQ(platform::World::Current(), before) << "validation leaves the current world as it was";
  EXPECT_THAT(Journal(), IsEmpty()) << "validation wakes nothing";
}

// The scene has no mistake, so validation goes through the component to its end. The journal is
// then checked for any trace of the component's own code having run.
TEST_F(CoreTest, ValidationCallsNoComponentCode) {
  platform::ContentLibrary lib;
  lib.AddScene("content/scenes/probe.json", nlohmann::json::parse(R"({"objects": [{"name": "p",
      "components": [{"type": "Probe", "destroyOnFrame": 1}]}]})"));
  EXPECT_THAT(lib.Validate(platform::TypeRegistry::Global()), IsEmpty());
  EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(CoreTest, LoadingAContentFolderNamesEachBrokenFile) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("army-core-content-" + std::to_string(getpid()));
  // The folder is called "content" because messages start with the name of the content folder, not
  // with the full temporary path.
  const fs::path dir = root / "content";
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "templates");
  fs::create_directories(dir / "sounds");
  // The stream is a temporary, so it is closed and flushed at the end of the statement, and Load
  // sees the whole text.
  auto write = [](const fs::path& file, const char* text) { std::ofstream(file) << text; };
  // Four entries for four outcomes: a good scene, a file that is not there, a file cut off in the
  // middle and an entry that is not a string.
  write(dir / "scenes" / "scenes.json", R"({"scenes": ["good.json", "missing.json", "bad.json", 3]})");
  write(dir / "scenes" / "good.json", R"({"objects": [{"components": [{"type": "Mover", "spawn": "Crate"}]}]})");
  write(dir / "scenes" / "bad.json", R"({"objects": [)");
  write(dir / "templates" / "Crate.json", R"({"object": {"components": [{"type": "Mover"}]}})");
  // An empty sound file still counts as a clip: loading the folder gives no error for it, and
  // HasClip finds it by its stem.
  write(dir / "sounds" / "boom.wav", "");

  std::vector<std::string> errors;
  auto lib = platform::ContentLibrary::Load(dir, errors);
  // The folder goes before the first assertion, so a failing ASSERT cannot leave it behind. It
  // also means that the checks below use only what Load has already taken into memory.
  fs::remove_all(root);
  ASSERT_NE(lib, nullptr);
  // Must stop the test on a mismatch, because the next lines index into the list.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "content/scenes/missing.json: cannot be read");
  EXPECT_THAT(errors[1], ::testing::StartsWith("content/scenes/bad.json: not valid JSON"));
  EXPECT_EQ(errors[2], "content/scenes/scenes.json: /scenes/3: expected a file name");
  // The three broken entries still take up a place each. If they were dropped, the scenes after
  // them would move to other indices.
  EXPECT_EQ(lib->SceneCount(), 4) << "build indices keep their places";
  EXPECT_TRUE(lib->HasTemplate("Crate"));
  EXPECT_TRUE(lib->HasClip("boom"));
  // Only the good scene and its template are left to check. Files that already failed in Load are
  // not reported a second time.
  EXPECT_THAT(lib->Validate(platform::TypeRegistry::Global()), IsEmpty());
}

// Covers both stages of refusal: three files fail while being parsed in Load, and one parses well
// but fails in Validate.
TEST_F(CoreTest, HostileContentFilesAreRefusedWithFileAndLine) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("army-core-hostile-" + std::to_string(getpid()));
  const fs::path dir = root / "content";
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "templates");
  auto write = [](const fs::path& file, const std::string& text) { std::ofstream(file) << text; };
  write(dir / "scenes" / "scenes.json", R"({"scenes": ["volume.json"]})");
  write(dir / "scenes" / "volume.json", R"({"objects": [{"components": [{"type": "Mover", "speed": -1e400}]}]})");
  // Each step opens an object and an array, so this goes some 200000 levels deep against a limit
  // of 100. The parser has to stop at the limit rather than follow the text down.
  write(dir / "templates" / "Deep.json", R"({"object": )" + Repeat(R"({"children": [)", 100000) + "{}" +
                                             Repeat("]}", 100000) + "}");
  write(dir / "templates" / "Twice.json", "{\"object\": {},\n \"object\": {}}");
  // The smallest nesting that is refused: 33 levels of children where 32 are allowed. As JSON it
  // is only 68 levels deep, 1 for the file's object, 66 for the steps and 1 for the innermost, so
  // Load accepts it.
  write(dir / "templates" / "Nested.json", R"({"object": )" + Repeat(R"({"children": [)", 33) + "{}" +
                                               Repeat("]}", 33) + "}");

  std::vector<std::string> errors;
  auto lib = platform::ContentLibrary::Load(dir, errors);
  fs::remove_all(root);
  ASSERT_NE(lib, nullptr);
  // The order counts here: the scene's error comes first, then the templates by file name.
  EXPECT_THAT(errors, ElementsAre("content/scenes/volume.json: not valid JSON at line 1: number overflow parsing '-1e400'",
                                  "content/templates/Deep.json: not valid JSON at line 1: objects and arrays nest deeper "
                                  "than 100 levels",
                                  R"(content/templates/Twice.json: not valid JSON at line 2: the key "object" is given )"
                                  "twice in one object"));
  // Load keeps a template whose JSON is sound, whatever its content; the error turns up only in
  // Validate.
  ASSERT_TRUE(lib->HasTemplate("Nested"));
  EXPECT_THAT(lib->Validate(platform::TypeRegistry::Global()),
              ElementsAre("content/templates/Nested.json: /object" + Repeat("/children/0", 32) +
                          "/children: objects nest deeper than 32 levels of children"));
}

// Nine entries, of which only "ok.json" and "sub/ok.json" are usable. An absolute path needs its
// own refusal because joining it to a folder with std::filesystem drops the folder.
TEST_F(CoreTest, BuildListEntriesStayInsideTheScenesFolder) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("army-core-inside-" + std::to_string(getpid()));
  const fs::path dir = root / "content";
  fs::create_directories(dir / "scenes" / "sub");
  fs::create_directories(dir / "templates");
  auto write = [](const fs::path& file, const std::string& text) { std::ofstream(file) << text; };
  const std::string scene = R"({"objects": []})";
  write(dir / "scenes" / "scenes.json",
        R"({"scenes": ["ok.json", "", ".", "/etc/hostname", "../templates/T.json", "sub/../ok.json", "out.json",
                      "sub/ok.json", "sub/"]})");
  write(dir / "scenes" / "ok.json", scene);
  write(dir / "scenes" / "sub" / "ok.json", scene);
  // The file outside the scenes folder really exists, so the entry leading to it is refused for
  // where it lies and not for being absent.
  write(dir / "templates" / "T.json", R"({"object": {}})");
  // The name "out.json" looks harmless, and only following the link shows that it ends in the
  // templates folder. A check on the text of the entry alone would miss it.
  fs::create_symlink(dir / "templates" / "T.json", dir / "scenes" / "out.json");

  std::vector<std::string> errors;
  auto lib = platform::ContentLibrary::Load(dir, errors);
  fs::remove_all(root);
  const std::string list = "content/scenes/scenes.json: /scenes/";
  // Entries 0 and 7 give no error. Entry 5 would end up inside the folder again, yet it is
  // refused, as ".." is not accepted even then.
  EXPECT_THAT(errors,
              ElementsAre(list + "1: expected a scene file name, found \"\"",
                          list + "2: expected a scene file name, found \".\"",
                          list + "3: \"/etc/hostname\" is not inside the scenes folder (give a name relative to it)",
                          list + "4: \"../templates/T.json\" is not inside the scenes folder (\"..\" leads out of it)",
                          list + "5: \"sub/../ok.json\" is not inside the scenes folder (\"..\" leads out of it)",
                          list + "6: \"out.json\" is not inside the scenes folder (a link leads out of it)",
                          list + "8: expected a scene file name, found \"sub/\""));
  EXPECT_EQ(lib->SceneCount(), 9) << "build indices keep their places";
}

TEST_F(CoreTest, ABareContentFolderNameAppearsInMessages) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("army-core-bare-" + std::to_string(getpid()));
  fs::create_directories(root / "mine" / "scenes");
  std::ofstream(root / "mine" / "scenes" / "scenes.json") << R"({"scenes": ["a.json"]})";
  const fs::path before = fs::current_path();
  // The working folder belongs to the whole process, so it is put back straight after Load, before
  // the folder is removed and before any check.
  fs::current_path(root);
  std::vector<std::string> errors;
  platform::ContentLibrary::Load("mine", errors);
  fs::current_path(before);
  fs::remove_all(root);
  // The prefix is the name of the folder that was given, here "mine". The folders for templates
  // and sounds are absent too, and that is no error.
  EXPECT_THAT(errors, ElementsAre("mine/scenes/a.json: cannot be read"));
}

// Load hands back an empty library rather than null, so a caller must look at the errors to learn
// that it failed. The unreadable scene list is the only error given.
TEST_F(CoreTest, MissingContentFolderIsAnErrorNotACrash) {
  std::vector<std::string> errors;
  auto lib = platform::ContentLibrary::Load("/nonexistent/army/content", errors);
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->SceneCount(), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::EndsWith("scenes.json: cannot be read"));
}

TEST_F(CoreTest, TextureSizesComeFromTheFilesAndBrokenFilesHaveNone) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("army-core-textures-" + std::to_string(getpid()));
  const fs::path dir = root / "content";
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "textures");
  std::ofstream(dir / "scenes" / "scenes.json") << R"({"scenes": []})";
  // Builds just the first 29 bytes of a PNG: 8 of signature, 8 of block length and name, 8 of
  // width and height, and 5 more. There is no checksum and no picture data, so the size has to
  // come from the header alone.
  auto png = [](unsigned w, unsigned h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The length is passed because the text starts with zero bytes, which would otherwise end it
    // at once.
    s += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the highest byte first: a width of 300 is written as 00 00 01 2c.
    for (unsigned v : {w, h})
      for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    return s + std::string("\x08\x06\0\0\0", 5);
  };
  struct Case {
    const char* name;
    std::string bytes;
    int w, h;  // 0: no size
  };
  // "cut" stops after 20 bytes, when the width is complete but the height has not begun. "huge"
  // has a well-formed header with a width of 1073741824, which must be turned down as a size.
  const Case cases[] = {{"wide", png(300, 40), 300, 40},  {"square", png(64, 64), 64, 64},
                        {"cut", png(64, 64).substr(0, 20), 0, 0}, {"empty", "", 0, 0},
                        {"notpng", std::string(32, 'x'), 0, 0},   {"zero", png(0, 64), 0, 0},
                        {"huge", png(1u << 30, 64), 0, 0}};
  for (const Case& c : cases) std::ofstream(dir / "textures" / (std::string(c.name) + ".png"), std::ios::binary) << c.bytes;
  std::vector<std::string> errors;
  auto lib = platform::ContentLibrary::Load(dir, errors);
  // The files are gone before TextureSize is called, so the sizes must have been read during Load.
  fs::remove_all(root);
  ASSERT_NE(lib, nullptr);
  for (const Case& c : cases) {
    // A broken picture is still listed as a texture; only its size is missing.
    EXPECT_TRUE(lib->HasTexture(c.name)) << c.name;
    const auto size = lib->TextureSize(c.name);
    if (c.w == 0) {
      EXPECT_FALSE(size.has_value()) << c.name;
    } else {
      ASSERT_TRUE(size.has_value()) << c.name;
      EXPECT_EQ(size->first, c.w) << c.name;
      EXPECT_EQ(size->second, c.h) << c.name;
    }
  }
  EXPECT_FALSE(lib->TextureSize("absent").has_value());
}

}  // namespace
}  // namespace testing_support
