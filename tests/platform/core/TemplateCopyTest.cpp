// Scene objects that copy a template: each copy is the template's object with its own pose and name,
// the template's ids stay inside each copy, and a broken copy is an error with its place, not a crash.
#include <gmock/gmock.h>

#include "CoreTestTypes.h"

namespace testing_support {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::GameObject;

// Registers the templates before each test, so a scene can copy them by name.
class TemplateCopyTest : public CoreTest {
 protected:
  void SetUp() override {
    // A post whose mover aims at its own cap: the reference must stay inside each copy.
    tw.content().AddTemplate("props/post", "templates/props/post.json", nlohmann::json::parse(R"({"object":
        {"id": "post", "name": "Post", "tag": "Prop", "position": [5, 5, 5], "scale": [1, 2, 1],
         "components": [{"type": "Mover", "speed": 3, "target": "cap"}],
         "children": [{"id": "cap", "name": "Cap", "position": [0, 1, 0]}]}})"));
    // Neither the pair nor "left" gives a position, so "left" keeps the post's (5, 5, 5), while
    // "right" replaces it with (2, 0, 0).
    tw.content().AddTemplate("props/pair", "templates/props/pair.json", nlohmann::json::parse(R"({"object":
        {"children": [{"template": "props/post", "name": "left"}, {"template": "props/post", "name": "right",
         "position": [2, 0, 0]}]}})"));
    // The child copies the very template it belongs to, so expanding it has no natural end; only a
    // depth limit stops it.
    tw.content().AddTemplate("loop", "templates/loop.json",
                             nlohmann::json::parse(R"({"object": {"children": [{"template": "loop"}]}})"));
    // The key is "objects", not "object", so there is nothing here for a copy to take.
    tw.content().AddTemplate("hollow", "templates/hollow.json", nlohmann::json::parse(R"({"objects": []})"));
  }

  // Passes a null object through as null, so a failed lookup can be caught by an assertion on the
  // result.
  static const Mover* MoverOf(GameObject* o) { return o != nullptr ? o->GetComponent<Mover>() : nullptr; }
};

TEST_F(TemplateCopyTest, EachCopyTakesItsOwnPoseNameAndInnerReferences) {
  // The ids cross on purpose: b's added mover aims at a, and the watcher aims at b. Both must
  // resolve among the scene's own ids, while the "cap" inside each post must resolve within its
  // copy.
  tw.Load(R"({"objects": [
      {"id": "a", "template": "props/post", "position": [1, 0, 0], "rotation": [0, 90, 0]},
      {"id": "b", "template": "props/post", "name": "Tall post", "tag": "Tall", "position": [-1, 0, 0],
       "scale": [1, 4, 1], "components": [{"type": "Mover", "target": "a"}],
       "children": [{"name": "Flag", "position": [0, 2, 0]}]},
      {"name": "watcher", "components": [{"type": "Mover", "target": "b"}]},
      {"template": "props/pair", "name": "pair"}]})");
  GameObject* a = tw.Find("a");
  GameObject* b = tw.Find("Tall post");
  ASSERT_NE(a, nullptr) << "a copy without a name takes its id";
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->transform().Position(), platform::Vec3(1, 0, 0)) << "the copy's position replaces the template's";
  // The scene gives "a" no scale, so the post's (1, 2, 1) has to come through, whereas "b"
  // overrides it with (1, 4, 1) below.
  EXPECT_EQ(a->transform().LocalScale(), platform::Vec3(1, 2, 1)) << "unset keys keep the template's values";
  EXPECT_TRUE(a->CompareTag("Prop"));
  EXPECT_TRUE(b->CompareTag("Tall"));
  EXPECT_EQ(b->transform().LocalScale(), platform::Vec3(1, 4, 1));

  // Each copy's mover aims at that copy's own cap.
  ASSERT_NE(MoverOf(a), nullptr);
  GameObject* capA = MoverOf(a)->target.Get();
  ASSERT_NE(capA, nullptr);
  // Every copy of the post has a cap of the same name and id, so the parent is what tells which
  // copy the reference landed in.
  EXPECT_EQ(capA->transform().Parent(), a);
  EXPECT_EQ(MoverOf(a)->speed, 3.0f);

  // The copy's added component comes after the template's and resolves in the file.
  std::vector<Mover*> movers;
  // Collects the movers in component order, since the two on "b" differ only by where they stand
  // in the list.
  for (const auto& c : b->Components())
    if (auto* m = dynamic_cast<Mover*>(c.get())) movers.push_back(m);
  // One from the template and one from the scene: a copy's "components" add to the template's list
  // and do not replace it.
  ASSERT_EQ(movers.size(), 2u);
  EXPECT_EQ(movers[0]->target.Get()->transform().Parent(), b);
  EXPECT_EQ(movers[1]->target.Get(), a);
  EXPECT_EQ(b->transform().ChildCount(), 2u) << "the template's cap and the copy's flag";
  EXPECT_EQ(MoverOf(tw.Find("watcher"))->target.Get(), b) << "the file sees the copy by its own id";

  // Copies inside a template nest.
  GameObject* pair = tw.Find("pair");
  ASSERT_NE(pair, nullptr);
  ASSERT_EQ(pair->transform().ChildCount(), 2u);
  GameObject* right = tw.Find("right");
  ASSERT_NE(right, nullptr);
  // The pair itself stays at the origin, so the world position equals the position written in the
  // template.
  EXPECT_EQ(right->transform().Position(), platform::Vec3(2, 0, 0));
  // The pair holds two posts, so this also shows that ids stay apart between copies made inside
  // one template.
  EXPECT_EQ(MoverOf(right)->target.Get()->transform().Parent(), right);
}

// `what` also becomes the test's name, so it must stay unique after its punctuation and spaces
// turn into underscores. `message` is the complete text of the error.
struct CopyErrorCase {
  const char* what;
  const char* scene;
  const char* message;
};

// The parameter interface is not itself a test class, so it can be added to a fixture that already
// derives from one.
class TemplateCopyErrorTest : public TemplateCopyTest, public ::testing::WithParamInterface<CopyErrorCase> {};

TEST_P(TemplateCopyErrorTest, NamesThePlace) {
  const CopyErrorCase& c = GetParam();
  // Matches one error in full, so a second error following from the same fault would fail the case
  // too.
  EXPECT_THAT(tw.LoadErrors(c.scene), ElementsAre(c.message)) << c.what;
}

// Places are paths of keys and zero-based indices: in [0, "up", 0] the string is element 1, hence
// /position/1. For a repeated id the later object is blamed, hence /objects/1/id.
const CopyErrorCase kCopyErrors[] = {
    {"unknown template", R"({"objects": [{"template": "props/tree"}]})",
     R"(test-scene.json: /objects/0/template: no template named "props/tree")"},
    {"name not a string", R"({"objects": [{"template": 3}]})",
     "test-scene.json: /objects/0/template: expected a template name, found an integer"},
    {"template without an object", R"({"objects": [{"template": "hollow"}]})",
     R"(test-scene.json: /objects/0/template: the template "hollow" holds no "object" entry)"},
    {"unknown key on a copy", R"({"objects": [{"template": "props/post", "colour": "red"}]})",
     R"(test-scene.json: /objects/0/colour: unknown key "colour" (a template copy has template, id, name, tag, )"
     R"(layer, active, position, rotation, scale, components, children))"},
    {"bad position on a copy", R"({"objects": [{"template": "props/post", "position": [0, "up", 0]}]})",
     "test-scene.json: /objects/0/position/1: expected a number, found a string"},
    {"copy id twice", R"({"objects": [{"id": "p"}, {"id": "p", "template": "props/post"}]})",
     R"(test-scene.json: /objects/1/id: the id "p" is used twice in this file)"},
    {"a template's inner id is not the file's",
     R"({"objects": [{"template": "props/post"}, {"components": [{"type": "Mover", "target": "cap"}]}]})",
     R"(test-scene.json: /objects/1/components/0/target: no object with id "cap" in this file )"
     R"((Mover.target is object id))"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TemplateCopyErrorTest, ::testing::ValuesIn(kCopyErrors),
                         [](const ::testing::TestParamInfo<CopyErrorCase>& info) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores, so "copy id
                           // twice" becomes "copy_id_twice". The cast matters because isalnum is
                           // undefined for negative char values.
                           for (const char* p = info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST_F(TemplateCopyTest, ATemplateThatCopiesItselfStopsWithAnError) {
  // One error is expected for the whole chain, not one for each level that was unrolled before the
  // limit.
  const std::vector<std::string> errors = tw.LoadErrors(R"({"objects": [{"template": "loop"}]})");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("copy one another more than 8 deep (does \"loop\" copy itself?)"));
  // Validation names the template file.
  bool named = false;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // results are or-ed because validation may report other templates as well, such as the hollow
  // one.
  for (const std::string& e : tw.content().Validate(platform::TypeRegistry::Global()))
    named = named || e.rfind("templates/loop.json: /object/children/0", 0) == 0;
  EXPECT_TRUE(named);
  EXPECT_THAT(Journal(), IsEmpty());
}

}  // namespace
}  // namespace testing_support
