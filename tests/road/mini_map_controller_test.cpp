#include "game/road/mini_map_controller.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;
using game::MiniMapController;

TEST(MiniMapController, ShowsIconsOfOwnersNearTheTruckOnTheGroundPlane) {
  Engine e;
  auto* truck = e.CreateObject("Truck");
  truck->tag = "Player";
  auto* camObj = e.CreateObject("MapCamera");
  camObj->SetPosition({0, 100, 0});
  camObj->SetEulerAngles({90, 0, 0});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 40;
  auto* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* rectObj = e.CreateObject("Minimap", canvas);
  auto* rect = rectObj->AddComponent<Image>();
  rect->size = {300, 300};
  auto* ctl = e.CreateObject("MiniMap")->AddComponent<MiniMapController>();
  ctl->mapCamera = cam;
  ctl->minimapRect = rect;
  auto* iconTemplate = e.CreateObject("PumpIcon")->AddComponent<Image>();

  auto* pump = e.CreateObject("Pump");
  pump->SetPosition({12, 30, 15});  // 19.2 units away on x/z; height does not count
  auto* hotel = e.CreateObject("Hotel");
  hotel->SetPosition({0, 0, 25});
  MiniMapController::RegisterMapObject(iconTemplate, pump);
  MiniMapController::RegisterMapObject(iconTemplate, hotel);
  ASSERT_EQ(MiniMapController::mapObjects.size(), 2u);
  for (int i = 0; i < 3; ++i) e.Frame(1.0 / 60);
  EXPECT_EQ(ctl->player, truck);
  auto* pumpIcon = MiniMapController::mapObjects[0].icon;
  EXPECT_TRUE(pumpIcon->gameObject()->activeSelf());
  EXPECT_FALSE(MiniMapController::mapObjects[1].icon->gameObject()->activeSelf());
  EXPECT_EQ(pumpIcon->gameObject()->parent(), rectObj);

  truck->SetPosition({0, 0, 10});
  e.Frame(1.0 / 60);
  EXPECT_TRUE(MiniMapController::mapObjects[1].icon->gameObject()->activeSelf());

  MiniMapController::RemoveMapObject(pump);
  e.Frame(1.0 / 60);
  EXPECT_EQ(MiniMapController::mapObjects.size(), 1u);
  EXPECT_EQ(e.FindObject("PumpIcon_Pump"), nullptr);
}
