// Control messages and root-control messages: who is asked, in what order,
// and where asking stops.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "headless/page_rig.h"

namespace racecore::headless {
namespace {

using testing::Answers;
using testing::PageRig;
using testing::Recorder;
using Log = std::vector<std::string>;

// Each behaviour is named like its holder: pages bind by their own name.
constexpr const char* kBackdrop = R"(<page name="backdrop"/>)";
// btn, row, panel and menu form one line of ancestors, while aside hangs beside them and must
// never be asked about btn.
constexpr const char* kMenu = R"(
<page name="menu">
  <widget name="panel" behaviour="panel">
    <widget name="row" behaviour="row">
      <widget name="btn" kind="button" behaviour="btn"/>
    </widget>
  </widget>
  <widget name="aside" behaviour="aside"/>
</page>)";
constexpr const char* kOverlay = R"(<page name="overlay"/>)";
constexpr const char* kClosed = R"(<page name="closed"/>)";

struct RouteCase {
  const char* label;
  // Holders whose behaviour takes "btn", with their answers.
  std::map<std::string, int> listeners;
  // Whose handlers run, in order.
  Log asked;
  // gtest finds this by argument-dependent lookup and prints the label for a failing case instead
  // of the bytes of the struct.
  friend void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.label; }
};

class HeadlessPagesMessages : public ::testing::TestWithParam<RouteCase> {};

TEST_P(HeadlessPagesMessages, ControlMessageGoesUpItsAncestorsThenToOtherOpenPages) {
  const RouteCase& c = GetParam();
  PageRig rig;
  rig.Layout(kBackdrop);
  rig.Layout(kMenu);
  rig.Layout(kOverlay);
  rig.Layout(kClosed);
  for (const char* holder : {"backdrop", "menu", "panel", "row", "btn", "aside", "overlay", "closed"}) {
    // A holder not listed still gets a Recorder, but one without a handler for "btn", so it is
    // skipped silently. A holder listed with 0 runs its handler, writes an entry and lets the
    // message go on.
    const auto it = c.listeners.find(holder);
    rig.Record(holder, it == c.listeners.end() ? Answers{} : Answers{{"btn", it->second}});
  }
  rig.Bind();
  // Bottom to top: backdrop (the window), menu, overlay.
  rig.Window("backdrop");
  rig.Dialog("menu");
  rig.Dialog("overlay");
  rig.Take();

  rig.Control("menu", "btn").PostMessage("BN_CLICK", 0, 0);
  Log asked;
  // Keeps the holder and drops the rest: "row takes btn" becomes "row".
  for (const std::string& entry : rig.Take()) asked.push_back(entry.substr(0, entry.find(' ')));
  EXPECT_EQ(asked, c.asked);
}

// In "nobody answers", row and panel give 0, menu has no entry and is skipped, overlay gives 0 and
// backdrop has no entry, which leaves row, panel, overlay. In the sibling case btn and aside would
// both answer 1, yet the message starts above its sender and climbs straight to panel.
INSTANTIATE_TEST_SUITE_P(
    Routing, HeadlessPagesMessages,
    ::testing::Values(
        RouteCase{"nearest ancestor answers", {{"row", 1}, {"panel", 1}, {"menu", 1}}, {"row"}},
        RouteCase{"zero passes it up", {{"row", 0}, {"panel", 1}, {"menu", 1}}, {"row", "panel"}},
        RouteCase{"ancestor without an entry is skipped", {{"panel", 1}, {"menu", 1}}, {"panel"}},
        RouteCase{"ends at the page behaviour",
                  {{"row", 0}, {"panel", 0}, {"menu", 1}, {"overlay", 1}},
                  {"row", "panel", "menu"}},
        RouteCase{"page behaviour alone", {{"menu", 1}}, {"menu"}},
        RouteCase{"own page answers, other pages not asked", {{"menu", 1}, {"overlay", 1}, {"backdrop", 1}}, {"menu"}},
        RouteCase{"untaken goes to the topmost other page", {{"overlay", 1}, {"backdrop", 1}}, {"overlay"}},
        RouteCase{"other pages asked topmost first until one answers",
                  {{"menu", 0}, {"overlay", 0}, {"backdrop", 1}},
                  {"menu", "overlay", "backdrop"}},
        RouteCase{"other page without an entry is skipped", {{"backdrop", 1}}, {"backdrop"}},
        RouteCase{"the sender itself and a sibling branch are no ancestors",
                  {{"btn", 1}, {"aside", 1}, {"panel", 1}},
                  {"panel"}},
        RouteCase{"a closed page is not asked", {{"closed", 1}}, {}},
        RouteCase{"nobody answers", {{"row", 0}, {"panel", 0}, {"overlay", 0}}, {"row", "panel", "overlay"}}),
    [](const ::testing::TestParamInfo<RouteCase>& info) {
      // gtest does not take spaces or commas in test names, so only letters and digits are kept:
      // "zero passes it up" becomes "zeropassesitup". Labels must still differ after this, because
      // names within a suite have to be unique.
      std::string name;
      for (const char* p = info.param.label; *p != '\0'; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p)) != 0) name += *p;
      }
      return name;
    });

// Keeps what the handler was handed.
class Capture : public WidgetBehaviour {
 public:
  // Handlers are keyed by the name of the sending control, not by the message, so any message from
  // btn arrives here.
  Capture() { On("btn", &Capture::Take); }
  int Take(const Message& message) {
    // The text is copied so that it can be read after the handler returns. The sender is kept as a
    // plain pointer and is valid only as long as the control exists.
    name = std::string(message.name);
    sender = message.sender;
    p0 = message.p0;
    p1 = message.p1;
    return 1;
  }
  std::string name;
  Widget* sender = nullptr;
  double p0 = 0;
  double p1 = 0;
};

TEST(HeadlessPagesMessageContent, HandlerGetsTheMessageItsSenderAndNumbersAndTheJournalRecordsIt) {
  PageRig rig;
  rig.Layout(kMenu);
  // The names that the controls ask for are not registered, so these stay unbound and the message
  // climbs past them to the page's behaviour.
  rig.registry.Add("menu", [] { return std::make_unique<Capture>(); });
  rig.Bind();
  rig.Window("menu");

  HeadlessWidget& btn = rig.Control("menu", "btn");
  btn.PostMessage("BN_CLICK", 3, -1.5);
  // The cast to a reference throws if the page was bound to something else, so a wrong binding
  // cannot pass unnoticed.
  const auto& capture = dynamic_cast<Capture&>(*rig.Page("menu").GetBehaviour());
  EXPECT_EQ(capture.name, "BN_CLICK");
  EXPECT_EQ(capture.sender, &btn);
  EXPECT_EQ(capture.p0, 3);
  // -1.5 has an exact binary form, so the exact comparison holds, and it shows that sign and
  // fraction come through.
  EXPECT_EQ(capture.p1, -1.5);
  // The journal names the sender by page and control, followed by the message.
  EXPECT_EQ(rig.journal.NamesOf("message"), Log{"menu.btn BN_CLICK"});
}

struct RootCase {
  const char* label;
  // Pages whose behaviour lists "Desktop", with their answers.
  std::map<std::string, int> listeners;
  Log asked;
  friend void PrintTo(const RootCase& c, std::ostream* os) { *os << c.label; }
};

class HeadlessPagesRootMessages : public ::testing::TestWithParam<RootCase> {};

TEST_P(HeadlessPagesRootMessages, RootMessageGoesToListeningOpenPagesTopmostFirstUntilOneAnswers) {
  const RootCase& c = GetParam();
  PageRig rig;
  // "shut" is laid out and bound like the others but never opened, so it can only show up in the
  // log by mistake.
  for (const char* page : {"win", "dlg_1", "dlg_2", "dlg_3", "shut"}) {
    rig.Layout("<page name=\"" + std::string(page) + "\"/>");
    const auto it = c.listeners.find(page);
    // A root message has no sending control, and the Recorder looks up its answer under "Desktop"
    // in that case, so the entry must carry exactly that name.
    rig.Record(page, it == c.listeners.end() ? Answers{} : Answers{{"Desktop", it->second}});
  }
  rig.Bind();
  rig.Window("win");
  rig.Dialog("dlg_1");
  rig.Dialog("dlg_2");
  rig.Dialog("dlg_3");
  rig.Take();

  rig.pages.PostRootMessage("OnModifyName", 0, 0);
  Log asked;
  for (const std::string& entry : rig.Take()) asked.push_back(entry.substr(0, entry.find(' ')));
  EXPECT_EQ(asked, c.asked);
}

// In the second case dlg_3 answers 0 and passes the message down, dlg_2 answers 1 and ends it, and
// dlg_1 and win are never reached although both listen.
INSTANTIATE_TEST_SUITE_P(
    Routing, HeadlessPagesRootMessages,
    ::testing::Values(RootCase{"all answer zero",
                               {{"win", 0}, {"dlg_1", 0}, {"dlg_2", 0}, {"dlg_3", 0}},
                               {"dlg_3", "dlg_2", "dlg_1", "win"}},
                      RootCase{"stops at the first that answers",
                               {{"win", 1}, {"dlg_1", 1}, {"dlg_2", 1}, {"dlg_3", 0}},
                               {"dlg_3", "dlg_2"}},
                      RootCase{"pages that do not list it are skipped", {{"win", 1}, {"dlg_1", 1}}, {"dlg_1"}},
                      RootCase{"closed pages are not asked", {{"shut", 1}, {"win", 1}}, {"win"}},
                      RootCase{"nobody listens", {}, {}}),
    [](const ::testing::TestParamInfo<RootCase>& info) {
      std::string name;
      for (const char* p = info.param.label; *p != '\0'; ++p) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // may hold.
        if (std::isalnum(static_cast<unsigned char>(*p)) != 0) name += *p;
      }
      return name;
    });

TEST(HeadlessPagesMessageOrder, TopmostMeansLastOpenedWhateverTheKindOfPage) {
  // A window opened over a dialog is above it, and a re-opened page is
  // raised to the top: both orders of asking follow the stack.
  PageRig rig;
  rig.Layout(kBackdrop);
  rig.Layout(kMenu);
  rig.Layout(kOverlay);
  for (const char* holder : {"backdrop", "menu", "overlay"}) {
    rig.Record(holder, Answers{{"btn", 0}, {"Desktop", 0}});
  }
  // These are bound without answers, so inside the menu page only its own behaviour can take the
  // button's message.
  for (const char* holder : {"panel", "row", "btn", "aside"}) rig.Record(holder);
  rig.Bind();
  rig.Window("backdrop");
  rig.Dialog("menu");
  rig.Window("overlay");
  // Already open at the bottom of the stack; opening it again moves it to the top instead of
  // adding it a second time.
  rig.Window("backdrop");
  // Stops the test if the stack is wrong, since both orders below are derived from it.
  ASSERT_EQ(rig.OpenNames(), (Log{"menu", "overlay", "backdrop"}));
  rig.Take();

  rig.pages.PostRootMessage("OnModifyName", 0, 0);
  EXPECT_EQ(rig.Take(), (Log{"backdrop takes Desktop", "overlay takes Desktop", "menu takes Desktop"}));

  rig.Control("menu", "btn").PostMessage("BN_CLICK", 0, 0);
  // The sender's own page comes first although it lies at the bottom. The others follow from the
  // top down, and menu is not asked a second time.
  EXPECT_EQ(rig.Take(), (Log{"menu takes btn", "backdrop takes btn", "overlay takes btn"}));
}

}  // namespace
}  // namespace racecore::headless
