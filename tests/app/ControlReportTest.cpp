// The control report names what a tap would press, where, from the top-left, and only on a change.
#include "app/ControlReport.h"

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTypes.h"

namespace app {
namespace {

// Serves as the target of the buttons' onClick entries. The bodies are empty because the test
// reads what the report says and nothing is pressed. One operation without an argument and one
// with an int give both label forms, "Go" and "Pick:2".
class Presses : public platform::Component {
 public:
  void Go() {}
  void Pick(int) {}
  static void Describe(platform::TypeBuilder<Presses>& t) { t.Op<&Presses::Go>("Go").Op<&Presses::Pick>("Pick"); }
};

class ControlReportTest : public ::testing::Test {
 protected:
  struct Registration {
    Registration() {
      platform::RegisterUiTypes(platform::TypeRegistry::Global());
      platform::TypeRegistry::Global().Register<Presses>("Presses");
    }
  };
  // Must stay above tw: members are built in declaration order, so the component types are in the
  // global registry before the world exists and before SetUp loads a scene that names them.
  Registration registration_;
  testing_support::TestWorld tw;

  // On a 1920 x 1080 screen: "Go" at the top-left corner; "Pick 2" at the bottom-right; "Pick 3" under
  // a panel drawn in front of it; "Pick 4" at the bottom-left, not interactable.
  void SetUp() override {
    tw.Load(R"({"objects": [{"id": "p", "components": [{"type": "Presses"}]},
        {"id": "ui", "components": [{"type": "Canvas"}], "children": [
          {"id": "go", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
            "pivot": [0, 1], "size": [200, 100]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "p", "component": "Presses", "operation": "Go"}]}]},
          {"id": "two", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
            "pivot": [1, 0], "size": [100, 100]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "p", "component": "Presses", "operation": "Pick", "arg": 2}]}]},
          {"id": "three", "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "p", "component": "Presses", "operation": "Pick", "arg": 3}]}]},
          {"id": "four", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "size": [100, 100]},
            {"type": "Image"}, {"type": "Button", "interactable": false,
            "onClick": [{"target": "p", "component": "Presses", "operation": "Pick", "arg": 4}]}]},
          {"id": "panel", "components": [{"type": "RectTransform", "size": [300, 300]}, {"type": "Image"}]}]}]})");
  }

  // Picks the report's lines out of the whole log, in order. rfind with position 0 matches only at
  // the start, so a line that merely mentions "controls:" further on is not counted.
  std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    for (const auto& line : testing_support::TestWorld::LogLines())
      if (line.rfind("controls:", 0) == 0) out.push_back(line);
    return out;
  }
};

TEST_F(ControlReportTest, NamesWhatATapWouldPressWithItsCentreFromTheTopLeftOncePerChange) {
  ControlReport report;
  report.Update(tw.world(), 1920, 1080);
  report.Update(tw.world(), 1920, 1080);  // nothing changed: nothing more said
  ASSERT_EQ(Reports().size(), 1u);
  // Go is 200 x 100 in the top-left corner, so its centre is 100,50. Pick 2 is 100 x 100 in the
  // bottom-right corner: 1920 - 50 = 1870 and 1080 - 50 = 1030. Pick 3 and Pick 4 must be missing,
  // one being covered and the other not interactable.
  EXPECT_EQ(Reports()[0], "controls: Go 100,50; Pick:2 1870,1030 (screen 1920x1080)");

  tw.Find("go")->SetActive(false);
  report.Update(tw.world(), 1920, 1080);
  // The count covers the log since the start, so the earlier line is still index 0 and the new one
  // is index 1.
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[1], "controls: Pick:2 1870,1030 (screen 1920x1080)");
}

}  // namespace
}  // namespace app
