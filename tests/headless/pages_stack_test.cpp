// Windows and dialogs: open pages stack in the order they were opened and
// opening closes no other page; activation inside the open call,
// deactivation on close.

#include <gtest/gtest.h>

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

// Nested and sibling controls together, so that a walk by depth and a walk level by level give
// different orders. a_plain has no behaviour and leaves no entry.
constexpr const char* kWindowA = R"(
<page name="win_a" behaviour="rec">
  <widget name="a_top" behaviour="rec">
    <widget name="a_top_1" behaviour="rec"/>
    <widget name="a_top_2" behaviour="rec">
      <widget name="a_top_2_x" behaviour="rec"/>
    </widget>
  </widget>
  <widget name="a_plain"/>
  <widget name="a_side" behaviour="rec"/>
</page>)";
constexpr const char* kWindowB = R"(<page name="win_b" behaviour="rec"><widget name="b_ctl" behaviour="rec"/></page>)";
constexpr const char* kDialogC = R"(<page name="dlg_c" behaviour="rec"><widget name="c_ctl" behaviour="rec"/></page>)";
constexpr const char* kDialogD = R"(<page name="dlg_d" behaviour="rec"><widget name="d_ctl" behaviour="rec"/></page>)";

// Pre-order: the page, then each control ahead of its children and a whole branch ahead of the
// next sibling, so a_top_2_x comes before a_side.
const Log kActivateA{"win_a EventActive",   "a_top EventActive",     "a_top_1 EventActive",
                     "a_top_2 EventActive", "a_top_2_x EventActive", "a_side EventActive"};

struct StackRig : PageRig {
  StackRig() {
    Layout(kWindowA);
    Layout(kWindowB);
    Layout(kDialogC);
    Layout(kDialogD);
    Record("rec");
    Bind();
    // Drops the initialisation entries, leaving the log to what the test itself opens and closes.
    Take();
  }
};

TEST(HeadlessPagesStack, ActivationRunsInsideOpenPageFirstThenControlsInPreOrder) {
  StackRig rig;
  rig.Window("win_a");
  EXPECT_EQ(rig.Take(), kActivateA);
  EXPECT_TRUE(rig.Page("win_a").IsOpen());
  EXPECT_EQ(rig.OpenNames(), Log{"win_a"});
  EXPECT_EQ(rig.journal.NamesOf("open window"), Log{"win_a"});
}

// Attaches a control with a recording behaviour while being activated, once.
class Attacher : public Recorder {
 public:
  // An empty `under` attaches to the holder itself; otherwise it names a descendant to attach to.
  Attacher(Log& log, std::string under, std::string added)
      : Recorder(log), m_under(std::move(under)), m_added(std::move(added)) {}

  int EventActive() override {
    Recorder::EventActive();
    if (m_done) return 0;
    // Set before the control is added, so a later activation adds nothing and the page does not
    // grow each time it is opened.
    m_done = true;
    Widget* target = m_under.empty() ? GetWidget() : GetWidget()->FindChild(m_under);
    auto* parent = dynamic_cast<HeadlessWidget*>(target);
    // A failed search or a failed cast both end up as null here. The extra entry then breaks the
    // comparison in the test, which says more than a silent return.
    if (parent == nullptr) return Note("cannot attach");
    // The behaviour is set directly, after Bind has run, and no initialisation entry is expected
    // from it; the activation pass is what the new control must still be caught by.
    parent->AddChild(m_added, "static").SetBehaviour(std::make_unique<Recorder>(Sink()));
    return 0;
  }

 private:
  std::string m_under;
  std::string m_added;
  bool m_done = false;
};

TEST(HeadlessPagesStack, ControlsAttachedDuringActivationAreActivatedOnceInTheSamePass) {
  PageRig rig;
  rig.Layout(R"(
<page name="grow" behaviour="page_attacher">
  <widget name="g_top" behaviour="rec">
    <widget name="g_top_1" behaviour="rec"/>
  </widget>
  <widget name="g_side" behaviour="self_attacher"/>
  <widget name="g_last" behaviour="rec"/>
</page>)");
  rig.Record("rec");
  // The page attaches under g_top before the walk gets there, so from_page follows g_top_1 as its
  // new last child. The other attacher adds to itself while being activated, so its child has to
  // be picked up before the walk moves on to g_last.
  rig.registry.Add("page_attacher", [&rig] { return std::make_unique<Attacher>(rig.log, "g_top", "from_page"); });
  rig.registry.Add("self_attacher", [&rig] { return std::make_unique<Attacher>(rig.log, "", "from_side"); });
  rig.Bind();
  rig.Take();

  rig.Window("grow");
  const Log activation{"grow EventActive",   "g_top EventActive",     "g_top_1 EventActive", "from_page EventActive",
                       "g_side EventActive", "from_side EventActive", "g_last EventActive"};
  EXPECT_EQ(rig.Take(), activation);

  // Opened again: the attached controls are part of the page now, once each.
  rig.Close("grow");
  rig.Take();
  rig.Window("grow");
  // The same seven entries as the first time: a control attached twice would appear twice, and one
  // lost on closing would be missing.
  EXPECT_EQ(rig.Take(), activation);
}

// One open call: a page name, opened as a window or as a dialog.
struct OpenStep {
  const char* page;
  // True opens the page through Window, false through Dialog.
  bool window;
};

struct StackCase {
  const char* label;
  std::vector<OpenStep> opens;
  // Open pages after the last step, bottom to top.
  Log open;
  friend void PrintTo(const StackCase& c, std::ostream* os) { *os << c.label; }
};

class HeadlessPagesStacking : public ::testing::TestWithParam<StackCase> {};

TEST_P(HeadlessPagesStacking, OpeningStacksInOpeningOrderClosesNothingAndActivatesOnlyTheOpenedPage) {
  const StackCase& c = GetParam();
  StackRig rig;
  for (const OpenStep& step : c.opens) {
    SCOPED_TRACE(step.page);
    // Must be read before the step, as it is the reference for the order of the other pages.
    const Log before = rig.OpenNames();
    step.window ? rig.Window(step.page) : rig.Dialog(step.page);
    // The opened page's activation and nothing else: no page was closed.
    const Log log = rig.Take();
    // Must stop the test on an empty log, because front() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), std::string(step.page) + " EventActive");
    for (const std::string& entry : log) EXPECT_EQ(entry.find("EventDeactive"), std::string::npos) << entry;
    EXPECT_EQ(rig.OpenNames().back(), step.page) << "opened on top";
    Log others = rig.OpenNames();
    others.pop_back();
    Log kept = before;
    // Takes a page that was already open out of its old place. With win_a and dlg_c open and win_a
    // opened again, dlg_c remains, which is also what is left after the new top is popped. For a
    // page that was not open this removes nothing.
    std::erase(kept, std::string(step.page));
    EXPECT_EQ(others, kept) << "the other open pages keep their order";
  }
  EXPECT_EQ(rig.OpenNames(), c.open);
  for (const std::string& page : c.open) EXPECT_TRUE(rig.Page(page).IsOpen()) << page;
  // Raising an open page must not be done by closing and opening it, which would leave a close in
  // the journal.
  EXPECT_TRUE(rig.journal.NamesOf("close").empty());
}

// In the last case dlg_c is opened, win_b goes over it, and opening dlg_c as a window moves it up,
// giving win_b, dlg_c. The page stays a single entry even though it was opened in two ways.
INSTANTIATE_TEST_SUITE_P(
    Opens, HeadlessPagesStacking,
    ::testing::Values(StackCase{"window_over_a_window", {{"win_a", true}, {"win_b", true}}, {"win_a", "win_b"}},
                      StackCase{"window_over_dialogs",
                                {{"win_a", true}, {"dlg_c", false}, {"dlg_d", false}, {"win_b", true}},
                                {"win_a", "dlg_c", "dlg_d", "win_b"}},
                      StackCase{"dialogs_over_a_window",
                                {{"win_a", true}, {"dlg_c", false}, {"dlg_d", false}},
                                {"win_a", "dlg_c", "dlg_d"}},
                      StackCase{"dialog_first_then_a_window", {{"dlg_c", false}, {"win_a", true}}, {"dlg_c", "win_a"}},
                      StackCase{"reopened_window_raised_over_its_dialog",
                                {{"win_a", true}, {"dlg_c", false}, {"win_a", true}},
                                {"dlg_c", "win_a"}},
                      StackCase{"reopened_dialog_raised",
                                {{"win_a", true}, {"dlg_c", false}, {"dlg_d", false}, {"dlg_c", false}},
                                {"win_a", "dlg_d", "dlg_c"}},
                      StackCase{"reopened_top_page_stays_on_top",
                                {{"win_a", true}, {"win_b", true}, {"win_b", true}},
                                {"win_a", "win_b"}},
                      StackCase{"dialog_reopened_as_a_window",
                                {{"dlg_c", false}, {"win_b", true}, {"dlg_c", true}},
                                {"win_b", "dlg_c"}}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.label); });

TEST(HeadlessPagesStack, ReopeningAnOpenPageRunsItsWholeActivationAgainAndNothingElse) {
  StackRig rig;
  rig.Window("win_a");
  rig.Dialog("dlg_c");
  rig.Window("win_b");
  rig.Take();

  rig.Window("win_a");
  // The full activation runs with no EventDeactive before it, so a behaviour must cope with
  // EventActive arriving twice in a row.
  EXPECT_EQ(rig.Take(), kActivateA);
  EXPECT_EQ(rig.OpenNames(), (Log{"dlg_c", "win_b", "win_a"}));
  // Each opening as a window is recorded, the repeated one included; the dialog is not among these
  // names.
  EXPECT_EQ(rig.journal.NamesOf("open window"), (Log{"win_a", "win_b", "win_a"}));
}

TEST(HeadlessPagesStack, CloseDeactivatesThePageThenItsControlsAndClosingAClosedPageChangesNothing) {
  StackRig rig;
  rig.Window("win_a");
  rig.Dialog("dlg_c");
  rig.Dialog("dlg_d");
  rig.Take();

  // Closed from the middle of the stack, so the pages below and above it must both keep their
  // places.
  rig.Close("dlg_c");
  EXPECT_EQ(rig.OpenNames(), (Log{"win_a", "dlg_d"}));
  EXPECT_EQ(rig.Take(), (Log{"dlg_c EventDeactive", "c_ctl EventDeactive"}));

  rig.Close("win_a");
  EXPECT_EQ(rig.OpenNames(), Log{"dlg_d"});
  // Closing walks in the same pre-order as activation, parents before children, not in reverse.
  EXPECT_EQ(rig.Take(), (Log{"win_a EventDeactive", "a_top EventDeactive", "a_top_1 EventDeactive",
                             "a_top_2 EventDeactive", "a_top_2_x EventDeactive", "a_side EventDeactive"}));

  // The number of recorded calls is compared as well, so closing a page that is not open must
  // leave no trace in the journal either.
  const std::size_t calls = rig.journal.Calls().size();
  rig.Close("win_a");
  rig.Close("win_b");  // never opened
  EXPECT_EQ(rig.OpenNames(), Log{"dlg_d"});
  EXPECT_TRUE(rig.Take().empty());
  EXPECT_EQ(rig.journal.Calls().size(), calls);
}

// A dialog that closes itself from its own close button and carries on.
class SelfClosing : public Recorder {
 public:
  SelfClosing(Log& log, PageManager& pages) : Recorder(log), m_pages(pages) {
    On("btn_close", &SelfClosing::Event_Close);
  }

 private:
  // ClosePage deactivates the page before it returns, so EventDeactive lands between the two
  // notes. The page and its controls outlive the closing, which lets the handler go on using its
  // widget and hide the label. The layout must declare "label", because the result of the search
  // is used directly.
  int Event_Close(const Message&) {
    Note("handler starts");
    m_pages.ClosePage(GetWidget()->OwnerPage());
    Note(GetWidget()->OwnerPage().IsOpen() ? "handler goes on, open" : "handler goes on, closed");
    GetWidget()->FindChild("label")->SetShown(false);
    return 1;
  }

  PageManager& m_pages;
};

TEST(HeadlessPagesStack, PageMayCloseItselfInItsOwnHandler) {
  PageRig rig;
  rig.Layout(R"(<page name="under" behaviour="under_page"/>)");
  rig.Layout(R"(
<page name="self_closing" behaviour="self_closing">
  <widget name="btn_close" kind="button"/>
  <widget name="label"/>
</page>)");
  // The page below takes the same control: it must not hear of a message
  // that the closing page answered.
  rig.Record("under_page", Answers{{"btn_close", 1}});
  rig.registry.Add("self_closing", [&rig] { return std::make_unique<SelfClosing>(rig.log, rig.pages); });
  rig.Bind();
  // Opened first, so it lies beneath the dialog and would be the next page asked if the handler's
  // answer of 1 got lost once its page had closed.
  rig.Window("under");
  rig.Dialog("self_closing");
  rig.Take();

  rig.Control("self_closing", "btn_close").PostMessage("BN_CLICK", 0, 0);
  // An entry "under_page" or "under" at the end would mean that the message had travelled on.
  // Hiding the label adds nothing, as it has no behaviour to write.
  EXPECT_EQ(rig.Take(),
            (Log{"self_closing handler starts", "self_closing EventDeactive", "self_closing handler goes on, closed"}));
  EXPECT_EQ(rig.OpenNames(), Log{"under"});
  // The change was made after the page had closed and still holds, since a closed page keeps its
  // controls and their state.
  EXPECT_FALSE(rig.Control("self_closing", "label").IsShown());
}

}  // namespace
}  // namespace racecore::headless
