/*
 * Holds the player's balances and applies what changes them: payments, exchange offers, one-time
 * rewards, video rewards and gift codes. Star, gold and crystal additions pass through Bounded,
 * and both pay calls end in Pay, which takes the full amount or nothing. A video runs from
 * RequestVideo to TakeVideoAnswer, once the console command comes back, and only then to a reward.
 * Adding and paying do not save by themselves; finished actions such as an exchange or a gift code
 * do.
 */
#include "scripts/currency.h"

#include <algorithm>
#include <cmath>

#include "host/civil_time.h"
#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/script/page_ops.h"

namespace racecore {

namespace {

// Gift codes up to this many crystals may be redeemed once a week.
constexpr double kLimitedGiftCode = 30;
// Seven days in seconds: 7 * 24 * 3600.
constexpr double kGiftCodeWeek = 604800;

// "gc_year_1" ... "gc_sec_1".
TimeKey GiftCodeTimeKey(int n) {
  // The number is captured by copy because the returned callable outlives this call.
  return [n](std::string_view field) { return "gc_" + std::string(field) + "_" + std::to_string(n); };
}

}  // namespace

// NaN is tested first because std::clamp would hand it back unchanged; it becomes 0, while an
// infinity becomes plus or minus 1e15. Whole numbers up to that limit are still exact in a double.
double Currency::Bounded(double amount) {
  constexpr double kMaxAmount = 1e15;
  if (std::isnan(amount)) return 0;
  return std::clamp(amount, -kMaxAmount, kMaxAmount);
}

void Currency::Init() {
  // Each offer gives a fifth of the default gold for the same crystals, so offer 1 gives 500
  // instead of 2500 for 5. The channel flag must be set before Init runs.
  if (m_game.channel.m_bIapChina) m_exchange_value_list = {500, 5000, 10000, 50000};
}

// Balances may hold fractions. The getters round down, so 9.9 reads as 9, while Pay compares
// against the unrounded balance.
double Currency::GetStar() const { return std::floor(m_star); }
double Currency::GetCash() const { return std::floor(m_cash); }
double Currency::GetCrystal() const { return std::floor(m_crystal); }

void Currency::AddStar(double count) {
  // The event carries the count asked for, not the new total, even when Bounded cut the sum.
  m_star = Bounded(m_star + count);
  m_event.name = "add_star";
  m_event.value = count;
  m_game.record_racer.OnEvent(m_event);
}

void Currency::AddVip(int count) { m_vip_lv = std::clamp(m_vip_lv + count, 0, kMaxVip); }

// The balance is passed by reference, so one routine serves gold and crystals. An amount equal to
// the balance is covered and leaves 0. The delegate is stored only when payment fails with the
// top-up allowed, and a null one replaces whoever asked before.
bool Currency::Pay(double& held, double amount, bool openTopUp, WidgetBehaviour* delegate) {
  if (amount <= held) {
    held -= amount;
    return true;
  }
  if (openTopUp) {
    m_op_delegate = delegate;
    m_game.ui.OpenDialog("mini_iap");
  }
  return false;
}

bool Currency::PayCash(double amount, bool openTopUp, WidgetBehaviour* delegate) {
  return Pay(m_cash, amount, openTopUp, delegate);
}

bool Currency::PayCrystal(double amount, bool openTopUp, WidgetBehaviour* delegate) {
  return Pay(m_crystal, amount, openTopUp, delegate);
}

// The gold price decides alone when it is above 0: if gold falls short, the crystal price is not
// tried.
bool Currency::PayOut(double cash, double crystals, bool openTopUp, WidgetBehaviour* delegate) {
  if (cash > 0) return PayCash(cash, openTopUp, delegate);
  if (crystals > 0) return PayCrystal(crystals, openTopUp, delegate);
  return false;
}

// The value and price lists run in parallel, and offers count from 1. Both entries must exist for
// the offer to count.
std::optional<Currency::ExchangeOffer> Currency::Offer(int offer, std::string_view caller) const {
  const double* value = At1(m_exchange_value_list, offer);
  const double* price = At1(m_exchange_price_list, offer);
  if (value == nullptr || price == nullptr) {
    m_game.Log(std::string(caller) + ": no exchange offer " + std::to_string(offer));
    return std::nullopt;
  }
  return ExchangeOffer{*value, *price};
}

std::optional<double> Currency::GetExchangeValue(int offer) const {
  const std::optional<ExchangeOffer> found = Offer(offer, "GetExchangeValue");
  if (!found) return std::nullopt;
  return found->value;
}

std::optional<double> Currency::GetExchangePrice(int offer) const {
  const std::optional<ExchangeOffer> found = Offer(offer, "GetExchangePrice");
  if (!found) return std::nullopt;
  return found->price;
}

void Currency::OnExchange(int offer) {
  const std::optional<ExchangeOffer> found = Offer(offer, "OnExchange");
  if (!found) return;
  // Too few crystals end the exchange silently, without the top-up dialog.
  if (m_crystal < found->price) return;
  m_crystal -= found->price;
  AddCash(found->value);
  m_game.Save();
}

void Currency::Rate() {
  if (m_game.channel.m_bGooglePlus || m_rate) return;
  m_rate = true;
  AddCrystal(5);
  m_game.Save();
}

void Currency::Like() {
  if (m_facebook) return;
  m_facebook = true;
  AddCash(1000);
  m_game.Save();
}

void Currency::Follow() {
  if (m_twitter) return;
  m_twitter = true;
  AddCash(1000);
  m_game.Save();
}

void Currency::RequestVideo() {
  // Counted before the request goes out, so an answer that arrives during the call already finds
  // it armed. The count is not saved, so after a restart an old answer pays nothing.
  ++m_video_armed;
  m_game.bridge.RequestSystem(SystemEvent::SE_VIDEO);
}

// Both video commands draw on one counter: after two requests, a third answer is refused whichever
// command brings it.
bool Currency::TakeVideoAnswer(std::string_view command) {
  if (m_video_armed <= 0) {
    m_game.Log(std::string(command) + ": no video was asked for, nothing paid");
    return false;
  }
  --m_video_armed;
  return true;
}

// Nothing is saved here; the Video command answers true for a finished video and OnConsole then
// saves.
void Currency::OnVideoReward(bool finished) {
  if (!finished) return;
  if (m_game.channel.m_channel != "ios") {
    AddCash(500);
    m_bVideo = false;
    return;
  }
  // On this channel every watched video pays, mostly gold, sometimes a crystal.
  const bool gold = m_game.engine.RandomUnit() < 0.9;
  if (gold) {
    AddCash(1000);
  } else {
    AddCrystal(1);
  }
  // The reward is already paid at this point, so a missing dialog only costs the display.
  if (RewardDialogOps* dialog = m_game.ui.GetOps<RewardDialogOps>("pop_get", "SetReward")) {
    dialog->SetReward(gold ? "gold" : "crystal", gold ? 1000 : 1);
    m_game.ui.OpenDialog("pop_get");
  }
}

// Codes are told apart by amount alone, so two codes of 10 crystals share one record. The
// reference points into the vector and must not be kept across another call, which may grow it.
GiftCodeRecord& Currency::GetGiftCodeRecord(double id) {
  for (GiftCodeRecord& record : m_gift_code) {
    if (record.id == id) return record;
  }
  m_gift_code.push_back({id, 0, m_game.bridge.GetLocalTime()});
  return m_gift_code.back();
}

void Currency::OnGiftCode(std::string_view type, const Value& value) {
  const std::optional<double> amount = ValueNumber(value);
  if (!amount || *amount <= 0) {
    m_game.Log("OnGiftCode " + std::string(type) + ": value " + ValueText(value) + " is not a number above 0, refused");
    return;
  }
  if (type == "crystal") {
    if (*amount <= kLimitedGiftCode) {
      GiftCodeRecord& record = GetGiftCodeRecord(*amount);
      if (record.count > 0) {
        // A refusal leaves the stored time alone, so the week runs from the last accepted code and
        // further tries do not extend it. Returning here also skips the save and the sound.
        if (m_game.util.SecondsSince(record.time) <= kGiftCodeWeek) {
          m_game.Log("OnGiftCode failed.");
          return;
        }
        ++record.count;
        record.time = m_game.bridge.GetLocalTime();
      } else {
        record.count = 1;
      }
    }
    AddCrystal(*amount);
  } else if (type == "gold") {
    AddCash(*amount);
  } else if (type == "vip") {
    // One level per code, whatever its value.
    if (m_vip_lv < kMaxVip) ++m_vip_lv;
  } else if (type == "car") {
    if (*amount == std::floor(*amount)) m_game.record_car.BuyCar(ClampToInt(*amount, 0, 1000000));
  }
  m_game.Save();
  m_game.bridge.PlaySoundEffect(m_game.ui_sound.winlose_star, 0);
}

void Currency::OnTest() {
  m_star = 30;
  m_cash = 9999999;
  m_crystal = 99999;
  // The balances are set directly, so the event goes out with a value of 0 to notify the racer
  // profile without reporting an addition.
  m_event.name = "add_star";
  m_event.value = 0;
  m_game.record_racer.OnEvent(m_event);
}

void Currency::Save(SaveSection& tbl) {
  tbl.SetNumber("star", m_star);
  tbl.SetNumber("cash", m_cash);
  tbl.SetNumber("crystal", m_crystal);
  tbl.SetBool("rate", m_rate);
  tbl.SetBool("share", m_share);
  tbl.SetBool("facebook", m_facebook);
  tbl.SetBool("twitter", m_twitter);
  tbl.SetNumber("vip_lv", m_vip_lv);
  tbl.SetNumber("gift_code_count", static_cast<double>(m_gift_code.size()));
  for (std::size_t i = 0; i < m_gift_code.size(); ++i) {
    const GiftCodeRecord& record = m_gift_code[i];
    const int n = static_cast<int>(i) + 1;
    tbl.SetNumber(SaveSection::NumberedKey("gc_id_", n), record.id);
    tbl.SetNumber(SaveSection::NumberedKey("gc_count_", n), record.count);
    SaveLocalTime(tbl, GiftCodeTimeKey(n), record.time);
  }
}

// A missing key keeps the value already held, so a save without it still loads.
void Currency::Load(const SaveSection& tbl) {
  m_star = tbl.GetNumber("star").value_or(m_star);
  m_cash = tbl.GetNumber("cash").value_or(m_cash);
  m_crystal = tbl.GetNumber("crystal").value_or(m_crystal);
  m_rate = tbl.GetBool("rate").value_or(m_rate);
  m_share = tbl.GetBool("share").value_or(m_share);
  m_facebook = tbl.GetBool("facebook").value_or(m_facebook);
  m_twitter = tbl.GetBool("twitter").value_or(m_twitter);
  if (const std::optional<double> vip = tbl.GetNumber("vip_lv")) {
    m_vip_lv = ClampToInt(*vip, 0, kMaxVip);
  }
  // Every record writes several keys, so a count above the section's size is
  // damaged; any list the game wrote comes back whole.
  const int count = ClampedCount(tbl.GetNumber("gift_code_count"), static_cast<int>(tbl.Size()));
  m_gift_code.clear();
  for (int n = 1; n <= count; ++n) {
    const std::optional<double> id = tbl.GetNumber(SaveSection::NumberedKey("gc_id_", n));
    if (!id) {
      m_game.Log("currency Load: gift code " + std::to_string(n) + " has no id, skipped");
      // The remaining records close up, and the next save numbers them without the gap.
      continue;
    }
    const double count = tbl.GetNumber(SaveSection::NumberedKey("gc_count_", n)).value_or(0);
    GiftCodeRecord record{*id, ClampToInt(count, 0, 1000000), {}};
    LoadLocalTime(tbl, GiftCodeTimeKey(n), record.time);
    m_gift_code.push_back(record);
  }
}

}  // namespace racecore
