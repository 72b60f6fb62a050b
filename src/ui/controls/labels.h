#pragma once
// Text labels that set their widget's text style whenever the page opens:
// `static` (outline and gradient), `localizedstring` (also a text key by
// store channel) and `typesetstatic` (also a font size by language and
// layout resolution).

#include <optional>
#include <string>

#include "ui/controls/control.h"

namespace racecore::controls {

// Registered as `static`.
class StaticLabel : public Control {
 public:
  explicit StaticLabel(Game& game) : Control(game) {}

  int Init() override;
  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  void OnPropertyChange() override;

 private:
  void ApplyStyle();
};

class LocalizedString : public Control {
 public:
  explicit LocalizedString(Game& game) : Control(game) {}

  int Init() override;
  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  void OnPropertyChange() override;
  // The text key of the current channel; nothing when the channel has none.
  std::optional<std::string> GetSymbol() const { return m_symbol; }

 private:
  void ApplyStyle();
  std::optional<std::string> ChannelKey() const;

  PageManager* m_uiMgr = nullptr;
  std::optional<std::string> m_symbol;
};

class TypesetStatic : public Control {
 public:
  explicit TypesetStatic(Game& game) : Control(game) {}

  int Init() override;
  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;

 private:
  PageManager* m_uiMgr = nullptr;
};

}  // namespace racecore::controls
