/*
 * Puts outline, gradient, text key and font size from a widget's settings onto that widget. Init
 * binds the widget, EventInit prepares what a label needs beyond it, and EventActive reads the
 * settings afresh and applies them. The labels share Style and differ in its prefix and in what
 * EventActive adds.
 */
#include "ui/controls/labels.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "host/page_manager.h"
#include "host/value.h"
#include "scripts/game.h"

namespace racecore::controls {

namespace {

// The channels that carry a text key of their own ("" by default).
constexpr std::array<std::string_view, 9> kChannelKeys{
    "wp8",        "ios",          "googleplay",      "amazon",   "android_lumorix",
    "android_mm", "android_jidi", "android_gp_lite", "ios_tazel"};

// Font sizes by language and layout resolution.
constexpr std::array<std::pair<std::string_view, double>, 8> kSizes{{
    {"chs_1280_720", 24},
    {"en_1280_720", 30},
    {"chs_1024_768", 24},
    {"en_1024_768", 30},
    {"chs_800_480", 24},
    {"en_800_480", 30},
    {"chs_480_320", 24},
    {"en_480_320", 30},
}};

// A colour of 8 hex digits as 0xRRGGBBAA.
std::uint32_t ColourBits(const std::string& hex) { return static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)); }

// Outline and gradient from the settings named with or without the "_" prefix.
void Style(Widget* widget, const Properties& props, std::string_view prefix) {
  if (widget == nullptr) return;
  const std::string p(prefix);
  widget->SetTextOutline(props.Number(p + "outline", 0));
  widget->SetTextGradient(ColourBits(props.Colour(p + "topcolor")), ColourBits(props.Colour(p + "bottomcolor")));
}

}  // namespace

// --- static ---

int StaticLabel::Init() {
  m_object = GetWidget();
  return 0;
}

int StaticLabel::EventInit(int id, double, double) {
  TakeWidget(id);
  return 1;
}

void StaticLabel::ApplyStyle() { Style(m_object, Props(), ""); }

int StaticLabel::EventActive() {
  ApplyStyle();
  return 1;
}

void StaticLabel::OnPropertyChange() { ApplyStyle(); }

// --- localizedstring ---

int LocalizedString::Init() {
  m_object = GetWidget();
  return 0;
}

// A setting named after the channel wins. A listed channel without one gives an empty key, an
// unlisted one gives nullopt; EventActive shows the first and leaves the text alone for the
// second.
std::optional<std::string> LocalizedString::ChannelKey() const {
  const std::string channel = GetGame().engine.Pages().CurrentChannel();
  const Properties props = Props();
  if (props.Has(channel)) return props.Text(channel);
  for (const std::string_view key : kChannelKeys) {
    if (key == channel) return std::string();
  }
  return std::nullopt;
}

int LocalizedString::EventInit(int, double, double) {
  m_uiMgr = &GetGame().engine.Pages();
  m_symbol = ChannelKey();
  return 1;
}

void LocalizedString::ApplyStyle() { Style(m_object, Props(), "_"); }

int LocalizedString::EventActive() {
  // Looks the key up again instead of using m_symbol, which EventInit filled once, so a setting
  // changed since then counts here while GetSymbol still answers the earlier key.
  if (const auto key = ChannelKey(); key && m_object != nullptr) m_object->ShowKey(*key);
  ApplyStyle();
  return 1;
}

// Only the style follows at once; a changed text key waits for the next EventActive.
void LocalizedString::OnPropertyChange() { ApplyStyle(); }

// --- typesetstatic ---

int TypesetStatic::Init() {
  m_object = GetWidget();
  return 0;
}

int TypesetStatic::EventInit(int, double, double) {
  m_uiMgr = &GetGame().engine.Pages();
  return 1;
}

int TypesetStatic::EventActive() {
  const Properties props = Props();
  Style(m_object, props, "_");
  // The style is set by now; only the size needs the page manager, which is null until EventInit
  // has run.
  if (m_object == nullptr || m_uiMgr == nullptr) return 1;
  const auto [width, height] = m_uiMgr->LayoutResolution();
  const std::string key = m_uiMgr->CurrentLanguage() + "_" + NumberText(width) + "_" + NumberText(height);
  std::optional<double> size;
  for (const auto& [name, points] : kSizes) {
    if (name == key) size = points;
  }
  // A setting named like the table key overrides the table: for en_1280_720 the table gives 30,
  // and a setting of 26 makes it 26. Without a table entry the fallback is NaN, which isfinite
  // rejects, so size stays empty and the widget keeps its own.
  if (props.Has(key)) {
    const double given = props.Number(key, size.value_or(std::numeric_limits<double>::quiet_NaN()));
    if (std::isfinite(given)) size = given;
  }
  if (size) m_object->SetTextSize(*size);
  return 1;
}

}  // namespace racecore::controls
