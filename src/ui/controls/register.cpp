/*
 * Binds the behaviour names of the controls to the classes that implement them. Most names go
 * straight through AddGameBehaviour, which needs only the class and the game. The four list names
 * share the class ListBox and differ in their ListKind, so they go through AddList, whose factory
 * passes that extra argument.
 */
#include "ui/controls/register.h"

#include <memory>

#include "ui/add_behaviour.h"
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

// The factory makes a new ListBox on each call. It copies the kind but holds the game by
// reference, so the game must outlive every use of the registered factory.
void AddList(BehaviourRegistry& registry, const char* name, Game& game, controls::ListKind kind) {
  registry.Add(name, [&game, kind] { return std::make_unique<controls::ListBox>(game, kind); });
}

}  // namespace

// A new control needs its header included above and one entry here; a further list variant needs a
// ListKind and an AddList entry instead of a class.
void RegisterControlBehaviours(BehaviourRegistry& registry, Game& game) {
  using namespace controls;
  AddGameBehaviour<Button>(registry, "button", game);
  AddGameBehaviour<SteerButton>(registry, "steerbutton", game);
  AddGameBehaviour<CheckBox>(registry, "checkbox", game);
  AddGameBehaviour<RadioButton>(registry, "radiobutton", game);
  AddGameBehaviour<MRadioButton>(registry, "mradiobutton", game);
  AddGameBehaviour<GroupBox>(registry, "groupbox", game);
  AddGameBehaviour<Slider>(registry, "slider", game);
  AddGameBehaviour<StaticLabel>(registry, "static", game);
  AddGameBehaviour<LocalizedString>(registry, "localizedstring", game);
  AddGameBehaviour<TypesetStatic>(registry, "typesetstatic", game);
  AddGameBehaviour<TreeControl>(registry, "treecontrol", game);
  AddGameBehaviour<TreeItem>(registry, "treeitem", game);
  AddList(registry, "listboxv", game, ListKind::kVertical);
  AddList(registry, "listboxh", game, ListKind::kHorizontal);
  AddList(registry, "radiolistboxv", game, ListKind::kRadio);
  AddList(registry, "listbox", game, ListKind::kRows);
  AddGameBehaviour<ListButton>(registry, "listbutton", game);
  AddGameBehaviour<ListRadioButton>(registry, "listradiobutton", game);
  AddGameBehaviour<ScrollBarV>(registry, "scrollbarv", game);
}

}  // namespace racecore
