// The repair guides: the text steps before and after a repair over the
// greyed career page, and the maintenance guide on the maintenance page.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "guides/guides_support.h"
#include "repair/repair_support.h"

namespace racecore::guides_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

// What the guides need of the text dialog, for a session whose layouts lack it.
constexpr const char* kCheckInfoStandIn = R"(<page name="CheckInfo">
  <widget name="content" kind="static" x="0" y="0" width="400" height="200" input="false"/>
</page>)";

// Every input in the list gets the same value, which is empty unless the caller gives one.
void Fire(EntityBehaviour& node, std::initializer_list<const char*> inputs, const Value& value = {}) {
  for (const char* input : inputs) node.Input(input, value);
}

std::unique_ptr<Session> Lobby(bool testMode = true) {
  auto s = AtLobby({"", "en", testMode});
  if (s->GetPage("CheckInfo") == nullptr) s->pages.LoadLayoutText(kCheckInfoStandIn, "checkinfo_stand_in.xml");
  return s;
}

TEST(RepairGuide, TextStepsShowTheirKeyOverTheGreyedCareerPage) {
  for (const char* type : {"tutorial_fix_before", "tutorial_fix_after"}) {
    SCOPED_TRACE(type);
    auto s = Lobby();
    auto node = MakeNode(*s, type);
    ASSERT_NE(node, nullptr);
    // Both node types get the same key, so the text shown must come from the input's value and not
    // from the type of the node.
    node->Input("OpenWindow", Value{std::string("guide_fix_before")});
    EXPECT_TRUE(s->IsOpen("CheckInfo"));
    EXPECT_TRUE(s->GetPage("CheckInfo")->IsDialog());
    EXPECT_EQ(KeyOf(*s, "CheckInfo", "content"), "guide_fix_before");
    EXPECT_THAT(Touchable(*s, "Shenya"), IsEmpty());
    // Over has to undo both effects of OpenWindow: the dialog closes, and the career page takes
    // touches again at its full tint of 1.
    node->Input("Over", Value{});
    EXPECT_FALSE(s->IsOpen("CheckInfo"));
    EXPECT_TRUE(s->GetPage("Shenya")->IsInputEnabled());
    EXPECT_DOUBLE_EQ(s->GetPage("Shenya")->Tint()[0], 1);
  }
}

TEST(RepairGuide, TextStepRefusesAnythingButATextKey) {
  auto s = Lobby();
  auto node = MakeNode(*s, "tutorial_fix_before");
  const std::size_t mark = Mark(*s);
  // A number is refused before anything changes: one line is logged, no dialog opens and the
  // career page is not locked.
  node->Input("OpenWindow", Value{3.0});
  EXPECT_THAT(LogSince(*s, mark), ElementsAre(HasSubstr("needs a text key")));
  EXPECT_FALSE(s->IsOpen("CheckInfo"));
  EXPECT_TRUE(s->GetPage("Shenya")->IsInputEnabled());
}

TEST(RepairGuide, OnlyTheAfterStepRedrawsTheClassButtons) {
  for (bool after : {false, true}) {
    SCOPED_TRACE(after ? "after" : "before");
    auto s = Lobby(false);
    // The level must be locked for the redraw to show. If it were unlocked, career_5 would stay
    // usable after either node.
    ASSERT_FALSE(s->game.record_level.IsLevelUnlock(5, 1));
    auto node = MakeNode(*s, after ? "tutorial_fix_after" : "tutorial_fix_before");
    node->Input("OpenWindow", Value{std::string("guide_fix_after")});
    node->Input("Over", Value{});
    // With the after node the redraw applies the lock and career_5 stops taking input. With the
    // before node the button keeps the state it had. career_1 stays usable in both cases, so the
    // redraw does not just disable every button.
    EXPECT_EQ(InputOf(*s, "Shenya", "career_5"), !after);
    EXPECT_TRUE(InputOf(*s, "Shenya", "career_1"));
  }
}

// The inner block sets the node's lifetime. The slot holds the node's own address, so the node
// must clear it when destroyed, or the slot would point at a dead object.
TEST(RepairGuide, ListenerHoldsTheSlot) {
  auto s = Lobby();
  {
    auto node = MakeNode(*s, "tutorial_fix_listener");
    node->Input("Begin", Value{});
    EXPECT_EQ(s->game.levelinfo.m_tempEnt, node.get());
  }
  EXPECT_EQ(s->game.levelinfo.m_tempEnt, nullptr);
}

TEST(MaintainGuide, StepsLockThePageAndTheLobbyAndLeadToTheRepair) {
  auto s = Lobby();
  auto node = MakeNode(*s, "tutorial_maintain_guide");
  ASSERT_NE(node, nullptr);

  Fire(*node, {"Begin"});
  EXPECT_THAT(Touchable(*s, "page_baoyang"), IsEmpty());
  // The guide also locks the ways out through the lobby page, since leaving halfway would break
  // the order of the steps.
  EXPECT_FALSE(InputOf(*s, "Racing_model", "grp_lobby"));
  EXPECT_FALSE(InputOf(*s, "Racing_model", "btn_career"));
  EXPECT_FALSE(InputOf(*s, "Racing_model", "btn_return_lobby"));
  ASSERT_TRUE(s->IsOpen("callbox3"));
  EXPECT_EQ(KeyOf(*s, "callbox3", "st_guide"), "guide_maintain_1");
  std::size_t mark = Mark(*s);
  Tap(*s, "callbox3", "btn_guide_ok");
  // The button closes the tip and does nothing more; the guide moves on only when the node gets
  // its next input.
  EXPECT_THAT(PageChangesSince(*s, mark), ElementsAre("close callbox3"));

  // Only the repair area and the life gauge take touches.
  Fire(*node, {"Maintain"});
  HeadlessWidget* area = Control(*s, "page_baoyang", "st_maintain");
  HeadlessWidget* gauge = Control(*s, "page_baoyang", "anim_maintain");
  ASSERT_NE(area, nullptr);
  ASSERT_NE(gauge, nullptr);
  const auto touchable = Touchable(*s, "page_baoyang");
  // Without this check the loop would also pass if the step had left every control locked.
  EXPECT_THAT(touchable, Not(IsEmpty()));
  for (HeadlessWidget* w : touchable) {
    EXPECT_TRUE(w->IsWithin(*area) || w->IsWithin(*gauge)) << w->WidgetName() << " takes touches";
  }
  // The freed area is back at full tint while the page around it stays at 0.3, so the two are
  // tinted separately.
  EXPECT_DOUBLE_EQ(area->Tint()[0], 1);
  EXPECT_DOUBLE_EQ(s->GetPage("page_baoyang")->Tint()[0], 0.3);
  EXPECT_TRUE(InputOf(*s, "page_baoyang", "btn_maintain"));
  EXPECT_TRUE(Shown(*s, "page_baoyang", "anim_hand_maintain"));

  // Locks the page again, the repair area included, and shows the second tip.
  Fire(*node, {"GuideFixNow"});
  EXPECT_THAT(Touchable(*s, "page_baoyang"), IsEmpty());
  EXPECT_EQ(KeyOf(*s, "callbox3", "st_guide"), "guide_maintain_2");
  // The dialog still answers this key although the page below it is locked.
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("callbox3"));

  mark = Mark(*s);
  Fire(*node, {"GuideOver"});
  EXPECT_FALSE(Shown(*s, "page_baoyang", "anim_hand_maintain"));
  EXPECT_TRUE(InputOf(*s, "Racing_model", "btn_career"));
  EXPECT_TRUE(s->GetPage("page_baoyang")->IsInputEnabled());
  EXPECT_TRUE(s->game.record_racer.m_bGuide_maintain);
  // The end of the guide changes the record in memory only. The flag reaches the store with some
  // other save.
  EXPECT_EQ(SavesSince(*s, mark), 0u);
}

TEST(MaintainGuide, RunsOnceASecondGuideIgnoresItsInputs) {
  auto s = Lobby();
  // Set before the first input, so Begin already finds the guide done and must lock nothing.
  s->game.record_racer.m_bGuide_maintain = true;
  auto node = MakeNode(*s, "tutorial_maintain_guide");
  const std::size_t mark = Mark(*s);
  Fire(*node, {"Begin", "Maintain", "GuideFixNow", "GuideOver"});
  EXPECT_FALSE(s->IsOpen("callbox3"));
  EXPECT_TRUE(InputOf(*s, "Racing_model", "grp_lobby"));
  EXPECT_TRUE(InputOf(*s, "page_baoyang", "btn_maintain"));
  EXPECT_DOUBLE_EQ(TintOf(*s, "page_baoyang", "btn_maintain"), 1);
  EXPECT_FALSE(Shown(*s, "page_baoyang", "anim_hand_maintain"));
  // Four inputs give four lines: each refused step is logged once, and none is dropped silently.
  EXPECT_THAT(LogSince(*s, mark), SizeIs(4));
}

// The flag is looked at when the guide begins, not at each step. If a later step refused because
// of it, GuideOver would not run and the lobby locked by Begin would stay locked.
TEST(MaintainGuide, AGuideBegunBeforeTheFlagWasSetRunsToItsEnd) {
  auto s = Lobby();
  auto node = MakeNode(*s, "tutorial_maintain_guide");
  Fire(*node, {"Begin"});
  s->game.record_racer.m_bGuide_maintain = true;
  Fire(*node, {"Maintain"});
  EXPECT_TRUE(Shown(*s, "page_baoyang", "anim_hand_maintain"));
  Fire(*node, {"GuideFixNow", "GuideOver"});
  EXPECT_TRUE(InputOf(*s, "Racing_model", "grp_lobby"));
}

TEST(MaintainGuide, StepsOutOfTheirTurnAreIgnored) {
  auto s = Lobby();
  auto node = MakeNode(*s, "tutorial_maintain_guide");
  // The tips dialog closing before the guide began, and after its first tip.
  std::size_t mark = Mark(*s);
  // Both inputs arrive together, as they do each time a tip closes, and the node's current step
  // decides which one counts. Before Begin neither does.
  Fire(*node, {"Maintain", "GuideOver"});
  EXPECT_THAT(LogSince(*s, mark), ElementsAre(HasSubstr("not its turn"), HasSubstr("not its turn")));
  EXPECT_FALSE(Shown(*s, "page_baoyang", "anim_hand_maintain"));
  Fire(*node, {"Begin"});
  s->game.ui.Close("callbox3");
  // After the first tip the same pair means Maintain: the hand appears, and GuideOver is ignored
  // because GuideFixNow has not come yet, so the flag stays false.
  Fire(*node, {"Maintain", "GuideOver"});
  EXPECT_TRUE(Shown(*s, "page_baoyang", "anim_hand_maintain"));
  EXPECT_FALSE(s->game.record_racer.m_bGuide_maintain);
  // A second Begin (the maintenance button again) changes nothing.
  mark = Mark(*s);
  Fire(*node, {"Begin"});
  // A restart would have opened the first tip again.
  EXPECT_FALSE(s->IsOpen("callbox3"));
  Fire(*node, {"GuideFixNow"});
  s->game.ui.Close("callbox3");
  // After GuideFixNow the pair means GuideOver: Maintain is now the one ignored, the hand is
  // hidden and the flag is set.
  Fire(*node, {"Maintain", "GuideOver"});
  EXPECT_TRUE(s->game.record_racer.m_bGuide_maintain);
  EXPECT_FALSE(Shown(*s, "page_baoyang", "anim_hand_maintain"));
}

// The guide's end leaves the wallet as it is: a repair the wallet can't pay
// opens the quick top-up, and the next visit's guide only shows its text.
TEST(MaintainGuide, AfterItsEndAShortWalletOpensTheTopUp) {
  auto s = repair_test::LobbyWithCar("camaro", 0);
  // Must stay below the price of this car's repair; with enough cash the tap would repair the car
  // instead of opening the top-up.
  s->game.currency.m_cash = 99;
  auto node = MakeNode(*s, "tutorial_maintain_guide");
  Fire(*node, {"Begin"});
  s->game.ui.Close("callbox3");
  Fire(*node, {"Maintain", "GuideFixNow"});
  s->game.ui.Close("callbox3");
  Fire(*node, {"GuideOver"});
  ASSERT_TRUE(s->game.record_racer.m_bGuide_maintain);
  s->game.ui.OpenWindow("page_baoyang");
  Tap(*s, "page_baoyang", "btn_maintain");
  EXPECT_TRUE(s->IsOpen("mini_iap"));
  // The failed payment takes nothing, not even a part: the 99 is still there and the car is still
  // broken.
  EXPECT_EQ(s->game.currency.m_cash, 99);
  EXPECT_FALSE(repair_test::RecordOf(*s, "camaro").fix);

  // A second broken-car visit: a new guide node only logs.
  s->game.ui.Close("mini_iap");
  // That the guide is done is kept in the record and not in the node, so a fresh node refuses at
  // Begin as well.
  auto second = MakeNode(*s, "tutorial_maintain_guide");
  const std::size_t mark = Mark(*s);
  Fire(*second, {"Begin"});
  EXPECT_FALSE(s->IsOpen("callbox3"));
  EXPECT_THAT(LogSince(*s, mark), ElementsAre(HasSubstr("the guide is done")));
}

}  // namespace
}  // namespace racecore::guides_test
