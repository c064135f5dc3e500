// Buttons run their bindings by operation name; broken bindings are content errors.
#include <cctype>

#include <gmock/gmock.h>

#include "TestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTypes.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

/// What buttons call in these tests.
class Counter : public Component {
 public:
  // Adds up across clicks instead of keeping the last argument, so one click with 3 gives 3 and a
  // second gives 6. A binding that ran twice or not at all would show in the sum.
  int total = 0;
  int pings = 0;
  bool flag = false;
  std::vector<std::string> said;
  void Add(int n) { total += n; }
  void Ping() { ++pings; }
  void Say(const std::string& text) { said.push_back(text); }
  void SetFlag(bool on) { flag = on; }
  // The strings are the operation names that the scene's JSON refers to. The four methods differ
  // in parameter type on purpose (int, none, string, bool), so the tests cover each kind of
  // argument a binding passes here.
  static void Describe(TypeBuilder<Counter>& t) {
    t.Op<&Counter::Add>("Add").Op<&Counter::Ping>("Ping").Op<&Counter::Say>("Say").Op<&Counter::SetFlag>("SetFlag");
  }
};

// GoogleTest builds a new fixture for each test, so every test starts with its own world, a
// freshly loaded button and a counter at zero.
class ButtonTest : public ::testing::Test {
 protected:
  // Registration happens in a constructor so that it can run during member initialisation, ahead
  // of the body of SetUp. It runs again for each test against the same global registry.
  struct Registration {
    Registration() {
      RegisterUiTypes(TypeRegistry::Global());
      TypeRegistry::Global().Register<Counter>("Counter");
    }
  };
  // Must stay above tw: members are initialised in declaration order, and the types have to be
  // registered before the world is built on that registry and loads a scene naming them.
  Registration registration_;
  testing_support::TestWorld tw;

  void SetUp() override {
    // The button has one binding per Counter operation, all aimed at the object with id "counter".
    // The expected values in the tests below come from these arguments: 3, none, "hi" and true.
    tw.Load(R"({"objects": [{"id": "counter", "components": [{"type": "Counter"}]},
        {"id": "button", "components": [{"type": "Button", "onClick": [
          {"target": "counter", "component": "Counter", "operation": "Add", "arg": 3},
          {"target": "counter", "component": "Counter", "operation": "Ping"},
          {"target": "counter", "component": "Counter", "operation": "Say", "arg": "hi"},
          {"target": "counter", "component": "Counter", "operation": "SetFlag", "arg": true}]}]}]})");
    button = tw.Find("button")->GetComponent<Button>();
    counter = tw.Find("counter")->GetComponent<Counter>();
  }
  // Both pointers refer to components living in the loaded scene. The fixture does not own them,
  // and they are of no use once their object is destroyed.
  Button* button = nullptr;
  Counter* counter = nullptr;
};

TEST_F(ButtonTest, ClickRunsEveryBindingWithItsArgument) {
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(counter->total, 3);
  EXPECT_EQ(counter->pings, 1);
  EXPECT_THAT(counter->said, ElementsAre("hi"));
  EXPECT_TRUE(counter->flag);
  // Clicking again shows that bindings are not used up: Add runs once more with 3, taking total
  // from 3 to 6.
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(counter->total, 6);
}

// Each of the first two blocks is undone before the next begins, so every refusal has exactly one
// cause. The zero counts at the end show that no refused click reached Add or Ping.
TEST_F(ButtonTest, ClickIsRefusedWhenTheButtonCannotBeUsed) {
  button->SetInteractable(false);
  EXPECT_FALSE(button->Click());
  button->SetInteractable(true);

  button->SetEnabled(false);
  EXPECT_FALSE(button->Click());
  button->SetEnabled(true);

  button->gameObject().SetActive(false);
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(counter->total, 0);
  EXPECT_EQ(counter->pings, 0);
}

TEST_F(ButtonTest, ClickOnAGoneTargetDoesNothing) {
  tw.world().Destroy(&counter->gameObject());
  // Runs a frame after Destroy so the click comes later than the removal. From here on counter
  // must not be read, so the test looks only at what Click returns.
  tw.Frames(1);
  EXPECT_TRUE(button->Click());  // the button itself still works
}

TEST_F(ButtonTest, ClickByOperationNameWorksLikeATap) {
  const OperationInfo* click = button->Type().FindOperation("Click");
  ASSERT_NE(click, nullptr);
  // Calls through the type information with an empty argument, as Click takes none. There is no
  // return value to check here, so success is read from the counter.
  click->call(button, OpArg{});
  EXPECT_EQ(counter->total, 3);
}

TEST_F(ButtonTest, BindsMatchesOperationAndArgument) {
  // Add is bound with 3, so 3 and 3.0f match while 4 does not. A null pointer and an empty OpArg
  // both mean that the argument is not compared.
  const OpArg three{3}, threeAsFloat{3.0f}, four{4}, hi{std::string("hi")}, none{};
  EXPECT_TRUE(button->Binds("Add", &three));
  EXPECT_TRUE(button->Binds("Add", &threeAsFloat)) << "the argument is compared as the operation takes it";
  EXPECT_FALSE(button->Binds("Add", &four));
  EXPECT_TRUE(button->Binds("Add", nullptr));
  EXPECT_TRUE(button->Binds("Add", &none));
  EXPECT_TRUE(button->Binds("Say", &hi));
  EXPECT_FALSE(button->Binds("Say", &three));
  EXPECT_FALSE(button->Binds("Nope", nullptr));
}

// The text in what also becomes part of the test name, so it must remain unique after punctuation
// and spaces are replaced. The message starts with "/" when it points at a key inside the binding,
// and with ":" when it concerns the binding as a whole.
struct BindingCase {
  const char* what;
  const char* binding;
  const char* message;  // after "test-scene.json: /objects/2/components/0/onClick/0"
};

// Inherits SetUp as well, so the valid scene is loaded first and the broken one is then loaded
// into the same world.
class BindingErrorTest : public ButtonTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(BindingErrorTest, NamesTheFileAndThePlace) {
  const BindingCase& c = GetParam();
  // The order of objects matters: counter is 0, plain is 1 and the button's object is 2, which
  // gives the /objects/2 in the expected path. The case's binding is pasted in as the only onClick
  // entry, hence onClick/0.
  const std::string scene = std::string(R"({"objects": [{"id": "counter", "components": [{"type": "Counter"}]},
      {"id": "plain"}, {"components": [{"type": "Button", "onClick": [)") + c.binding + "]}]}]}";
  // ElementsAre with one element also demands that a broken binding yields a single error, with no
  // follow-up messages.
  EXPECT_THAT(tw.LoadErrors(scene),
              ElementsAre(std::string("test-scene.json: /objects/2/components/0/onClick/0") + c.message +
                          " (Button.onClick is array of binding {target, component, operation, arg})"))
      << c.what;
}

// Each row breaks one thing and leaves the rest valid, so the message can be tied to it. For
// example, 4294967296 is 2 to the power 32, a whole number that fails on range and not on type.
const BindingCase kBindingCases[] = {
    {"unknown operation", R"({"target": "counter", "component": "Counter", "operation": "Explode"})",
     R"(/operation: Counter has no operation "Explode")"},
    {"string for an int", R"({"target": "counter", "component": "Counter", "operation": "Add", "arg": "three"})",
     "/arg: Counter.Add takes an integer"},
    {"fraction for an int", R"({"target": "counter", "component": "Counter", "operation": "Add", "arg": 2.5})",
     "/arg: Counter.Add takes an integer"},
    {"argument for none", R"({"target": "counter", "component": "Counter", "operation": "Ping", "arg": 1})",
     "/arg: Counter.Ping takes no argument"},
    {"number for a string", R"({"target": "counter", "component": "Counter", "operation": "Say", "arg": 1})",
     "/arg: Counter.Say takes a string"},
    {"missing argument", R"({"target": "counter", "component": "Counter", "operation": "Add"})",
     "/arg: Counter.Add takes an integer"},
    {"integer beyond 32 bits", R"({"target": "counter", "component": "Counter", "operation": "Add", "arg": 4294967296})",
     "/arg: integer out of the 32-bit range"},
    {"object as argument", R"({"target": "counter", "component": "Counter", "operation": "Add", "arg": {}})",
     "/arg: expected a number or a string"},
    {"unknown component type", R"({"target": "counter", "component": "Countr", "operation": "Add", "arg": 1})",
     R"(/component: unknown component type "Countr")"},
    {"target lacks the component", R"({"target": "plain", "component": "Counter", "operation": "Ping"})",
     "/target: the target object has no Counter component"},
    {"dangling target", R"({"target": "ghost", "component": "Counter", "operation": "Ping"})",
     R"(/target: no object with id "ghost" in this file)"},
    {"no target", R"({"component": "Counter", "operation": "Ping"})", R"(: a binding needs a "target" object id)"},
    {"no operation", R"({"target": "counter", "component": "Counter"})", R"(/operation: a binding needs an "operation" name)"},
    {"unknown key", R"({"target": "counter", "component": "Counter", "operation": "Ping", "args": 1})",
     R"(/args: unknown key "args" of a binding)"},
    {"not an object", R"("Ping")",
     ": expected a binding object {target, component, operation, arg}, found a string"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BindingErrorTest, ::testing::ValuesIn(kBindingCases),
                         [](const ::testing::TestParamInfo<BindingCase>& info) {
                           std::string name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "string for an int" becomes "string_for_an_int". The cast
                           // is needed because isalnum is undefined for negative char values.
                           for (const char* p = info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace
}  // namespace platform
