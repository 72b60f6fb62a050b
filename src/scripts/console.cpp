// Console commands: the native layer's events, handed over as a command name
// and a parameter.

#include <array>
#include <cmath>
#include <string>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "ui/script/page_ops.h"

namespace racecore {

namespace {

// A command's effect; answers true when the change is to be saved.
using CommandHandler = bool (*)(Game&, const Value&);

struct ConsoleCommand {
  std::string_view name;
  CommandHandler run;
  // The parameter is something the player typed (a QQ number, a postal
  // address): the log names its length, never the text.
  bool privateText = false;
};

// Characters of a UTF-8 text: every byte but the continuation bytes.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// A console amount, whether it came as a number or as text.
std::optional<double> Amount(Game& game, std::string_view command, const Value& param) {
  const std::optional<double> amount = ValueNumber(param);
  if (!amount) game.Log(std::string(command) + ": amount is not a number, ignored");
  return amount;
}

bool AddCrystalAmount(Game& game, std::string_view command, const Value& param, bool announce) {
  const std::optional<double> amount = Amount(game, command, param);
  if (!amount) return false;
  if (announce) game.Log("Add Crystal " + NumberText(*amount));
  game.currency.AddCrystal(*amount);
  return true;
}

bool AddCashAmount(Game& game, std::string_view command, const Value& param, bool announce) {
  const std::optional<double> amount = Amount(game, command, param);
  if (!amount) return false;
  if (announce) game.Log("Add Gold " + NumberText(*amount));
  game.currency.AddCash(*amount);
  return true;
}

bool Crystal(Game& game, const Value& param) { return AddCrystalAmount(game, "crystal", param, true); }
bool Gold(Game& game, const Value& param) { return AddCashAmount(game, "gold", param, true); }
bool AddCrystal(Game& game, const Value& param) { return AddCrystalAmount(game, "AddCrystal", param, false); }
bool AddCash(Game& game, const Value& param) { return AddCashAmount(game, "AddCash", param, false); }

bool VideoCrystal(Game& game, const Value&) {
  if (!game.currency.TakeVideoAnswer("VideoCrystal")) return false;
  game.currency.AddCrystal(1);
  return true;
}

bool AddCar(Game& game, const Value& param) {
  game.record_car.BuyCarByName(ValueText(param));
  return true;
}

bool AddVip(Game& game, const Value& param) {
  const std::optional<double> count = Amount(game, "AddVip", param);
  if (!count) return false;
  // The VIP level only ever rises.
  game.currency.AddVip(ClampToInt(*count, 0, Currency::kMaxVip));
  return true;
}

// A waiting repair is answered before a waiting video reward, and only one
// of them per answer; an answer to no request pays nothing.
bool Video(Game& game, const Value& param) {
  if (!game.currency.TakeVideoAnswer("Video")) return false;
  const bool ok = ValueText(param) == "ok";
  if (ok) game.Log("video ok");
  if (game.record_car.m_fix_by_video > 0) {
    game.record_car.OnVideoFix(ok);
  } else if (game.currency.m_bVideo) {
    game.currency.OnVideoReward(ok);
  }
  return ok;
}

bool EnableVideoCrystal(Game& game, const Value&) {
  game.channel.m_bVideoCrystal = true;
  return false;
}

bool EnableVideoBtn(Game& game, const Value& param) {
  const std::optional<double> index = ValueNumber(param);
  if (index && *index == std::floor(*index) && std::abs(*index) < 1e9) {
    game.channel.EnableVideoBtn(static_cast<int>(*index));
  }
  return false;
}

// The head-up display's pause, as a phone call or a reset asks for it. Only
// while a race shows its head-up display: in the menus there is nothing to pause.
bool PauseClick(Game& game, const Value&) {
  Page* hud = game.engine.Pages().FindPage("Racing_body");
  if (hud == nullptr || !hud->IsOpen()) {
    game.Log("pause request: no race running, ignored");
    return false;
  }
  Widget* button = hud->FindChild("btn_game_pause");
  if (button == nullptr) {
    game.Log("pause request: Racing_body has no btn_game_pause");
    return false;
  }
  button->PostMessage("BN_CLICK", 0, 0);
  return false;
}

bool OnModifyName(Game& game, const Value&) {
  game.engine.Pages().PostRootMessage("OnModifyName", 0, 0);
  return false;
}

bool HideQQ(Game& game, const Value&) {
  Page* about = game.engine.Pages().FindPage("about");
  Widget* text = about != nullptr ? about->FindChild("kftext_2") : nullptr;
  if (text == nullptr) {
    game.Log("HideQQ: no control kftext_2 on page about");
    return false;
  }
  text->SetShown(false);
  return false;
}

bool HideExit(Game& game, const Value&) {
  game.channel.m_bExitPage = false;
  return false;
}

bool OpenExit(Game& game, const Value&) {
  game.ui.OpenDialog("quitgame");
  return false;
}

bool Xiaomi(Game& game, const Value&) {
  game.channel.m_bXiaomi = true;
  return false;
}

bool Rename(Game& game, const Value&) {
  game.channel.m_bRename = true;
  if (TitlePageOps* title = game.ui.GetOps<TitlePageOps>("startgame", "UpdateLogo")) title->UpdateLogo();
  return false;
}

bool IspChannel(Game& game, const Value& param) {
  const std::string carrier = ValueText(param);
  if (carrier == "ChinaTelecom") {
    game.channel.m_bExitPage = false;
    game.channel.m_bAiyouxi = true;
    if (TitlePageOps* title = game.ui.GetOps<TitlePageOps>("startgame", "UpdateAiyouxi")) title->UpdateAiyouxi();
  } else if (carrier == "Migu") {
    game.channel.m_bExitPage = false;
  }
  return false;
}

bool Yyb(Game& game, const Value&) {
  game.channel.m_bTencent = true;
  if (City* london = game.CityInfo.Find("london")) london->title = "event_city_london_tx";
  return false;
}

bool Guangdian(Game& game, const Value&) {
  game.channel.m_bdian = true;
  return false;
}

bool QQ(Game& game, const Value& param) {
  if (PrizeFormOps* form = game.ui.GetOps<PrizeFormOps>("duihuan", "SetQQ")) form->SetQQ(ValueText(param));
  return false;
}

bool Address(Game& game, const Value& param) {
  if (PrizeFormOps* form = game.ui.GetOps<PrizeFormOps>("duihuan", "SetAddress")) form->SetAddress(ValueText(param));
  return false;
}

constexpr auto kCommands = std::to_array<ConsoleCommand>({
    {"crystal", Crystal},
    {"gold", Gold},
    {"AddCrystal", AddCrystal},
    {"AddCash", AddCash},
    {"VideoCrystal", VideoCrystal},
    {"AddCar", AddCar},
    {"AddVip", AddVip},
    {"Video", Video},
    {"EnableVideoCrystal", EnableVideoCrystal},
    {"EnableVideoBtn", EnableVideoBtn},
    {"ringing", PauseClick},
    {"android_reset", PauseClick},
    {"OnModifyName", OnModifyName},
    {"HideQQ", HideQQ},
    {"HideExit", HideExit},
    {"OpenExit", OpenExit},
    {"Xiaomi", Xiaomi},
    {"Rename", Rename},
    {"IspChannel", IspChannel},
    {"yyb", Yyb},
    {"guangdian", Guangdian},
    {"QQ", QQ, true},
    {"Address", Address, true},
});

}  // namespace

void Game::OnConsole(std::string_view command, const Value& param) {
  const ConsoleCommand* found = nullptr;
  for (const ConsoleCommand& entry : kCommands) {
    if (entry.name == command) found = &entry;
  }
  if (found != nullptr && found->privateText) {
    Log(std::string(command) + " (" + std::to_string(CharacterCount(ValueText(param))) + " characters)");
  } else {
    Log(std::string(command) + " " + ValueText(param));
  }
  if (found == nullptr) return;
  if (found->run(*this, param)) Save();
}

}  // namespace racecore
