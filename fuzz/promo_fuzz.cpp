// The cross-promotion, video, social and cloud answers: any list of promoted
// games (any kind, any amount, installed or not, taken or not, any count the
// service claims), the stand-ins' switches, and the pages that read them
// (the ad pop-up and its rows, the carousel, the banner and exit dialogs,
// the video dialog) driven in any order with frames between. After each step
// the game's state keeps its promises; no command runs from a reward kind,
// no game is paid twice, no more rows than games the count allows; at the
// end what the game saves reads back the same in a fresh session.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "ui/adpop/pop_pages.h"

namespace {

using racecore::Value;
using racecore::headless::PromotedGame;
using racecore::headless::Session;
using racecore::headless::VideoAnswer;
using namespace racecore::fuzz;

constexpr std::array<std::string_view, 7> kKinds{"crystal", "gold", "AddVip", "", "Crystal", "AddCar", "crystal "};
constexpr std::array<int, 8> kCounts{-1, 0, 1, 3, 100, 101, 1000000, -2147483647};
constexpr std::array<std::string_view, 8> kPages{"pop_main",   "pop_pic",  "pop_get", "adbanner",
                                                 "admoregame", "moregame", "ad_sns",  "quitgame"};
constexpr std::array<std::string_view, 12> kButtons{"btn_pop_pic_next", "btn_pop_pic_prev",    "btn_pop_pic_install",
                                                    "btn_pop_image",    "btn_pop_watch_video", "btn_pop_close",
                                                    "mg_get_it",        "btn_game1",           "mg_banner_top_two",
                                                    "btn_watch",        "btn_pop_get_ok",      "btn_cancel_sns"};

std::vector<PromotedGame> AnyGames(FuzzedDataProvider& input) {
  std::vector<PromotedGame> games(input.ConsumeIntegralInRange<std::size_t>(0, 6));
  for (PromotedGame& game : games) {
    game.kind = input.ConsumeBool() ? std::string(input.PickValueInArray(kKinds)) : AnyText(input, 16);
    game.amount = AnyNumber(input);
    game.installed = input.ConsumeBool();
    game.taken = input.ConsumeBool();
  }
  return games;
}

racecore::headless::HeadlessWidget* RowTemplate(Session& session) {
  for (racecore::headless::HeadlessWidget* child : session.GetPage("pop_main")->Root().Children()) {
    if (child->WidgetName() == "bkg_pop_get_reward") return child;
  }
  return nullptr;
}

void Step(FuzzedDataProvider& input, Session& session) {
  auto& promo = session.bridge.CrossPromoStandIn();
  switch (input.ConsumeIntegralInRange<int>(0, 11)) {
    case 0:
      promo.SetGames(AnyGames(input));
      break;
    case 1:
      promo.SetCountAnswer(input.ConsumeBool() ? std::optional<int>(input.PickValueInArray(kCounts))
                                               : std::optional<int>());
      break;
    case 2: {
      auto& switches = promo.Switches();
      switches.silent = input.ConsumeBool();
      switches.failing = input.ConsumeBool();
      switches.twice = input.ConsumeBool();
      switches.malformed = input.ConsumeBool();
      switches.delayFrames = input.ConsumeIntegralInRange<int>(-1, 4);
      promo.SetInstallOnOpen(input.ConsumeBool());
      break;
    }
    case 3:
      session.game.ui.OpenDialog(input.PickValueInArray(kPages));
      break;
    case 4:
      session.game.ui.Close(input.PickValueInArray(kPages));
      break;
    case 5: {
      // A reward row's touch with any game index.
      if (auto* row = RowTemplate(session)) row->PostMessage("BN_CLICK", AnyNumber(input), 0);
      break;
    }
    case 6: {
      const std::string_view page = input.PickValueInArray(kPages);
      session.Click(page, input.PickValueInArray(kButtons));
      break;
    }
    case 7: {
      auto& answers = session.bridge.Answers();
      answers.SetVideoAvailable(input.ConsumeBool());
      answers.SetVideoAnswer(static_cast<VideoAnswer>(input.ConsumeIntegralInRange<int>(0, 3)), AnyText(input, 8));
      answers.VideoSwitches().silent = input.ConsumeBool();
      answers.VideoSwitches().twice = input.ConsumeBool();
      answers.VideoSwitches().malformed = input.ConsumeBool();
      answers.VideoSwitches().delayFrames = input.ConsumeIntegralInRange<int>(0, 5);
      break;
    }
    case 8:
      // An answer the native layer sends unasked.
      session.Console(input.ConsumeBool() ? "Video" : "VideoCrystal", AnyValue(input));
      break;
    case 9:
      session.bridge.SetPromotionValue("release", "state", AnyNumber(input));
      break;
    case 10:
      session.pages.KeyUp(input.ConsumeBool() ? 27 : 13);
      break;
    default:
      session.RunFrames(input.ConsumeIntegralInRange<int>(1, 8));
      break;
  }
}

void CheckPromises(Session& session, int vip) {
  CheckState(session);
  Expect(session.game.currency.m_vip_lv == vip, "a reward kind changed the VIP level");
  auto* pop = dynamic_cast<racecore::adpop::PopMain*>(session.GetPage("pop_main")->GetBehaviour());
  Expect(pop != nullptr, "pop_main has its behaviour");
  Expect(pop->Rows().size() <= 100, "more reward rows than the count allows");
  for (const int index : pop->Paid()) Expect(index >= 0 && index < 100, "a paid game outside the list");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  Session session(OptionsOn());
  session.Boot();
  if (input.ConsumeBool()) session.game.StartTestMode();
  const int vip = session.game.currency.m_vip_lv;
  for (int step = 0; step < 96 && input.remaining_bytes() > 0; ++step) {
    Step(input, session);
    CheckPromises(session, vip);
  }
  session.RunFrames(3);
  CheckPromises(session, vip);
  CheckRoundTrip(SavedSections(session.game));
  return 0;
}
