// The garage's paint page and the paint confirmation: swatches, previews on
// the showroom car, prices through the VIP and paint sale rules, painting,
// and the confirmation offered when the player leaves a locked preview.

#include "ui/script/paint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "headless/showroom.h"
#include "menus/menus_support.h"

namespace racecore::menus_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Follows a paint choice on one car from preview to purchase or refusal. AtPaint opens the paint
// page inside the garage, and a chosen slot changes only the page's index and the showroom car
// until it is painted. Leaving through the lobby's return button opens the confirmation if the
// previewed slot is locked, and otherwise goes back to the base view. The tests compare four
// places that must agree: the controls, the showroom, the car record and the crystal balance.
constexpr int kPorsche = 2;
using Layer = headless::HeadlessShowroom::Layer;

// The lobby frame on the garage with the porsche owned and its paint page open.
std::unique_ptr<Session> AtPaint(int vip = 0, double paintSale = -1) {
  MenuOptions options;
  options.channel = "ios";
  auto s = AtLobby(options);
  s->game.currency.m_vip_lv = vip;
  // A negative sale leaves the promotion unset, which differs from a sale of 0.
  if (paintSale >= 0) s->bridge.SetPromotionValue("painting", "porsche", paintSale);
  s->game.record_car.BuyCar(kPorsche);
  auto* garage = dynamic_cast<GarageViewOps*>(Control(*s, "Shenya", "garage")->GetBehaviour());
  // The car must be chosen before the paint button is tapped, since the paint page works on the
  // garage's current car.
  garage->SetCarByIndex(kPorsche);
  Tap(*s, "Shenya", "btn_color_car");
  return s;
}

Paint& PaintOf(Session& s) { return *dynamic_cast<Paint*>(s.GetPage("page_penqi")->GetBehaviour()); }

const headless::HeadlessShowroom& Room(Session& s) { return s.bridge.ShowroomStandIn(); }

TEST(PaintPage, OpensInsideTheGarageWithSwatchesLocksAndNoPriceForTheAppliedSlot) {
  auto s = AtPaint();
  headless::HeadlessPage* paint = s->GetPage("page_penqi");
  EXPECT_EQ(paint->Parent(), Control(*s, "Shenya", "garage"));
  EXPECT_TRUE(paint->IsVisible());
  EXPECT_EQ(KeyOf(*s, "Racing_model", "st_career"), "navi_car_paint");
  for (int slot = 1; slot <= 10; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_TRUE(Shown(*s, "page_penqi", "btn_color" + std::to_string(slot)));
    // Slot 1 is the applied paint of a newly bought car and the only one without a lock.
    EXPECT_EQ(Shown(*s, "page_penqi", "btn_lock_" + std::to_string(slot)), slot != 1);
  }
  const std::array<double, 4>& swatch = Control(*s, "page_penqi", "st_color3")->Tint();
  EXPECT_NEAR(swatch[0], 1, 1e-5);
  EXPECT_NEAR(swatch[1], 0.49766, 1e-5);
  EXPECT_NEAR(swatch[2], 0.77791, 1e-5);
  EXPECT_EQ(swatch[3], 1);
  EXPECT_EQ(PaintOf(*s).m_index, 1);
  EXPECT_FALSE(Shown(*s, "page_penqi", "text_price_group"));
}

TEST(PaintPage, AChoicePreviewsOnTheShowroomCarAndSavesNothing) {
  auto s = AtPaint();
  Tap(*s, "page_penqi", "btn_color3");
  EXPECT_EQ(PaintOf(*s).m_index, 3);
  // Layers count from 0, so this is the third one. Its red is 355/255 = 1.392157: layer colours
  // are not limited to 1.
  const Layer& third = Room(*s).BodyColor(2);
  EXPECT_NEAR(third.r, 1.392157, 1e-6);
  EXPECT_NEAR(third.g, 0.592157, 1e-6);
  EXPECT_NEAR(third.b, 0.831373, 1e-6);
  EXPECT_TRUE(third.animate);
  EXPECT_FALSE(Room(*s).IsDecalOn());
  EXPECT_TRUE(Shown(*s, "page_penqi", "text_price_group"));
  // The saved slot is still 1 although the page's index is 3.
  EXPECT_EQ(s->game.record_car.GetRecord(kPorsche)->color, 1);

  ASSERT_TRUE(s->Click("page_penqi", "btn_color9"));
  EXPECT_TRUE(Room(*s).IsDecalOn());
  // Decal slots start at 8, so slot 9 carries the second decal, tz02.
  EXPECT_EQ(Room(*s).Decal(), "obj/porsche_911/porsche_911_tz02.jpg");
  EXPECT_TRUE(Room(*s).DecalAnimated());
}

struct PriceCase {
  const char* label;
  int vip;
  // A factor on the price: 0.5 halves it.
  double paintSale;  // below 0: none
  int slot;
  const char* price;
  // False when the slot is free: the confirmation then hides its price and the icon beside it.
  bool confirmPriceShown;
  // Makes a failing case print its label instead of the raw bytes of the struct.
  friend void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.label; }
};

class PaintPrices : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PaintPrices, ThePagesAndTheConfirmationShowTheSamePrice) {
  const PriceCase& c = GetParam();
  auto s = AtPaint(c.vip, c.paintSale);
  ASSERT_TRUE(s->Click("page_penqi", "btn_color" + std::to_string(c.slot)));
  EXPECT_EQ(TextOf(*s, "page_penqi", "st_price_paint"), c.price);

  // Leaving on the locked preview offers it once more.
  Tap(*s, "Racing_model", "btn_return_lobby");
  // Stops the case here if the dialog is missing, as the checks below read its controls.
  ASSERT_TRUE(s->IsOpen("page_paint_confirm"));
  EXPECT_TRUE(s->GetPage("page_penqi")->IsVisible()) << "the garage stays on the paint page";
  EXPECT_EQ(Shown(*s, "page_paint_confirm", "enter_1"), c.confirmPriceShown);
  EXPECT_EQ(Shown(*s, "page_paint_confirm", "dot_suij_3"), c.confirmPriceShown);
  if (c.confirmPriceShown) {
    EXPECT_EQ(TextOf(*s, "page_paint_confirm", "enter_1"), c.price);
  }
}

// A colour costs 2 and a decal 4. A sale of 0.5 makes them 1 and 2. VIP 3 brings the colour to 0
// but leaves the decal at 4.
INSTANTIATE_TEST_SUITE_P(Menus, PaintPrices,
                         ::testing::Values(PriceCase{"ColourAtVip0", 0, -1, 3, "2", true},
                                           PriceCase{"ColourWithPaintSaleHalf", 0, 0.5, 3, "1", true},
                                           PriceCase{"DecalWithPaintSaleHalf", 0, 0.5, 8, "2", true},
                                           PriceCase{"ColourFreeFromVip3", 3, -1, 3, "0", false},
                                           PriceCase{"DecalFullPriceAtVip3", 3, -1, 10, "4", true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PaintPage, PaintingALockedSlotPaysCrystalsAppliesItAndSaves) {
  auto s = AtPaint();
  ASSERT_TRUE(s->Click("page_penqi", "btn_color3"));
  // Taken after the preview, so that the notices and sounds below belong to the painting alone.
  const std::size_t mark = Mark(*s);
  Tap(*s, "page_penqi", "btn_select_color");
  // A reference to the live record, so the check of slot 1 further down sees the later change as
  // well.
  const CarRecord& record = *s->game.record_car.GetRecord(kPorsche);
  EXPECT_EQ(record.color, 3);
  EXPECT_TRUE(s->game.record_car.IsColorUnlock(kPorsche, 3));
  EXPECT_EQ(s->game.currency.m_crystal, 99999 - 2);
  EXPECT_EQ(s->game.record_racer.m_paint, 1);
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("color porsche_3"));
  EXPECT_THAT(NamesSince(*s, mark, "sound"), Contains(s->game.ui_sound.ui_paint_finish));
  // The stored key counts cars from 0, so car 2 is saved under c1.
  EXPECT_EQ(s->Stored().at("record_car").GetNumber("c1color"), 3);
  EXPECT_FALSE(Shown(*s, "page_penqi", "btn_lock_3"));
  EXPECT_FALSE(Shown(*s, "page_penqi", "text_price_group"));

  // The applied slot again, and an unlocked one: nothing paid, nothing sent.
  const std::size_t again = Mark(*s);
  ASSERT_TRUE(s->Click("page_penqi", "btn_select_color"));
  ASSERT_TRUE(s->Click("page_penqi", "btn_color1"));
  ASSERT_TRUE(s->Click("page_penqi", "btn_confirm_paint"));
  // Going back to slot 1 did apply it, so the unchanged balance and the empty notices are not due
  // to a click that did nothing.
  EXPECT_EQ(record.color, 1);
  EXPECT_EQ(s->game.currency.m_crystal, 99999 - 2);
  EXPECT_THAT(NoticesSince(*s, again), ElementsAre());
}

TEST(PaintPage, AFreeColourFromVip3IsPaintedWithoutPayment) {
  auto s = AtPaint(3);
  // With no crystals at all, any price above 0 would fail and lead to the top-up.
  s->game.currency.m_crystal = 0;
  ASSERT_TRUE(s->Click("page_penqi", "btn_color5"));
  ASSERT_TRUE(s->Click("page_penqi", "btn_select_color"));
  EXPECT_EQ(s->game.record_car.GetRecord(kPorsche)->color, 5);
  EXPECT_FALSE(s->IsOpen("mini_iap"));
}

TEST(PaintPage, ShortCrystalsOpenTheTopUpAndChangeNothing) {
  auto s = AtPaint();
  // One below the colour's price of 2, the closest balance that must still be refused.
  s->game.currency.m_crystal = 1;
  ASSERT_TRUE(s->Click("page_penqi", "btn_color3"));
  const std::size_t mark = Mark(*s);
  ASSERT_TRUE(s->Click("page_penqi", "btn_select_color"));
  EXPECT_EQ(s->game.record_car.GetRecord(kPorsche)->color, 1);
  EXPECT_EQ(s->game.currency.m_crystal, 1);
  EXPECT_THAT(NamesSince(*s, mark, "log"), Contains("mini_iap"));
  EXPECT_EQ(PaintOf(*s).m_index, 3) << "the preview stays";
}

TEST(PaintPage, ASlotTheCarLacksIsRefusedWithOneLine) {
  auto s = AtPaint();
  const std::size_t mark = Mark(*s);
  // Called directly because the page's buttons end at slot 10. The refusal must leave the index,
  // and the car in the showroom, as they were.
  PaintOf(*s).Event_Color(11);
  EXPECT_EQ(NamesSince(*s, mark, "log").size(), 1u);
  EXPECT_EQ(PaintOf(*s).m_index, 1);
  EXPECT_TRUE(NamesSince(*s, mark, "showroom").empty());
}

TEST(PaintConfirmation, ClosingRestoresTheSavedPaintAndTheBaseView) {
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "close button");
    auto s = AtPaint();
    // Slot 3 differs from the saved slot 1, so the colour check at the end can tell a restored car
    // from a previewed one.
    ASSERT_TRUE(s->Click("page_penqi", "btn_color3"));
    Tap(*s, "Racing_model", "btn_return_lobby");
    ASSERT_TRUE(s->IsOpen("page_paint_confirm"));
    if (byKey) {
      Key(*s, 27);
    } else {
      Tap(*s, "page_paint_confirm", "btn_close_paint");
    }
    EXPECT_FALSE(s->IsOpen("page_paint_confirm"));
    EXPECT_TRUE(Shown(*s, "Shenya", "car_base"));
    // Reads the page's own shown flag, so a hidden parent could not make this pass.
    EXPECT_FALSE(s->GetPage("page_penqi")->IsShown());
    EXPECT_EQ(KeyOf(*s, "Racing_model", "st_career"), "navi_select_car");
    EXPECT_EQ(s->game.record_car.GetRecord(kPorsche)->color, 1);
    // Colour 1 of the porsche, layer 1: (221, 106, 0) over 255, animated.
    const Layer& first = Room(*s).BodyColor(0);
    EXPECT_NEAR(first.r, 221.0 / 255, 1e-9);
    EXPECT_NEAR(first.g, 106.0 / 255, 1e-9);
    EXPECT_NEAR(first.b, 0, 1e-9);
    EXPECT_TRUE(first.animate);
    // The back key was used up by the dialog and did not also close the lobby frame beneath it.
    EXPECT_TRUE(s->IsOpen("Racing_model"));
  }
}

TEST(PaintConfirmation, ConfirmingBuysTheSlotAndReturnsToTheBaseView) {
  auto s = AtPaint();
  ASSERT_TRUE(s->Click("page_penqi", "btn_color8"));
  Tap(*s, "Racing_model", "btn_return_lobby");
  ASSERT_TRUE(s->IsOpen("page_paint_confirm"));
  const std::size_t mark = Mark(*s);
  Tap(*s, "page_paint_confirm", "btn_confirm_paint");
  EXPECT_FALSE(s->IsOpen("page_paint_confirm"));
  EXPECT_EQ(s->game.record_car.GetRecord(kPorsche)->color, 8);
  // Slot 8 is a decal and costs 4. It is paid once, by the confirmation.
  EXPECT_EQ(s->game.currency.m_crystal, 99999 - 4);
  // Unlike painting on the page itself, which sends a color notice with the car and slot.
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre()) << "the confirmation sends no notice";
  EXPECT_TRUE(Room(*s).IsDecalOn());
  EXPECT_EQ(Room(*s).Decal(), "obj/porsche_911/porsche_911_tz01.jpg");
  EXPECT_TRUE(Shown(*s, "Shenya", "car_base"));

  // Crystals short: the dialog stays.
  ASSERT_TRUE(s->Click("Shenya", "btn_color_car"));
  ASSERT_TRUE(s->Click("page_penqi", "btn_color9"));
  Tap(*s, "Racing_model", "btn_return_lobby");
  ASSERT_TRUE(s->IsOpen("page_paint_confirm"));
  // One short of the decal's price of 4, and set only after the dialog is open, so the balance is
  // checked on confirming.
  s->game.currency.m_crystal = 3;
  ASSERT_TRUE(s->Click("page_paint_confirm", "btn_confirm_paint"));
  EXPECT_TRUE(s->IsOpen("page_paint_confirm"));
  // The decal bought before stays applied; the refused slot 9 is not saved.
  EXPECT_EQ(s->game.record_car.GetRecord(kPorsche)->color, 8);
}

TEST(PaintPage, LeavingAnUnlockedPreviewDropsItWithoutAsking) {
  auto s = AtPaint();
  // The unlock flags count from 0, so index 4 is slot 5. Set directly, it leaves the slot unlocked
  // but not applied.
  s->game.record_car.GetRecord(kPorsche)->colorunlock[4] = 1;
  ASSERT_TRUE(s->Click("page_penqi", "btn_color5"));
  Tap(*s, "Racing_model", "btn_return_lobby");
  EXPECT_FALSE(s->IsOpen("page_paint_confirm"));
  EXPECT_TRUE(Shown(*s, "Shenya", "car_base"));
  // The showroom is back on the first layer of the saved slot 1, so the preview was dropped and
  // not applied.
  EXPECT_NEAR(Room(*s).BodyColor(0).r, 221.0 / 255, 1e-9);
}

}  // namespace
}  // namespace racecore::menus_test
