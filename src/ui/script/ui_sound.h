#pragma once
// The game's named sound files, and the announcer. Every sound is played by
// key; the file is what goes to the host.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace racecore {

class Game;

// One announcer line: its file and the chance that it plays when reached.
struct VoiceLine {
  std::string_view file;
  double chance = 0;
};

// The lines of a voice group, tried in order; nothing for an unknown group.
std::span<const VoiceLine> VoiceGroup(std::string_view name);

class UiSound {
 public:
  explicit UiSound(Game& game) : m_game(game) {}

  // Maybe plays one line of a voice group: with probability `rate`, the first
  // line whose own draw is below its chance. Nothing while a line still
  // holds the announcer gate, or when no race gives a gate.
  void PlayVoice(std::string_view name, double rate = 1);

  // The running level's announcer gate (set while a line plays); null when
  // no level runs.
  void BindVoiceGate(bool* gate) { m_voiceGate = gate; }

  // The menu track every build starts with.
  static constexpr std::string_view kMusicMainPage = "audio/high-speed.ogg";

  std::string music_main_page{kMusicMainPage};
  std::string music_main_page_2 = "audio/main_ck.ogg";
  std::string music_battle_1 = "audio/punk_rock.ogg";
  std::string music_battle_2 = "audio/indie-rock.ogg";
  std::string music_battle_3 = "audio/punk_rock.ogg";
  std::string ui_button_start = "audio/start_continue.ogg";
  std::string ui_button_modify_car = "audio/back.ogg";
  std::string ui_button_upgrade_car = "audio/back.ogg";
  std::string ui_tag = "audio/menu_tag_1.ogg";
  std::string ui_button_get_bonus = "audio/ui_stars.ogg";
  std::string ui_exchange = "audio/coin.ogg";
  std::string ui_button_iap = "audio/back.ogg";
  std::string ui_back = "audio/menu_cancel02.ogg";
  std::string ui_button_switch_car = "audio/switch_car.ogg";
  std::string ui_buy_car = "audio/unlock_zs.ogg";
  std::string ui_paint_finish = "audio/steam.ogg";
  std::string ui_textscroll = "audio/text_scroll.ogg";
  std::string battle_ui_red_light = "audio/ui_deng.ogg";
  std::string battle_ui_green_light = "audio/ui_deng_2.ogg";
  std::string battle_ui_button = "audio/menu_click24.ogg";
  std::string battle_brake = "audio/sfx_tire_skid_2.ogg";
  std::string battle_nos_acc = "audio/nos_acc.ogg";
  std::string battle_nos_button = "audio/nos_button.ogg";
  std::string battle_nos_get = "audio/pickup_nos_2.ogg";
  std::string battle_pass_by_1 = "audio/sfx_passby_oncoming_car_01.ogg";
  std::string battle_pass_by_2 = "audio/sfx_passby_oncoming_car_02.ogg";
  std::string battle_pass_by_3 = "audio/sfx_passby_oncoming_car_03.ogg";
  std::string battle_start_loop = "audio/ready.ogg";
  std::string winlose_win = "audio/winlose_win.ogg";
  std::string winlose_lose = "audio/winlose_lose.ogg";
  std::string winlose_list_count = "audio/coin.ogg";
  std::string winlose_star = "audio/ui_stars.ogg";

 private:
  Game& m_game;
  bool* m_voiceGate = nullptr;
};

}  // namespace racecore
