/*
 * Checks which map icons are visible and where they sit on the minimap picture. Each test builds a
 * truck, a downward orthographic camera, a 300 by 300 picture and a controller, and then registers
 * owners through static calls. Frames let the controller find the truck, make the icons and update
 * them. The list of registered owners is static and so shared by all controllers; both tests
 * register only once their controller exists.
 */
#include "game/road/mini_map_controller.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;
using game::MiniMapController;

TEST(MiniMapController, ShowsIconsOfOwnersNearTheTruckOnTheGroundPlane) {
  Engine e;
  auto* truck = e.CreateObject("Truck");
  // The test never assigns the controller's player; the truck is found through this tag.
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
  // Counting the height of 30 would make it 35.6 units, farther than the hotel that has to stay
  // hidden.
  pump->SetPosition({12, 30, 15});  // 19.2 units away on x/z; height does not count
  auto* hotel = e.CreateObject("Hotel");
  hotel->SetPosition({0, 0, 25});
  // One template serves both owners, and each entry gets its own copy, so one icon can be shown
  // while the other is hidden.
  MiniMapController::RegisterMapObject(iconTemplate, pump);
  MiniMapController::RegisterMapObject(iconTemplate, hotel);
  ASSERT_EQ(MiniMapController::mapObjects.size(), 2u);
  for (int i = 0; i < 3; ++i) e.Frame(1.0 / 60);
  EXPECT_EQ(ctl->player, truck);
  auto* pumpIcon = MiniMapController::mapObjects[0].icon;
  EXPECT_TRUE(pumpIcon->gameObject()->activeSelf());
  EXPECT_FALSE(MiniMapController::mapObjects[1].icon->gameObject()->activeSelf());
  EXPECT_EQ(pumpIcon->gameObject()->parent(), rectObj);

  // Brings the hotel from 25 units down to 15. The pump at 19.2 was shown and the hotel at 25 was
  // not, so the default limit lies between those two.
  truck->SetPosition({0, 0, 10});
  e.Frame(1.0 / 60);
  EXPECT_TRUE(MiniMapController::mapObjects[1].icon->gameObject()->activeSelf());

  MiniMapController::RemoveMapObject(pump);
  // A frame passes before the lookup so that the removed icon's object can really be gone.
  e.Frame(1.0 / 60);
  EXPECT_EQ(MiniMapController::mapObjects.size(), 1u);
  // An icon is named after its template and its owner, joined by an underscore.
  EXPECT_EQ(e.FindObject("PumpIcon_Pump"), nullptr);
}

// The truck's own pointer sits at the truck's spot in the picture, and a stop beyond the picture's
// edge waits on the edge in its direction.
TEST(MiniMapController, PlacesTheTrucksPointerAndHoldsFarIconsOnTheEdge) {
  Engine e;
  auto* truck = e.CreateObject("Truck");
  truck->tag = "Player";
  truck->SetPosition({10, 0, 50});
  auto* camObj = e.CreateObject("MapCamera");
  camObj->SetPosition({0, 100, 50});
  camObj->SetEulerAngles({90, 0, 0});  // straight down, north up
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 40;
  auto* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* rect = e.CreateObject("Minimap", canvas)->AddComponent<Image>();
  rect->size = {300, 300};
  auto* pointer = e.CreateObject("Pointer", rect->gameObject());
  auto* ctl = e.CreateObject("MiniMap")->AddComponent<MiniMapController>();
  ctl->mapCamera = cam;
  ctl->minimapRect = rect;
  ctl->playerPointer = pointer;
  // The finish is 350 units from the truck; at the default distance its icon would be hidden and
  // the edge could not be tested.
  ctl->showDistance = 500;
  auto* finish = e.CreateObject("Finish");
  finish->SetPosition({10, 0, 400});
  MiniMapController::RegisterMapObject(e.CreateObject("FinishIcon")->AddComponent<Image>(), finish);
  for (int i = 0; i < 3; ++i) e.Frame(1.0 / 60);
  // The orthographic size is half the visible height, so 40 units span 150 pixels, half the
  // picture. The truck is 10 units right of the camera: 10 / 40 * 150 = 37.5.
  EXPECT_NEAR(pointer->localPosition().x, 10.0f / 40 * 150, 0.5f);
  EXPECT_NEAR(pointer->localPosition().y, 0, 0.5f);
  // The first test leaves its hotel registered, so reading entry 0 as the finish relies on the
  // static list having started empty here.
  auto* icon = MiniMapController::mapObjects[0].icon->gameObject();
  EXPECT_TRUE(icon->activeSelf());
  // Unclamped, 350 units ahead would be about 1312 pixels up; the icon is held at half the
  // picture's height.
  EXPECT_NEAR(icon->localPosition().y, 150, 0.5f) << "on the top edge, ahead";
}
