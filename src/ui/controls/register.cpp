#include "ui/controls/register.h"

#include <memory>

#include "ui/controls/buttons.h"
#include "ui/controls/labels.h"
#include "ui/controls/list_items.h"
#include "ui/controls/lists.h"
#include "ui/controls/radios.h"
#include "ui/controls/scrollbar.h"
#include "ui/controls/slider.h"
#include "ui/controls/tree.h"

namespace racecore {

namespace {

template <class Kind>
void Add(BehaviourRegistry& registry, const char* name, Game& game) {
  registry.Add(name, [&game] { return std::make_unique<Kind>(game); });
}

void AddList(BehaviourRegistry& registry, const char* name, Game& game, controls::ListKind kind) {
  registry.Add(name, [&game, kind] { return std::make_unique<controls::ListBox>(game, kind); });
}

}  // namespace

void RegisterControlBehaviours(BehaviourRegistry& registry, Game& game) {
  using namespace controls;
  Add<Button>(registry, "button", game);
  Add<SteerButton>(registry, "steerbutton", game);
  Add<CheckBox>(registry, "checkbox", game);
  Add<RadioButton>(registry, "radiobutton", game);
  Add<MRadioButton>(registry, "mradiobutton", game);
  Add<GroupBox>(registry, "groupbox", game);
  Add<Slider>(registry, "slider", game);
  Add<StaticLabel>(registry, "static", game);
  Add<LocalizedString>(registry, "localizedstring", game);
  Add<TypesetStatic>(registry, "typesetstatic", game);
  Add<TreeControl>(registry, "treecontrol", game);
  Add<TreeItem>(registry, "treeitem", game);
  AddList(registry, "listboxv", game, ListKind::kVertical);
  AddList(registry, "listboxh", game, ListKind::kHorizontal);
  AddList(registry, "radiolistboxv", game, ListKind::kRadio);
  AddList(registry, "listbox", game, ListKind::kRows);
  Add<ListButton>(registry, "listbutton", game);
  Add<ListRadioButton>(registry, "listradiobutton", game);
  Add<ScrollBarV>(registry, "scrollbarv", game);
}

}  // namespace racecore
