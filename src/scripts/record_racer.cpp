/*
 * Keeps the player's daily tasks, achievement progress and sign-in gifts, and turns them into save
 * data and back. Init fills the task and achievement lists that Load then updates from a section,
 * and Load ends in OnLoadOver, which redraws the tasks and reopens the sign-in once the day has
 * changed. Between loads, OnEvent passes progress reports to the tasks, RefreshAchv brings the
 * achievements up to date, and the reward queries read both without changing them. The rules for
 * finishing a task or reaching a tier lie in task_data and achv_data; the timed offers belong to
 * promotion and are saved and restored here.
 */
#include "scripts/record_racer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "scripts/sign_in.h"
#include "ui/script/page_ops.h"

namespace racecore {

namespace {

// The flags saved under their own names.
struct FlagKey {
  std::string_view key;
  bool RecordRacer::*field;
};

// Init clears, Save writes and Load reads these flags through this table, so a flag added here
// needs no other line in those three methods. Load looks the flags up by these keys: after a key
// is changed, older saves read as false for that flag.
constexpr std::array<FlagKey, 9> kFlags{{
    {"m_bGuide_rank", &RecordRacer::m_bGuide_rank},
    {"m_bGuide_vip", &RecordRacer::m_bGuide_vip},
    {"m_bGuide_upgrade", &RecordRacer::m_bGuide_upgrade},
    {"m_bGuide_paint", &RecordRacer::m_bGuide_paint},
    {"m_bGuide_maintain", &RecordRacer::m_bGuide_maintain},
    {"m_bStoreUnlock", &RecordRacer::m_bStoreUnlock},
    {"m_bLanUnlock", &RecordRacer::m_bLanUnlock},
    {"m_bFlowGuide", &RecordRacer::m_bFlowGuide},
    {"m_bM6Reward", &RecordRacer::m_bM6Reward},
}};

// The counters saved under their own names.
struct CounterKey {
  std::string_view key;
  int RecordRacer::*field;
};

// Save and Load walk this table, but Init resets the counters by hand, so a counter added here
// needs its own line there as well.
constexpr std::array<CounterKey, 3> kCounters{{
    {"start_count", &RecordRacer::m_start_count},
    {"lan_start_count", &RecordRacer::m_lan_start_count},
    {"finish_count", &RecordRacer::m_finish_count},
}};

// Stored counts and date fields beyond these are damage; the bounds keep
// every conversion and date sum in range.
constexpr int kMaxCount = 1000000000;
// Saved achievement entries; older saves may hold achievements since removed.
constexpr int kMaxSavedAchievements = 1000;
// Draws before the task draw stops trusting the random source.
constexpr int kMaxTaskDraws = 1000;

// The career level whose play marks the maintenance guide as done in saves
// from before the flag was kept.
constexpr int kMaintainGuideType = 1;
constexpr int kMaintainGuideLevel = 4;

std::string Key(std::string_view prefix, int n, std::string_view field) {
  return SaveSection::NumberedKey(prefix, n) + std::string(field);
}

// Offers are numbered from 1 in the keys, so list[0] is stored as entry 1. No name is stored, so
// LoadOfferList relies on the list keeping its order between save and load.
template <class Offer>
void SaveOfferList(SaveSection& tbl, std::string_view prefix, const std::vector<Offer>& list) {
  tbl.SetNumber(std::string(prefix) + "_count", static_cast<double>(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    tbl.SetNumber(Key(prefix, n, "time"), list[i].time);
    tbl.SetBool(Key(prefix, n, "active"), list[i].active);
    tbl.SetBool(Key(prefix, n, "finish"), list[i].finish);
  }
}

// Entries beyond the list are ignored; an offer never has more seconds left
// than it runs.
template <class Offer>
void LoadOfferList(const SaveSection& tbl, std::string_view prefix, std::vector<Offer>& list,
                   std::span<const Offer> shipped) {
  // The list already holds the offers and is changed in place. Both list and shipped are indexed
  // up to this count, so shipped must have at least as many entries as list.
  const int count = ClampedCount(tbl.GetNumber(std::string(prefix) + "_count"), static_cast<int>(list.size()));
  for (int n = 1; n <= count; ++n) {
    Offer& offer = list[static_cast<std::size_t>(n - 1)];
    const double full = shipped[static_cast<std::size_t>(n - 1)].time;
    if (const std::optional<double> time = tbl.GetNumber(Key(prefix, n, "time"))) {
      // With a shipped time of 3600, a stored 5000 becomes 3600 and a stored -5 becomes 0; a
      // missing key leaves the offer's present time.
      offer.time = std::clamp(*time, 0.0, full);
    }
    offer.active = tbl.GetBool(Key(prefix, n, "active")).value_or(offer.active);
    offer.finish = tbl.GetBool(Key(prefix, n, "finish")).value_or(offer.finish);
  }
}

}  // namespace

void RecordRacer::Init() {
  m_tutorial_beginner = false;
  m_start_count = 0;
  m_lan_start_count = 0;
  m_finish_count = 0;
  m_bDailyCheck = true;
  for (const FlagKey& flag : kFlags) this->*flag.field = false;
  m_time = m_game.bridge.GetLocalTime();
  // Both times start at now. The first gift is still open after a load on the same day, because
  // OnLoadOver lets a claim count of 0 override the date.
  m_checktime = m_time;
  // The old tasks must go before the draw: DrawTaskId refuses kinds still held in m_task.
  m_task.clear();
  GetTask();
  m_achv.clear();
  // Load looks achievements up in this list by name and never adds to it, so the list has to be
  // built before a section is read.
  for (const std::string_view name : AchvOrder()) m_achv.push_back({std::string(name), 0, 0, 0});
  m_new_achv.clear();
  m_bQQReward = false;
}

// Draws ids at random until one is free in m_task, then gives up after kMaxTaskDraws and scans
// upwards from 1, so a random source stuck on one value can't hang the game. It reads m_task as it
// stands, so the result depends on which slots the caller has already replaced.
int RecordRacer::DrawTaskId() {
  const int kinds = static_cast<int>(TaskOrder().size());
  const auto taken = [&](int id) {
    return std::any_of(m_task.begin(), m_task.end(), [id](const TaskRecord& r) { return r.id == id; });
  };
  for (int draw = 0; draw < kMaxTaskDraws; ++draw) {
    // The clamp keeps the id within 1 to kinds, since GetTask uses id - 1 as an index into
    // TaskOrder.
    const int id = ClampToInt(m_game.util.RandomFloat(1, kinds + 0.99), 1, kinds);
    if (!taken(id)) return id;
  }
  m_game.Log("GetTask: the random source repeats itself, first free task taken");
  for (int id = 1; id <= kinds; ++id) {
    if (!taken(id)) return id;
  }
  // Reached when every kind is already held by a task; a repeated kind 1 is then accepted.
  return 1;
}

// Slots are replaced one by one, so a draw avoids both the new tasks before it and the old ones
// not yet replaced. With old kinds 1, 2 and 3, slot 0 can't draw any of them unless no other kind
// is free; if it gets 5, slot 1 may draw 1 again but not 2, 3 or 5.
void RecordRacer::GetTask() {
  for (int slot = 0; slot < DAILY_TASK_COUNT; ++slot) {
    const int id = DrawTaskId();
    TaskRecord record{id, std::string(TaskOrder()[static_cast<std::size_t>(id - 1)]), 0, false};
    if (slot < static_cast<int>(m_task.size())) {
      m_task[static_cast<std::size_t>(slot)] = std::move(record);
    } else {
      // Used for an empty list, and after a load that skipped entries and left fewer tasks than a
      // day has.
      m_task.push_back(std::move(record));
    }
  }
}

void RecordRacer::OnEvent(const ProgressEvent& event) {
  for (TaskRecord& task : m_task) {
    if (m_game.task_data.OnEvent(task, event)) m_game.Log("finish task:" + task.name);
  }
}

// The queue holds positions, not records, so m_achv must keep its order while entries wait there.
// An achievement that gains tiers in two refreshes before ClearNewAchv is queued twice.
void RecordRacer::RefreshAchv() {
  for (std::size_t i = 0; i < m_achv.size(); ++i) {
    AchvRecord& record = m_achv[i];
    if (!m_game.achv_data.Refesh(record)) continue;
    m_new_achv.push_back(static_cast<int>(i) + 1);
    m_game.Log("finish achv:" + record.name + " level = " + std::to_string(record.level));
  }
}

// m_dailycheck counts the claimed gifts and is also the index of the next one: with 2 claimed,
// gifts[2], the third, is given. Each early return comes before the claim time and the count are
// touched.
void RecordRacer::DailyCheck() {
  if (!m_bDailyCheck) {
    m_game.Log("DailyCheck: no sign-in gift can be claimed now");
    return;
  }
  const std::span<const SignInGift> gifts = SignIn();
  if (m_dailycheck < 0 || m_dailycheck >= static_cast<int>(gifts.size())) {
    m_game.Log("DailyCheck: every sign-in gift is claimed");
    return;
  }
  const SignInGift& gift = gifts[static_cast<std::size_t>(m_dailycheck)];
  if (gift.type == "gold") {
    m_game.currency.AddCash(gift.count);
    m_game.bridge.PlaySoundEffect(m_game.ui_sound.ui_exchange, 0);
  } else if (gift.type == "cry") {
    m_game.currency.AddCrystal(gift.count);
    // A car name that record_car doesn't know fails this test and falls through to the last
    // branch, so it is logged and uses up no gift.
    m_game.bridge.PlaySoundEffect(m_game.ui_sound.ui_button_iap, 0);
  } else if (gift.type == "car" && m_game.record_car.GetRecordByName(gift.name) != nullptr) {
    m_game.record_car.BuyCarByName(gift.name);
    m_game.bridge.PlaySoundEffect(m_game.ui_sound.ui_buy_car, 0);
    const int index = m_game.record_car.GetIndexByName(gift.name);
    // Index 0 stands for no car here, and the garage is left alone when the car is already the
    // current one.
    if (index != 0 && m_game.property_car.GetCurCarIndex() != index) ShowCarInGarage(index);
  } else {
    // Only a gift given counts as taken.
    m_game.Log("DailyCheck: sign-in gift " + std::to_string(m_dailycheck + 1) + " gives nothing, not taken");
    return;
  }
  // Time and count must both change before Save, or a reload would offer the same gift again.
  // m_bDailyCheck isn't saved; OnLoadOver works it out from these two.
  m_checktime = m_game.bridge.GetLocalTime();
  ++m_dailycheck;
  m_game.Save();
  m_bDailyCheck = false;
  // The count is already raised, so the first gift is reported as 1.
  m_game.EventNotice("checkIn", Value{static_cast<double>(m_dailycheck)});
}

// The car has been bought before this runs, so a missing page, widget or view ends in a log line
// and the claim still goes on.
void RecordRacer::ShowCarInGarage(int index) {
  Page* page = m_game.engine.Pages().FindPage("Shenya");
  Widget* garage = page != nullptr ? page->FindChild("garage") : nullptr;
  if (garage == nullptr) {
    m_game.Log("DailyCheck: no garage view on page Shenya");
    return;
  }
  if (!page->IsOpen() || !garage->IsShown()) {
    m_game.Log("DailyCheck: garage view not shown, car " + std::to_string(index) + " not shown in it");
    return;
  }
  // dynamic_cast turns a null behaviour into null too, so a garage widget without one takes the
  // same branch as one with another kind of behaviour.
  GarageViewOps* view = dynamic_cast<GarageViewOps*>(garage->GetBehaviour());
  if (view == nullptr) {
    m_game.Log("DailyCheck: the garage view offers no SetCarByIndex");
    return;
  }
  view->SetCarByIndex(index);
}

int RecordRacer::GetTaskIncompleteCount() const {
  return static_cast<int>(std::count_if(m_task.begin(), m_task.end(),
                                        [this](const TaskRecord& r) { return !m_game.task_data.IsFinish(r); }));
}

int RecordRacer::GetTaskRewardCount() const {
  return static_cast<int>(std::count_if(
      m_task.begin(), m_task.end(), [this](const TaskRecord& r) { return m_game.task_data.IsFinish(r) && !r.reward; }));
}

// Counts achievements, not tiers: one at level 3 with reward 1 has two tiers left to pay but adds
// 1.
int RecordRacer::GetAchvRewardCount() const {
  return static_cast<int>(
      std::count_if(m_achv.begin(), m_achv.end(), [](const AchvRecord& r) { return r.reward < r.level; }));
}

int RecordRacer::GetAchvFinishCount() const {
  return static_cast<int>(std::count_if(m_achv.begin(), m_achv.end(), [](const AchvRecord& r) { return r.level > 0; }));
}

// Works out the amount without marking the task as paid, so repeated calls give the same answer
// until the record's reward flag is set elsewhere.
std::optional<RewardAmount> RecordRacer::GetTaskRewardAmount(int task) const {
  const TaskRecord* record = At1(m_task, task);
  if (record == nullptr) {
    m_game.Log("GetTaskRewardAmount: no task " + std::to_string(task));
    return std::nullopt;
  }
  const TaskKind* kind = m_game.task_data.Find(record->name);
  if (kind == nullptr || record->reward || !m_game.task_data.IsFinish(*record)) return std::nullopt;
  const VipRules& vip = m_game.vip_info;
  return RewardAmount{kind->gold + vip.GetTaskReward(kind->gold), kind->crystal + vip.GetTaskReward(kind->crystal)};
}

std::optional<RewardAmount> RecordRacer::GetAchvRewardAmount(int achv) const {
  const AchvRecord* record = At1(m_achv, achv);
  if (record == nullptr) {
    m_game.Log("GetAchvRewardAmount: no achievement " + std::to_string(achv));
    return std::nullopt;
  }
  if (record->reward >= record->level) return std::nullopt;
  // Tiers are paid one at a time and in order, reward being the number already paid: at level 3
  // with reward 1, tier 2 comes next.
  const std::optional<AchvTier> tier = m_game.achv_data.GetAchvData(record->name, record->reward + 1);
  if (!tier) return std::nullopt;
  const VipRules& vip = m_game.vip_info;
  return RewardAmount{tier->gold + vip.GetAchivReward(tier->gold), tier->crystal + vip.GetAchivReward(tier->crystal)};
}

void RecordRacer::Save(SaveSection& tbl) {
  SaveLocalTime(tbl, TimeKeyAfter(""), m_time);
  SaveLocalTime(tbl, TimeKeyAfter("check"), m_checktime);
  tbl.SetNumber("paint", m_paint);
  tbl.SetNumber("dailycheck", m_dailycheck);
  for (const FlagKey& flag : kFlags) tbl.SetBool(std::string(flag.key), this->*flag.field);
  tbl.SetNumber("task_count", static_cast<double>(m_task.size()));
  for (std::size_t i = 0; i < m_task.size(); ++i) {
    const TaskRecord& r = m_task[i];
    const int n = static_cast<int>(i) + 1;
    // LoadTasks derives the id from the name and doesn't read this one back, so the task names are
    // what must stay stable across saves.
    tbl.SetNumber(Key("task", n, "id"), r.id);
    tbl.SetText(Key("task", n, "name"), r.name);
    tbl.SetNumber(Key("task", n, "state"), r.state);
    tbl.SetBool(Key("task", n, "reward"), r.reward);
  }
  tbl.SetNumber("achv_count", static_cast<double>(m_achv.size()));
  for (std::size_t i = 0; i < m_achv.size(); ++i) {
    const AchvRecord& r = m_achv[i];
    const int n = static_cast<int>(i) + 1;
    tbl.SetText(Key("achv", n, "name"), r.name);
    tbl.SetNumber(Key("achv", n, "level"), r.level);
    tbl.SetNumber(Key("achv", n, "state"), r.state);
    tbl.SetNumber(Key("achv", n, "reward"), r.reward);
  }
  tbl.SetBool("tutorial_beginner", m_tutorial_beginner);
  for (const CounterKey& counter : kCounters) tbl.SetNumber(std::string(counter.key), this->*counter.field);
  SaveOfferList(tbl, "promotion", m_game.promotion.promotion_data);
  SaveOfferList(tbl, "testdriver", m_game.promotion.testdrive_data);
  tbl.SetBool("bQQReward", m_bQQReward);
}

// An absent paint count or counter keeps its present value, whereas an absent flag becomes false.
void RecordRacer::Load(const SaveSection& tbl) {
  LoadLocalTime(tbl, TimeKeyAfter(""), m_time);
  if (const std::optional<double> paint = tbl.GetNumber("paint")) m_paint = ClampToInt(*paint, 0, kMaxCount);
  // Without a sign-in count the claim time isn't trusted either.
  if (const std::optional<double> count = tbl.GetNumber("dailycheck"); count && *count >= 0) {
    LoadLocalTime(tbl, TimeKeyAfter("check"), m_checktime);
    m_dailycheck = ClampToInt(*count, 0, kSignInDays);
  }
  m_tutorial_beginner = tbl.GetBool("tutorial_beginner").value_or(false);
  for (const FlagKey& flag : kFlags) this->*flag.field = tbl.GetBool(flag.key).value_or(false);
  // These test whether the key exists, not its value: a stored false gives false here, and
  // OnLoadOver then leaves that guide flag alone.
  m_noGuideMaintain = !tbl.GetBool("m_bGuide_maintain");
  m_noGuidePaint = !tbl.GetBool("m_bGuide_paint");
  m_noGuideUpgrade = !tbl.GetBool("m_bGuide_upgrade");
  for (const CounterKey& counter : kCounters) {
    if (const std::optional<double> v = tbl.GetNumber(counter.key); v && *v >= 0) {
      this->*counter.field = ClampToInt(*v, 0, kMaxCount);
    }
  }
  LoadTasks(tbl);
  LoadAchievements(tbl);
  LoadOffers(tbl);
  m_bQQReward = tbl.GetBool("bQQReward").value_or(false);
  // The day change has to come last: it judges the loaded m_time and may replace the loaded tasks
  // and LAN count, which a later read would bring back.
  OnLoadOver();
}

void RecordRacer::LoadTasks(const SaveSection& tbl) {
  const std::optional<double> stored = tbl.GetNumber("task_count");
  if (!stored) {
    m_game.Log("record_racer Load: no task count, the tasks drawn at start-up kept");
    return;
  }
  // Every save writes the day's tasks; more entries than that are damage.
  const int count = ClampedCount(stored, DAILY_TASK_COUNT);
  m_task.clear();
  for (int n = 1; n <= count; ++n) {
    const std::optional<std::string> name = tbl.GetText(Key("task", n, "name"));
    const std::optional<int> id = name ? m_game.task_data.GetIdByName(*name) : std::nullopt;
    if (!id) {
      m_game.Log("record_racer Load: task " + std::to_string(n) + " names no task kind, skipped");
      continue;
    }
    // The kind's key decides; the id follows from it.
    TaskRecord record{*id, *name, 0, false};
    record.state = std::max(0.0, tbl.GetNumber(Key("task", n, "state")).value_or(0));
    record.reward = tbl.GetBool(Key("task", n, "reward")).value_or(false);
    m_task.push_back(std::move(record));
  }
}

// Entries are matched by name and not by number, so a save survives a reordered list. Names
// unknown to m_achv or achv_data are passed over, and achievements the section lacks keep what
// they had.
void RecordRacer::LoadAchievements(const SaveSection& tbl) {
  const int count = ClampedCount(tbl.GetNumber("achv_count"), kMaxSavedAchievements);
  for (int n = 1; n <= count; ++n) {
    const std::optional<std::string> name = tbl.GetText(Key("achv", n, "name"));
    if (!name) continue;
    const auto it = std::find_if(m_achv.begin(), m_achv.end(), [&](const AchvRecord& r) { return r.name == *name; });
    const AchvKind* kind = m_game.achv_data.Find(*name);
    if (it == m_achv.end() || kind == nullptr) continue;
    AchvRecord& record = *it;
    if (const std::optional<double> level = tbl.GetNumber(Key("achv", n, "level"))) {
      // The level is settled before the reward because it limits it: with three tiers, a stored
      // level 5 becomes 3, and a stored reward 4 is then cut to 3.
      record.level = ClampToInt(*level, 0, static_cast<int>(kind->tierCount));
    }
    if (const std::optional<double> state = tbl.GetNumber(Key("achv", n, "state"))) {
      record.state = std::max(0.0, *state);
    }
    if (const std::optional<double> reward = tbl.GetNumber(Key("achv", n, "reward"))) {
      record.reward = ClampToInt(*reward, 0, kMaxCount);
    }
    // Only tiers reached can have been paid.
    record.reward = std::min(record.reward, record.level);
  }
}

void RecordRacer::LoadOffers(const SaveSection& tbl) {
  LoadOfferList(tbl, "promotion", m_game.promotion.promotion_data, PromotionData());
  LoadOfferList(tbl, "testdriver", m_game.promotion.testdrive_data, TestdriveData());
}

void RecordRacer::OnLoadOver() {
  if (m_game.util.IsLaterDay(m_time)) {
    GetTask();
    m_lan_start_count = 0;
    // Moving the task day to now keeps these tasks until a still later day; without it every load
    // would draw again.
    m_time = m_game.bridge.GetLocalTime();
    std::string names;
    for (const TaskRecord& task : m_task) names += " " + task.name;
    m_game.Log("record_racer: a new day, tasks" + names);
  }
  // The date decides first, then the count overrides it: at 7 nothing is left to claim, at 0 the
  // first gift is open whatever the date. With 3 claimed, the last on an earlier day, gift 4 is
  // offered.
  m_bDailyCheck = m_game.util.IsLaterDay(m_checktime);
  if (m_dailycheck >= kSignInDays) m_bDailyCheck = false;
  if (m_dailycheck <= 0) m_bDailyCheck = true;
  if (m_bDailyCheck) m_game.Log("record_racer: sign-in gift " + std::to_string(m_dailycheck + 1) + " can be claimed");

  if (m_noGuideMaintain) {
    // This reads the play count as record_level holds it now, so that table must be loaded before
    // this one for an older save to be recognised.
    const LevelRecord* level = m_game.record_level.GetRecord(kMaintainGuideType, kMaintainGuideLevel);
    if (level != nullptr && level->play > 0) m_bGuide_maintain = true;
  }
  // Unlike the maintenance guide, these two need no proof of play: a section without the key
  // counts as having the guide done.
  if (m_noGuidePaint) m_bGuide_paint = true;
  if (m_noGuideUpgrade) m_bGuide_upgrade = true;
  // Cleared so that another call without a fresh Load doesn't apply the defaults again.
  m_noGuideMaintain = m_noGuidePaint = m_noGuideUpgrade = false;
}

}  // namespace racecore
