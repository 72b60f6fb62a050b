/*
 * Starts the level's event graph and sky on the first update. When "Init" arrives, it writes mode,
 * direction and car index into the shared level info and fires the two outputs of that direction.
 * SetLevel takes the direction from the line table and has to run before "Init" to influence it;
 * until something sets it, the direction is 0.
 */
#include "entity/level_line.h"

#include "scripts/game.h"
#include "scripts/level_data.h"
#include "scripts/util.h"

namespace racecore {

LevelLine::LevelLine(Game& game) : m_game(game) {
  DeclareInput("Init", "any", &LevelLine::Event_Init);
  DeclareOutput("CAR_LINE_MODE_0", "int");
  DeclareOutput("CAR_LINE_MODE_1", "int");
  DeclareOutput("CAR_LINE_MODE_W_0", "int");
  DeclareOutput("CAR_LINE_MODE_W_1", "int");
}

int LevelLine::Init(PlacedEntity& /*entity*/) {
  m_entitySys = World();
  return 1;
}

int LevelLine::Update(double /*seconds*/) {
  if (m_iTriggerCount > 0) return 1;
  // Set before the null checks, so a first update without a world or entity still uses up the one
  // start.
  m_iTriggerCount = 1;
  PlacedEntity* entity = Entity();
  if (m_entitySys == nullptr || entity == nullptr) return 1;
  m_entitySys->RunEventGraph(kGraph);
  std::string sky = "Editor/texture/area.dds";
  if (const std::optional<Value> value = entity->Properties("Skybox")) {
    if (const auto* text = std::get_if<std::string>(&*value)) sky = *text;
  }
  m_entitySys->LoadSky(sky);
  return 1;
}

void LevelLine::Event_Init(const Value& /*value*/) {
  m_Mode = m_game.levelinfo.m_Mode;
  const int car = m_game.property_car.GetCurCarIndex();
  m_game.levelinfo.m_Mode = m_Mode;
  m_game.levelinfo.m_direction = m_direction;
  m_game.levelinfo.m_playerID = car;
  // The level info is already published at this point; a missing entity costs just the outputs.
  PlacedEntity* entity = Entity();
  if (entity == nullptr) return;
  const Value id{static_cast<double>(car)};
  if (m_direction == 0) {
    entity->FireOutput("CAR_LINE_MODE_0", id);
    entity->FireOutput("CAR_LINE_MODE_1", id);
  } else {
    entity->FireOutput("CAR_LINE_MODE_W_0", id);
    entity->FireOutput("CAR_LINE_MODE_W_1", id);
  }
}

void LevelLine::SetLevel(int line) {
  // Both values are looked up before either is stored, so an unknown line leaves the old pair
  // intact.
  const int* aiType = At1(exl_level_line_data.m_aiType, line);
  const int* direction = At1(exl_level_line_data.m_direction, line);
  if (aiType == nullptr || direction == nullptr) {
    m_game.Log("level_line SetLevel: no line " + std::to_string(line));
    return;
  }
  m_aiType = *aiType;
  m_direction = *direction;
}

}  // namespace racecore
