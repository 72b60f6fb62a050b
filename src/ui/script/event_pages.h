#pragma once
// The pages behind the events list: one event's board "duoren_rank"
// (`racerank`), the player's history "duoren_record" (`record`) and the
// prize-claim form "duihuan" (`duihuan`), where the player types a QQ number
// and a postal address that go, with the event's title, to the tournament
// service. The two texts live in this page's memory for the run only.

#include <string>
#include <vector>

#include "ui/script/menu_page.h"
#include "ui/script/page_ops.h"

namespace racecore {

class RaceRank : public MenuBehaviour, public EventRankOps {
 public:
  static constexpr int kMaxRows = 50;

  explicit RaceRank(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;
  int EventSizeChanged() override;

  void SetRaceIndex(int index) override { m_race_index = index; }
  void RefreshRankList();

  int Event_Return(const Message& m);

  int m_race_index = 0;
  std::vector<Widget*> m_Items;

 private:
  Widget* m_template = nullptr;
  Widget* m_list = nullptr;
};

class Record : public MenuBehaviour {
 public:
  explicit Record(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;

  // One line per stored event with a position, in event-id order.
  void RefreshRecordList();

  int Event_Return(const Message& m);

  std::vector<Widget*> m_Items;

 private:
  Widget* m_template = nullptr;
  Widget* m_list = nullptr;
};

class DuiHuan : public MenuBehaviour, public PrizeFormOps {
 public:
  // The longest texts taken, in bytes.
  static constexpr std::size_t kMaxQQBytes = 32;
  static constexpr std::size_t kMaxAddressBytes = 256;

  explicit DuiHuan(Game& game);

  int EventActive() override;
  int EventDeactive() override;
  int EventKeyUp(int key) override;
  int EventSizeChanged() override;

  // Texts that are not UTF-8 or too long are refused with one line that
  // names only their length; the last good text stays.
  void SetQQ(std::string_view text) override;
  void SetAddress(std::string_view text) override;
  void SetIndex(int index) override { m_race_index = index; }
  void UpdateInfo();

  int Event_QQ(const Message& m);
  int Event_Address(const Message& m);
  int Event_DuiHuan(const Message& m);
  int Event_Close(const Message& m);

  int m_race_index = 0;

  const std::string& QQ() const { return m_qq; }
  const std::string& Address() const { return m_address; }

 private:
  bool Take(std::string_view what, std::string_view text, std::size_t maxBytes, std::string& into);

  std::string m_qq;
  std::string m_address;
};

}  // namespace racecore
