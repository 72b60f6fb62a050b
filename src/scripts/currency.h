#pragma once
// The player's wallet: stars, gold (the game's cash), crystals and the VIP
// level, with the operations that add and pay them, the crystal exchange,
// the one-time social rewards, the video reward and gift codes.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "host/local_time.h"
#include "host/save_section.h"
#include "host/value.h"
#include "scripts/record_racer.h"

namespace racecore {

class Game;
class WidgetBehaviour;

// A redeemed gift code: its identity (its crystal value), how often it was
// redeemed, and the local time of its last accepted redemption.
struct GiftCodeRecord {
  double id = 0;
  int count = 0;
  LocalTime time;
};

class Currency : public SavedTable {
 public:
  static constexpr int kMaxVip = 5;

  explicit Currency(Game& game) : m_game(game) {}

  // Picks the exchange offers of the build.
  void Init();
  void Save(SaveSection& tbl) override;
  void Load(const SaveSection& tbl) override;

  double GetStar() const;
  double GetCash() const;
  double GetCrystal() const;

  // Adds stars and reports "add_star" to the racer profile.
  void AddStar(double count);
  // Adds without cap; no event, no save.
  void AddCash(double count) { m_cash = Bounded(m_cash + count); }
  void AddCrystal(double count) { m_crystal = Bounded(m_crystal + count); }
  // Raises the VIP level by a count, capped at 5.
  void AddVip(int count);

  // Takes the amount when it is covered and answers true. Otherwise answers
  // false and changes nothing; with openTopUp it keeps the delegate and
  // opens the quick top-up dialog.
  bool PayCash(double amount, bool openTopUp = false, WidgetBehaviour* delegate = nullptr);
  bool PayCrystal(double amount, bool openTopUp = false, WidgetBehaviour* delegate = nullptr);
  // A gold price above 0 is paid in gold, else a crystal price above 0 in
  // crystals; both 0 answers false.
  bool PayOut(double cash, double crystals, bool openTopUp = false, WidgetBehaviour* delegate = nullptr);
  bool PayPack(double crystals) { return PayCrystal(crystals); }
  // The quick top-up dialog closed: forget who asked for it.
  void ClearOpDelegate() { m_op_delegate = nullptr; }

  // Gold given and crystals asked by exchange offer 1 to 4; nothing outside.
  std::optional<double> GetExchangeValue(int offer) const;
  std::optional<double> GetExchangePrice(int offer) const;
  void OnExchange(int offer);

  bool IsRate() const { return m_rate; }
  void Rate();
  bool IsLike() const { return m_facebook; }
  void Like();
  bool IsFollow() const { return m_twitter; }
  void Follow();

  // The generic reward of a watched video.
  void OnVideoReward(bool finished);
  // Asks the platform for a rewarded video; its answer comes later as a
  // console command. Every page that offers a video asks through here: each
  // request arms one answer.
  void RequestVideo();
  // A video answer ("Video", "VideoCrystal") came in: answers true and
  // disarms one request when one was armed; an answer nobody asked for, or a
  // second answer to one request, writes one line and answers false.
  bool TakeVideoAnswer(std::string_view command);
  int ArmedVideoAnswers() const { return m_video_armed; }

  // The record of a gift code's value, created when missing.
  GiftCodeRecord& GetGiftCodeRecord(double id);
  // A gift code was redeemed (a host entry): grants it unless a small code
  // comes again within seven days.
  void OnGiftCode(std::string_view type, const Value& value);

  // The test wallet.
  void OnTest();

  double m_star = 0;
  double m_cash = 0;
  double m_crystal = 0;
  int m_vip_lv = 0;
  bool m_rate = false;
  bool m_facebook = false;
  bool m_twitter = false;
  bool m_share = false;
  std::vector<GiftCodeRecord> m_gift_code;
  // A watched video is to pay the generic video reward.
  bool m_bVideo = false;
  std::array<double, 4> m_exchange_value_list{2500, 25000, 50000, 250000};
  std::array<double, 4> m_exchange_price_list{5, 50, 100, 500};
  ProgressEvent m_event;
  // The page that last asked to pay with the top-up dialog allowed.
  WidgetBehaviour* m_op_delegate = nullptr;

 private:
  // Amounts stay finite however much is added, so every save reads back.
  static double Bounded(double amount);
  bool Pay(double& held, double amount, bool openTopUp, WidgetBehaviour* delegate);
  // Exchange offer n's gold and price, or nothing with a diagnostic line.
  struct ExchangeOffer {
    double value;
    double price;
  };
  std::optional<ExchangeOffer> Offer(int offer, std::string_view caller) const;

  Game& m_game;
  // Video requests still waiting for their answer.
  int m_video_armed = 0;
};

}  // namespace racecore
