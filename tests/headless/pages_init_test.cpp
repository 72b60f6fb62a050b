// Building and binding pages: one behaviour instance per holder, initialised
// once, controls before the page and children before their parents.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "headless/page_rig.h"

namespace racecore::headless {
namespace {

using testing::PageRig;

// A tree three controls deep with siblings at two levels. "plain" carries no behaviour and must
// stay without one.
constexpr const char* kGarage = R"(
<page name="garage" behaviour="rec">
  <widget name="list" kind="list" behaviour="rec">
    <widget name="row_1" behaviour="rec">
      <widget name="row_1_icon" behaviour="rec"/>
    </widget>
    <widget name="row_2" behaviour="rec"/>
  </widget>
  <widget name="plain"/>
  <widget name="footer" behaviour="rec"/>
</page>)";

// Bound by its own name: no behaviour attribute.
constexpr const char* kShop = R"(
<page name="shop">
  <widget name="shop_btn" kind="button" behaviour="rec"/>
</page>)";

// Neither the page nor its label names a behaviour, and no test registers one called "silent".
constexpr const char* kSilent = R"(<page name="silent"><widget name="silent_label"/></page>)";

// Counts activations; tests write into it to tell instances apart.
class Counter : public WidgetBehaviour {
 public:
  int EventActive() override {
    ++activations;
    return 0;
  }
  int activations = 0;
};

// Gives the log's size when the entry is absent, so a missing entry ranks after all others. An
// order check alone would then pass with the parent's entry missing, which is why the test counts
// entries first.
std::ptrdiff_t IndexOf(const std::vector<std::string>& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) - log.begin();
}

TEST(HeadlessPagesInit, EveryHolderIsInitialisedOnceControlsBeforeThePageChildrenBeforeParents) {
  PageRig rig;
  rig.Layout(kGarage);
  rig.Layout(kShop);
  rig.Layout(kSilent);
  rig.Record("rec");
  rig.Record("shop");
  rig.Bind();
  const std::vector<std::string> log = rig.Take();

  // Six holders from the garage layout and two from the shop; with Init and EventInit for each,
  // the log must hold exactly 16 entries.
  const std::vector<std::string> holders{"garage", "list",   "row_1", "row_1_icon",
                                         "row_2",  "footer", "shop",  "shop_btn"};
  for (const std::string& holder : holders) {
    SCOPED_TRACE(holder);
    EXPECT_EQ(std::count(log.begin(), log.end(), holder + " Init"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), holder + " EventInit"), 1);
    EXPECT_LT(IndexOf(log, holder + " Init"), IndexOf(log, holder + " EventInit"));
  }
  // Only initialisation runs: none of these pages has been opened.
  EXPECT_EQ(log.size(), 2 * holders.size());

  // Direct pairs are enough, since row_1_icon before row_1 and row_1 before list also puts the
  // icon before the list. Init is compared with Init and EventInit with EventInit; how a child's
  // EventInit stands to its parent's Init is not fixed here.
  const std::vector<std::pair<std::string, std::string>> childAndParent{
      {"row_1_icon", "row_1"}, {"row_1", "list"},    {"row_2", "list"},
      {"list", "garage"},      {"footer", "garage"}, {"shop_btn", "shop"},
  };
  for (const auto& [child, parent] : childAndParent) {
    SCOPED_TRACE(child + " under " + parent);
    EXPECT_LT(IndexOf(log, child + " Init"), IndexOf(log, parent + " Init"));
    EXPECT_LT(IndexOf(log, child + " EventInit"), IndexOf(log, parent + " EventInit"));
  }

  EXPECT_EQ(rig.Control("garage", "plain").GetBehaviour(), nullptr);
  EXPECT_EQ(rig.Page("silent").GetBehaviour(), nullptr);
  // A page that names no behaviour and finds none under its own name is not reported, unlike a
  // control whose named behaviour is unknown.
  EXPECT_TRUE(rig.LogLines().empty());
}

TEST(HeadlessPagesInit, ControlNamingAnUnknownBehaviourIsLeftUnboundWithADiagnostic) {
  PageRig rig;
  rig.Layout(R"(<page name="odd"><widget name="ghost" behaviour="no_such_behaviour"/></page>)");
  rig.Bind();
  EXPECT_EQ(rig.Control("odd", "ghost").GetBehaviour(), nullptr);
  const std::vector<std::string> lines = rig.LogLines();
  // Must stop the test on failure, because the lines below index into the vector.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("ghost"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("no_such_behaviour"), std::string::npos) << lines[0];
}

TEST(HeadlessPagesInit, FindPageAnswersTheSameObjectWithTheSameStateOpenOrNot) {
  PageRig rig;
  rig.Layout(kShop);
  rig.registry.Add("shop", [] { return std::make_unique<Counter>(); });
  rig.registry.Add("rec", [] { return std::make_unique<Counter>(); });
  rig.Bind();

  Page* first = rig.pages.FindPage("shop");
  ASSERT_NE(first, nullptr);
  WidgetBehaviour* behaviour = first->GetBehaviour();
  ASSERT_NE(behaviour, nullptr);
  // The link runs both ways: the page knows its behaviour and the behaviour knows the page it is
  // bound to.
  EXPECT_EQ(behaviour->GetWidget(), first);

  rig.pages.OpenAsWindow(*first);
  EXPECT_EQ(rig.pages.FindPage("shop"), first);
  rig.pages.ClosePage(*first);
  Page* again = rig.pages.FindPage("shop");
  EXPECT_EQ(again, first);
  // Closing neither destroys nor rebinds the behaviour, so state kept in it lasts from one opening
  // to the next.
  EXPECT_EQ(again->GetBehaviour(), behaviour);
  rig.pages.OpenAsWindow(*again);
  // Two openings with a close between them give 2. The count would differ if FindPage activated
  // the page or if a fresh Counter had replaced the first.
  EXPECT_EQ(dynamic_cast<Counter&>(*behaviour).activations, 2);

  EXPECT_EQ(rig.pages.FindPage("nowhere"), nullptr);
}

TEST(HeadlessPagesInit, EachHolderOfABehaviourGetsItsOwnInstance) {
  PageRig rig;
  rig.Layout(R"(
<page name="left_page" behaviour="counter">
  <widget name="left" behaviour="counter"/>
  <widget name="right" behaviour="counter"/>
</page>)");
  rig.Layout(R"(<page name="right_page" behaviour="counter"/>)");
  rig.registry.Add("counter", [] { return std::make_unique<Counter>(); });
  rig.Bind();

  // The order matters, as the checks below use the positions: 0 left, 1 right, 2 left_page, 3
  // right_page.
  std::vector<Widget*> holders{&rig.Control("left_page", "left"), &rig.Control("left_page", "right"),
                               &rig.Page("left_page"), &rig.Page("right_page")};
  std::vector<Counter*> counters;
  for (Widget* holder : holders) {
    auto* counter = dynamic_cast<Counter*>(holder->GetBehaviour());
    ASSERT_NE(counter, nullptr) << holder->WidgetName();
    EXPECT_EQ(counter->GetWidget(), holder) << holder->WidgetName();
    counters.push_back(counter);
  }
  // Different starting values reveal a shared instance. Opening left_page adds one to each of its
  // three holders, giving 101, 1 and 51, while right_page stays closed and keeps 0.
  counters[0]->activations = 100;
  counters[2]->activations = 50;

  rig.Window("left_page");
  EXPECT_EQ(counters[0]->activations, 101);
  EXPECT_EQ(counters[1]->activations, 1);
  EXPECT_EQ(counters[2]->activations, 51);
  EXPECT_EQ(counters[3]->activations, 0);
}

}  // namespace
}  // namespace racecore::headless
