// Host rules the menu pages rely on: messages that fall through to other
// open pages, size changes, controls moving between pages, text wrapping,
// the game's key mapping and the cross-promotion stand-in.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "headless/page_rig.h"
#include "headless/platform.h"

namespace racecore::headless {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::PageRig;

// A frame page whose back button nobody on it takes, and a sub-page whose
// root control and an inner control both take it.
struct FrameRig : PageRig {
  // The three layouts give the places a behaviour can sit: none on "frame", nested controls on
  // "sub", and the page itself on "lower". The behaviour names mean nothing until a test records
  // them before Bind().
  FrameRig() {
    Layout(R"(<page name="frame"><widget name="btn_back"/></page>)");
    Layout(R"(<page name="sub">
                <widget name="root_ctl" behaviour="outer">
                  <widget name="inner_ctl" behaviour="inner"/>
                </widget>
              </page>)");
    Layout(R"(<page name="lower" behaviour="lower"/>)");
  }
};

// A taker's return value decides what follows: 1 answers the message and ends the search, 0 passes
// it on. Passing leads to the next open page and never deeper into the same one, which is why
// inner_ctl is not asked in either case.
TEST(MenuRules, AMessageNoBehaviourOfItsPageTakesGoesToTheFirstTakerOfEachOtherOpenPage) {
  struct Case {
    const char* label;
    int outer;
    int inner;
    std::vector<std::string> takers;
  };
  const std::vector<Case> cases{
      {"the sub-page's first taker answers", 1, 1, {"root_ctl takes btn_back"}},
      {"it passes: the next page, not the inner control", 0, 1, {"root_ctl takes btn_back", "lower takes btn_back"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FrameRig rig;
    rig.Record("outer", {{"btn_back", c.outer}});
    rig.Record("inner", {{"btn_back", c.inner}});
    rig.Record("lower", {{"btn_back", 1}});
    rig.Bind();
    // The opening order matters: "sub" is opened last and asked first, and "lower", opened before
    // the others, is asked after it.
    rig.Window("lower");
    rig.Window("frame");
    rig.Window("sub");
    // Empties the record of what opening the pages wrote, so that only the click's takers are
    // compared.
    rig.Take();
    rig.Control("frame", "btn_back").PostMessage("BN_CLICK", 0, 0);
    EXPECT_EQ(rig.Take(), c.takers);
  }
}

// The same takers, all ready to answer, but their pages are bound and never opened, so the click
// reaches nobody.
TEST(MenuRules, ClosedPagesTakeNoFallThrough) {
  FrameRig rig;
  rig.Record("outer", {{"btn_back", 1}});
  rig.Record("inner", {{"btn_back", 1}});
  rig.Record("lower", {{"btn_back", 1}});
  rig.Bind();
  rig.Window("frame");
  rig.Take();
  rig.Control("frame", "btn_back").PostMessage("BN_CLICK", 0, 0);
  EXPECT_THAT(rig.Take(), IsEmpty());
}

// Writes down its widget's name whenever it hears of a size change.
class SizeProbe : public WidgetBehaviour {
 public:
  explicit SizeProbe(std::vector<std::string>& log) : m_log(log) {}
  int EventSizeChanged() override {
    m_log.push_back(GetWidget()->WidgetName());
    return 1;
  }

 private:
  // A reference, so that the probes on several widgets write into one log and their order can be
  // compared.
  std::vector<std::string>& m_log;
};

// Probes sit on two pages and on a slider, but only "option" is open. Its page hears before its
// control; "quitgame" hears nothing and yet has the new scale, ready for when it is opened.
TEST(MenuRules, SizeChangesReachOpenPagesOnlyAndEveryPageTakesTheScale) {
  Session s;
  std::vector<std::string> heard;
  for (const char* name : {"option", "quitgame"}) {
    s.GetPage(name)->SetBehaviour(std::make_unique<SizeProbe>(heard));
  }
  s.GetPage("option")->Root().Find("sld_accl")->SetBehaviour(std::make_unique<SizeProbe>(heard));
  s.pages.OpenAsDialog(*s.GetPage("option"));
  s.Resize(0.5);
  EXPECT_THAT(heard, ElementsAre("option", "sld_accl"));
  EXPECT_DOUBLE_EQ(s.GetPage("quitgame")->PageScale(), 0.5);
  EXPECT_DOUBLE_EQ(s.GetPage("option")->Root().Find("btn_close_option")->Extent().width, 25);
  // The refused value must leave the earlier 0.5 in place and write a line.
  s.Resize(-1);
  EXPECT_DOUBLE_EQ(s.GetPage("option")->PageScale(), 0.5) << "a broken scale is refused";
  EXPECT_THAT(s.LogLines(), ::testing::Contains(::testing::HasSubstr("Resize: scale -1 refused")));
}

TEST(MenuRules, AttachingAnotherPagesControlMovesItThere) {
  PageRig rig;
  rig.Layout(R"(<page name="holder"><widget name="garage"><widget name="btn_go"/></widget></page>)");
  rig.Layout(R"(<page name="career" behaviour="career"><widget name="slot"/></page>)");
  rig.Record("career", {{"btn_go", 1}});
  rig.registry.Add("view", [&rig] { return std::make_unique<testing::Recorder>(rig.log); });
  // Given as a property because the layout names no behaviour for "garage"; it is set before
  // Bind(), like the behaviours named in layouts.
  rig.Control("holder", "garage").SetProperty("behaviour", "view");
  rig.Bind();
  rig.Window("career");
  rig.Take();

  HeadlessWidget& garage = rig.Control("holder", "garage");
  // Moves the whole subtree: btn_go changes owner with its parent, and the old page no longer
  // finds the control. As "career" is already open, the control is activated at once instead of
  // waiting for the next opening.
  ASSERT_TRUE(rig.Control("career", "slot").AttachChild(garage));
  EXPECT_EQ(&garage.Owner(), &rig.Page("career"));
  EXPECT_EQ(&rig.Control("career", "btn_go").Owner(), &rig.Page("career"));
  EXPECT_EQ(rig.Page("holder").Root().Find("garage"), nullptr);
  EXPECT_THAT(rig.Take(), ElementsAre("garage EventActive")) << "attached into an open page: activated";

  // The click now goes to the behaviour of the new page, since a message starts from the page that
  // owns its control.
  rig.Control("career", "btn_go").PostMessage("BN_CLICK", 0, 0);
  EXPECT_THAT(rig.Take(), ElementsAre("career takes btn_go"));
  // The adopted control is closed with its new page, after the page itself.
  rig.Close("career");
  EXPECT_THAT(rig.Take(), ElementsAre("career EventDeactive", "garage EventDeactive"));
}

// The control arrives while the page's activation is still under way, so both the attaching and
// the running pass could activate it. Exactly one of them may.
TEST(MenuRules, AControlAttachedDuringActivationIsActivatedOnceInThatPass) {
  PageRig rig;
  rig.Layout(R"(<page name="holder"><widget name="garage" behaviour="view"/></page>)");
  rig.Layout(R"(<page name="career"><widget name="root" behaviour="mover"/></page>)");
  rig.Record("view");
  // Takes the control over from inside its own activation. It is not a recorder, so it adds
  // nothing to the log and the one expected line belongs to "garage".
  struct Mover : WidgetBehaviour {
    explicit Mover(PageRig& r) : rig(r) {}
    int EventActive() override {
      GetWidget()->AttachChild(rig.Control("holder", "garage"));
      return 1;
    }
    PageRig& rig;
  };
  rig.registry.Add("mover", [&rig] { return std::make_unique<Mover>(rig); });
  rig.Bind();
  rig.Take();
  rig.Window("career");
  EXPECT_THAT(rig.Take(), ElementsAre("garage EventActive"));
}

// Characters per line are the width divided by 10, with at least one, and each line adds 20. At
// width 100, 10 characters fill one line and the 11th starts a second, giving 40.
TEST(MenuRules, WrapTextCountsTenUnitsACharacterAndTwentyALine) {
  struct Case {
    const char* label;
    double width;
    std::string text;
    bool asKey;
    double height;
  };
  // The UTF-8 text is 9 bytes but 3 characters, so it fits width 30 on one line; counted in bytes
  // it would need three. At width 50 the defined text has 10 characters, two lines, while the
  // unknown key's own 11-character name needs three.
  const std::vector<Case> cases{
      {"nothing shown", 100, "", false, 0},
      {"one line exactly", 100, "abcdefghij", false, 20},
      {"one more character", 100, "abcdefghijk", false, 40},
      {"UTF-8 counts characters", 30, "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97", false, 20},
      {"a key reads as its defined text", 50, "help_title", true, 40},
      {"a key without a text reads as its name", 50, "no_such_key", true, 60},
      {"narrower than a character: one a line", 5, "abc", false, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PageRig rig;
    rig.Layout(R"(<page name="p"><widget name="t"/></page>)");
    rig.pages.DefineTextKey("help_title", "0123456789");
    HeadlessWidget& text = rig.Control("p", "t");
    // The height of 10 is lower than one line, so a result taken from the extent instead of the
    // text would show.
    text.SetLayoutExtent(c.width, 10);
    if (c.asKey) {
      text.ShowKey(c.text);
    } else {
      text.ShowPlainText(c.text);
    }
    EXPECT_DOUBLE_EQ(text.WrapText(), c.height);
  }
}

TEST(MenuRules, BackKeyIsTheGamesCancelKey) {
  PageRig rig;
  EXPECT_EQ(rig.pages.MapGameKey(27), GameKey::Cancel);
  EXPECT_EQ(rig.pages.MapGameKey(13), GameKey::Other);
  EXPECT_EQ(rig.pages.MapGameKey(0), GameKey::Other);
}

TEST(MenuRules, CrossPromotionStandInListsNothingUntilToldAndTracesStorePages) {
  Session s;
  CrossPromoService& promo = s.bridge.CrossPromo();
  EXPECT_EQ(promo.CountPromotedGames(), 0);
  EXPECT_FALSE(promo.HasNoticeImage());
  s.bridge.CrossPromoStandIn().SetPromotedGames(3);
  s.bridge.CrossPromoStandIn().SetNoticeImage(true);
  EXPECT_EQ(promo.CountPromotedGames(), 3);
  EXPECT_TRUE(promo.HasNoticeImage());
  s.bridge.CrossPromoStandIn().SetPromotedGames(-2);
  EXPECT_EQ(promo.CountPromotedGames(), 0);
  promo.OpenStorePage("com.example.game");
  EXPECT_THAT(s.journal.NamesOf("store"), ElementsAre("com.example.game"));
}

}  // namespace
}  // namespace racecore::headless
