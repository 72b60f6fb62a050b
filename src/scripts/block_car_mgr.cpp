#include "scripts/block_car_mgr.h"

namespace racecore {

void BlockCarMgr::Init() {}

void BlockCarMgr::Reset() {}

void BlockCarMgr::Update(double /*seconds*/) {}

void BlockCarMgr::Switch(bool /*on*/) {}

void BlockCarMgr::AddSafeLevel(int /*n*/) {}

}  // namespace racecore
