// The menu tutorial after the first race, the gift box and the continue
// guide, fed their inputs as their graphs do.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "guides/guides_support.h"
#include "ui/script/page_ops.h"

namespace racecore::guides_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives the guide nodes one input at a time by port name, with no graph and no frames between, so
// each step can be checked alone. Begin comes first on a new node: it switches off the controls
// and greys them to a tint of 0.3. Later steps give back just the control the player needs and
// show a hand at it. Over restores the pages, hides the hands, sets the guide's flag and saves.
// Fire expects each input to return 1, so a port name the node does not take fails at once.
void Fire(EntityBehaviour& node, std::initializer_list<const char*> inputs) {
  for (const char* input : inputs) EXPECT_EQ(node.Input(input, Value{}), 1) << input;
}

// Tiles are reached by class and level through the career page's ops. The result is null if those
// ops are missing or the item is not a HeadlessWidget, so callers check it before use where a tile
// may be absent.
HeadlessWidget* Tile(Session& s, int type, int index) {
  CareerOps* career = s.game.ui.GetOps<CareerOps>("Shenya", "page_shenya", "GetLevelItem");
  return career != nullptr ? dynamic_cast<HeadlessWidget*>(career->GetLevelItem(type, index)) : nullptr;
}

TEST(GiftBox, ShowsTheGiftNotItsPlaceholderAndWaitsForTheTutorialOnBack) {
  auto s = BeginnerLobby();
  auto node = MakeNode(*s, "tutorial_buy_car");
  ASSERT_NE(node, nullptr);
  Fire(*node, {"Begin", "ShowWindow"});
  ASSERT_TRUE(s->IsOpen("giftbox"));
  EXPECT_TRUE(s->GetPage("giftbox")->IsDialog());
  // The node's ShowWindow step puts this amount in; the box opened without a node shows 9999 in
  // the same control.
  EXPECT_EQ(TextOf(*s, "giftbox", "st_price_buycar"), "3000");

  // Back does nothing while the tutorial runs; the box takes every key.
  EXPECT_EQ(s->GetPage("giftbox")->GetBehaviour()->EventKeyUp(27), 1);
  // A return of 1 says the key was taken, not that it did anything: the box is still open
  // afterwards.
  EXPECT_EQ(s->GetPage("giftbox")->GetBehaviour()->EventKeyUp(13), 1);
  EXPECT_TRUE(s->IsOpen("giftbox"));

  // Its button closes it, with the click sound.
  const std::size_t mark = Mark(*s);
  Tap(*s, "giftbox", "btn_ok_buycar");
  EXPECT_FALSE(s->IsOpen("giftbox"));
  EXPECT_THAT(NamesSince(*s, mark, "sound"), Contains("audio/menu_click24.ogg"));
}

TEST(GiftBox, OpenedAloneShowsThePlaceholderAndBackClosesOnceTheTutorialIsDone) {
  auto s = AtLobby();
  s->game.ui.OpenDialog("giftbox");
  EXPECT_EQ(TextOf(*s, "giftbox", "st_price_buycar"), "9999");
  // The same key 27 that was swallowed during the tutorial closes the box here, because AtLobby
  // gives a player who has finished it.
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("giftbox"));
}

// The node keeps no record of having paid: two firings add 3000 + 3000 = 6000. Paying once
// therefore depends on the graph firing AddMoney once.
TEST(MenuTutorial, AddMoneyPaysTheGiftEachTimeItFires) {
  auto s = BeginnerLobby();
  const double cash = s->game.currency.m_cash;
  auto node = MakeNode(*s, "tutorial_buy_car");
  Fire(*node, {"Begin", "AddMoney"});
  EXPECT_EQ(s->game.currency.m_cash, cash + 3000);
  Fire(*node, {"AddMoney"});
  EXPECT_EQ(s->game.currency.m_cash, cash + 6000);
}

TEST(MenuTutorial, BeginLocksBothPagesGreyed) {
  auto s = BeginnerLobby();
  auto node = MakeNode(*s, "tutorial_buy_car");
  Fire(*node, {"Begin"});
  // Touchable leaves out the page root and lists visible controls with input on, so an empty list
  // means no control of the page can be used.
  EXPECT_THAT(Touchable(*s, "Shenya"), IsEmpty());
  EXPECT_THAT(Touchable(*s, "Racing_model"), IsEmpty());
  EXPECT_DOUBLE_EQ(TintOf(*s, "Racing_model", "btn_career"), 0.3);
  EXPECT_DOUBLE_EQ(TintOf(*s, "Shenya", "btn_start_car"), 0.3);
}

TEST(MenuTutorial, AfterBuyCarGuideOnlyTheTwoPanesTakeTouches) {
  auto s = BeginnerLobby();
  auto node = MakeNode(*s, "tutorial_buy_car");
  Fire(*node, {"Begin", "ShowWindow"});
  Tap(*s, "giftbox", "btn_ok_buycar");
  Fire(*node, {"AddMoney", "BuyCarGuide"});

  HeadlessWidget* info = Control(*s, "Shenya", "st_info_car");
  HeadlessWidget* unlock = Control(*s, "Shenya", "st_unlock_car");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(unlock, nullptr);
  // Touchable lists nested controls too, so each one is tested for lying inside either pane
  // instead of being matched against two names.
  for (HeadlessWidget* w : Touchable(*s, "Shenya")) {
    EXPECT_TRUE(w->IsWithin(*info) || w->IsWithin(*unlock)) << w->WidgetName() << " takes touches";
  }
  EXPECT_DOUBLE_EQ(info->Tint()[0], 1);
  EXPECT_DOUBLE_EQ(unlock->Tint()[0], 1);
  // The start button stays grey and locked at this step, so the player cannot go on to the race
  // pages before the car step is over.
  EXPECT_DOUBLE_EQ(TintOf(*s, "Shenya", "btn_start_car"), 0.3);
  EXPECT_DOUBLE_EQ(TintOf(*s, "Shenya", "page_shenya"), 0.3);
  EXPECT_THAT(Touchable(*s, "Racing_model"), IsEmpty());
  EXPECT_TRUE(Shown(*s, "Shenya", "hand1_1"));

  // The next step moves the hand to the start button and unlocks it.
  Fire(*node, {"ContinueGuide"});
  EXPECT_FALSE(Shown(*s, "Shenya", "hand1_1"));
  EXPECT_TRUE(Shown(*s, "Shenya", "noname_27"));
  EXPECT_TRUE(InputOf(*s, "Shenya", "btn_start_car"));
  EXPECT_DOUBLE_EQ(TintOf(*s, "Shenya", "btn_start_car"), 1);
}

TEST(MenuTutorial, ClassAndTileStepsPointAtClassOneLevelOne) {
  auto s = BeginnerLobby();
  auto node = MakeNode(*s, "tutorial_buy_car");
  // Garage_Continue works right after Begin, without the gift box or the buying step, and ends in
  // the same place as ContinueGuide: the hand noname_27 and an unlocked start button.
  Fire(*node, {"Begin", "Garage_Continue"});
  EXPECT_TRUE(Shown(*s, "Shenya", "noname_27"));
  EXPECT_TRUE(InputOf(*s, "Shenya", "btn_start_car"));

  Fire(*node, {"CareerPage"});
  EXPECT_TRUE(Shown(*s, "Shenya", "career_hand"));
  EXPECT_TRUE(InputOf(*s, "Shenya", "career_1"));
  // Only the class the guide points at is unlocked; a tap on another class would lead away from
  // the tile of the next step.
  EXPECT_FALSE(InputOf(*s, "Shenya", "career_2"));

  Fire(*node, {"LevelPage"});
  HeadlessWidget* list = Control(*s, "Shenya", "career_list");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsInputEnabled());
  EXPECT_DOUBLE_EQ(list->Tint()[0], 1);
  HeadlessWidget* tile = Tile(*s, 1, 1);
  ASSERT_NE(tile, nullptr);
  // The hand is looked up inside the tile because tiles carry their own hand under this same name.
  HeadlessWidget* hand = tile->Find("levelitem_hand_anim");
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->IsShown());
  EXPECT_DOUBLE_EQ(tile->Tint()[0], 1);
}

TEST(MenuTutorial, OverGivesThePagesBackHidesTheHandsAndSavesOnce) {
  auto s = BeginnerLobby();
  auto node = MakeNode(*s, "tutorial_buy_car");
  // Every step that shows a hand or unlocks a control is fired first, so Over has all of them to
  // undo.
  Fire(*node, {"Begin", "BuyCarGuide", "ContinueGuide", "Garage_Continue", "CareerPage", "LevelPage"});
  // Marked after those steps, so the one save found below is written by Over.
  std::size_t mark = Mark(*s);
  Fire(*node, {"Over"});
  EXPECT_TRUE(s->game.record_racer.m_tutorial_beginner);
  EXPECT_EQ(SavesSince(*s, mark), 1u);
  for (const char* page : {"Shenya", "Racing_model"}) {
    EXPECT_TRUE(s->GetPage(page)->IsInputEnabled()) << page;
    // The tint is checked on the page root as well as on single controls, since greying either one
    // would leave the page dark.
    EXPECT_DOUBLE_EQ(s->GetPage(page)->Tint()[0], 1) << page;
  }
  EXPECT_TRUE(InputOf(*s, "Racing_model", "btn_career"));
  EXPECT_DOUBLE_EQ(TintOf(*s, "Racing_model", "btn_career"), 1);
  EXPECT_TRUE(InputOf(*s, "Shenya", "btn_start_car"));
  EXPECT_DOUBLE_EQ(TintOf(*s, "Shenya", "btn_start_car"), 1);
  for (const char* hand : {"hand1_1", "noname_27", "career_hand"}) EXPECT_FALSE(Shown(*s, "Shenya", hand)) << hand;
  HeadlessWidget* tile = Tile(*s, 1, 1);
  ASSERT_NE(tile, nullptr);
  EXPECT_FALSE(tile->Find("levelitem_hand_anim")->IsShown());

  // A second Over changes nothing at all, and the class step stays off.
  mark = Mark(*s);
  Fire(*node, {"Over", "CareerPage"});
  // An unchanged mark means the second Over logged nothing, so there is no second save. CareerPage
  // is still accepted as an input but shows no hand once the guide is over.
  EXPECT_EQ(Mark(*s), mark);
  EXPECT_FALSE(Shown(*s, "Shenya", "career_hand"));
}

TEST(MenuTutorial, NothingIsSavedBeforeOver) {
  auto s = BeginnerLobby();
  auto node = MakeNode(*s, "tutorial_buy_car");
  const std::size_t mark = Mark(*s);
  Fire(*node, {"Begin", "ShowWindow", "AddMoney", "BuyCarGuide", "ContinueGuide", "CareerPage", "LevelPage"});
  // Even a direct Save writes nothing here. Until Over sets m_tutorial_beginner, progress such as
  // the 3000 gift stays in memory only.
  s->game.Save();
  EXPECT_EQ(SavesSince(*s, mark), 0u);
}

TEST(ContinueGuide, FromLevelThreeOfClassTwoPointsAtLevelFour) {
  auto s = AtLobby();
  // Selected before Begin, which already looks for the tile after the current level: 2-3 gives
  // 2-4.
  s->game.levelinfo.SelectLevel(2, 3);
  auto node = MakeNode(*s, "guide_continue");
  ASSERT_NE(node, nullptr);
  Fire(*node, {"Begin", "Garage_Continue"});
  EXPECT_THAT(Touchable(*s, "Racing_model"), IsEmpty());
  EXPECT_TRUE(Shown(*s, "Shenya", "noname_27"));
  EXPECT_TRUE(InputOf(*s, "Shenya", "btn_start_car"));
  // The class step points at the tile's class, not class 1.
  Fire(*node, {"CareerPage"});
  EXPECT_TRUE(InputOf(*s, "Shenya", "career_2"));
  EXPECT_FALSE(InputOf(*s, "Shenya", "career_1"));
  EXPECT_TRUE(Shown(*s, "Shenya", "career_hand"));
  // The hand is placed relative to the class button, 20 to the right of its x, so it follows
  // whichever class the guide picks.
  EXPECT_DOUBLE_EQ(Control(*s, "Shenya", "career_hand")->LayoutPosition().x,
                   Control(*s, "Shenya", "career_2")->LayoutPosition().x + 20);
  Fire(*node, {"LevelPage"});
  HeadlessWidget* next = Tile(*s, 2, 4);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->Find("levelitem_hand_anim")->IsShown());
  // The level just played, 2-3, must not keep or gain a hand; only the next tile has one.
  EXPECT_FALSE(Tile(*s, 2, 3)->Find("levelitem_hand_anim")->IsShown());
  // Asking again returns the same widget, so the pointer held in next still stands for the tile on
  // the page.
  EXPECT_EQ(s->game.ui.GetOps<CareerOps>("Shenya", "page_shenya", "GetLevelItem")->GetLevelItem(2, 4), next);
  // The focus tile and everything in it take input.
  EXPECT_TRUE(next->IsInputEnabled());
  EXPECT_TRUE(next->Find("btn_career_start")->IsInputEnabled());

  const std::size_t mark = Mark(*s);
  Fire(*node, {"Over"});
  // Over must hide the hand on the tile this guide chose, 2-4, and not on a fixed one such as 1-1.
  EXPECT_FALSE(next->Find("levelitem_hand_anim")->IsShown());
  EXPECT_TRUE(s->game.record_racer.m_bFlowGuide);
  EXPECT_EQ(SavesSince(*s, mark), 1u);
  EXPECT_TRUE(InputOf(*s, "Racing_model", "btn_career"));
  EXPECT_FALSE(Shown(*s, "Shenya", "career_hand"));
  EXPECT_FALSE(Shown(*s, "Shenya", "noname_27"));
}

// The next tile is sought only within the same class. With N races in class 1 the current level is
// N, and Begin reports 1-(N+1) as missing instead of moving on to class 2.
TEST(ContinueGuide, WithoutANextTileBeginLogsAndTheTileStepDoesNothing) {
  auto s = AtLobby();
  const int last = s->game.level_data.GetRaceCount(1);
  s->game.levelinfo.SelectLevel(1, last);
  auto node = MakeNode(*s, "guide_continue");
  std::size_t mark = Mark(*s);
  Fire(*node, {"Begin"});
  EXPECT_THAT(LogSince(*s, mark), ElementsAre(HasSubstr("no tile 1-" + std::to_string(last + 1))));
  Fire(*node, {"Garage_Continue", "CareerPage"});
  mark = Mark(*s);
  Fire(*node, {"LevelPage"});
  // With no tile to point at, LevelPage is accepted but logs nothing, and career_list stays locked
  // as Begin left it.
  EXPECT_EQ(Mark(*s), mark);
  EXPECT_FALSE(InputOf(*s, "Shenya", "career_list"));
  Fire(*node, {"Over"});
  // Over must unlock the page even when no tile was found, or the player would be left with a list
  // that takes no touches.
  EXPECT_TRUE(InputOf(*s, "Shenya", "career_list"));
}

TEST(ContinueGuide, ListenerHoldsTheSlotUntilOverOrItsEnd) {
  auto s = AtLobby();
  {
    auto node = MakeNode(*s, "guide_continue_listener");
    ASSERT_NE(node, nullptr);
    Fire(*node, {"Begin"});
    // The slot holds a plain pointer to the node, while the unique_ptr owns it, so the slot has to
    // be emptied before the node is gone.
    EXPECT_EQ(s->game.levelinfo.m_tempEnt, node.get());
    Fire(*node, {"Over"});
    EXPECT_EQ(s->game.levelinfo.m_tempEnt, nullptr);
    // Takes the slot again with no Over to follow, so only the node's destruction at the closing
    // brace can clear it.
    Fire(*node, {"Begin"});
  }
  // A node that goes with its graph leaves no dangling slot behind.
  EXPECT_EQ(s->game.levelinfo.m_tempEnt, nullptr);
}

// Graphs fire these nodes by port name, so a renamed port would break the graph that uses it. The
// lists are compared whole and in order: a port added, dropped or moved fails here too.
TEST(GuideNodes, DeclareTheirPorts) {
  auto s = AtLobby();
  struct Case {
    const char* type;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
  };
  const std::vector<Case> cases{
      {"tutorial_buy_car",
       {"Begin", "ShowWindow", "AddMoney", "BuyCarGuide", "ContinueGuide", "Over", "RefreshGarage", "Garage_Continue",
        "CareerPage", "LevelPage"},
       {}},
      {"guide_continue", {"Begin", "Garage_Continue", "CareerPage", "LevelPage", "Over"}, {"Output1"}},
      {"guide_continue_listener", {"Begin", "Over"}, {"Output1", "Step"}},
      {"tutorial_fix_before", {"OpenWindow", "Over"}, {}},
      {"tutorial_fix_after", {"OpenWindow", "Over"}, {}},
      {"tutorial_fix_listener", {"Begin"}, {}},
      {"tutorial_maintain_guide", {"Begin", "Maintain", "GuideFixNow", "GuideOver"}, {}},
      {"tutorial_rank_guide", {"Begin", "OpenTalkBox", "Upload", "CheckRanking", "GuideOver"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto node = MakeNode(*s, c.type);
    ASSERT_NE(node, nullptr);
    std::vector<std::string> inputs;
    // An input entry wraps its port together with other data, hence entry.port.name, while an
    // output is the port itself.
    for (const auto& entry : node->Inputs()) inputs.push_back(entry.port.name);
    std::vector<std::string> outputs;
    for (const auto& port : node->Outputs()) outputs.push_back(port.name);
    EXPECT_EQ(inputs, c.inputs);
    EXPECT_EQ(outputs, c.outputs);
  }
}

}  // namespace
}  // namespace racecore::guides_test
