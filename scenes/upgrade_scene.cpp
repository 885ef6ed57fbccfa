// "0_Upgrade": the garage. The showroom page turns the truck on display on a turntable; the camera
// tour (UpgradeSceneSettings::cameraTour) parks all trucks in a row and flies the camera along them.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render.h"
#include "game/core/game_enums.h"
#include "game/garage/car_selection_handler.h"
#include "game/garage/truck_prices.h"
#include "game/garage/turntable.h"
#include "game/garage/upgrade_handler.h"
#include "game/menus/button_high_light_script.h"
#include "scenes/front_end_scenes.h"
#include "scenes/page_ui.h"
#include "scenes/promo_scenes.h"
#include "scenes/play/play_parts.h"
#include "scenes/scenes.h"
#include "scenes/showroom_truck.h"

namespace scenes {

using namespace page;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kTrucks = game::kMaxTrucks;

// The name and figures of the truck on display, from the same data the road's truck is built from.
class TruckCard : public engine::Component {
 public:
  engine::Text* name = nullptr;
  engine::Text* figures = nullptr;
  const int* index = nullptr;  // the page's truck on display

  // Compares the index each frame instead of being told of a change, so the pages need not know
  // about the card.
  void LateUpdate() override {
    if (!index || *index == shown_) return;
    shown_ = *index;
    const auto& spec = play::Truck(shown_);
    char line[128];
    // Mass is in kg, so 18500 prints as 18.5 t. A line too long for the buffer is cut short, not
    // written past its end.
    std::snprintf(line, sizeof line, "%d hp   %.0f km/h   %.1f t", play::TruckHorsepower(spec), double(spec.maxSpeed),
                  double(spec.mass) / 1000);
    if (name) name->text = spec.name;
    if (figures) figures->text = line;
  }

 private:
  // No truck has index -1, so the first LateUpdate with an index fills the card.
  int shown_ = -1;
};

// Both texts start empty and are filled by TruckCard. The index is read every frame, so it must
// outlive the canvas; the callers pass a static member.
void MakeTruckCard(engine::GameObject* canvas, const int* index) {
  auto* card = canvas->AddComponent<TruckCard>();
  card->index = index;
  // A plate at the top left, clear of the truck on the turntable.
  auto* plate = MakeImage(canvas, "TruckCard", {-610, 330}, {540, 160}, kPanel, "panel");
  plate->raycastTarget = false;
  card->name = MakeText(plate->gameObject(), "TruckName", "", {0, 28}, engine::style::kFontHeading, {500, 70}, kAccent);
  card->figures = MakeText(plate->gameObject(), "TruckFigures", "", {0, -40}, engine::style::kFontSmall, {500, 44},
                           engine::style::kText);
}

// The position has to be set before LookAt, which derives the direction from where the camera
// stands. The object is returned because the tour hands it to its page.
engine::GameObject* MakeCamera(engine::Engine& e, Vec3 pos, Vec3 lookAt) {
  auto* cam = e.CreateObject("GarageCamera");
  cam->tag = "MainCamera";
  cam->SetPosition(pos);
  cam->LookAt(lookAt);
  cam->AddComponent<engine::Camera>()->background = {0.16f, 0.17f, 0.2f, 1};
  return cam;
}

// The floor stays at height 0. Trucks placed at y = 1 stand on it, as their tyres reach 1 m below
// their position.
void MakeHall(engine::Engine& e, float width) {
  auto* sun = e.CreateObject("Light");
  sun->SetEulerAngles({50, 30, 0});
  sun->AddComponent<engine::Light>()->intensity = 1.1f;
  auto* floor = e.CreateObject("Floor");
  auto* r = floor->AddComponent<engine::MeshRenderer>();
  r->mesh = engine::Mesh::Plane(width, 40);
  r->material = engine::MakeMaterial("GarageFloor", {0.32f, 0.33f, 0.36f, 1});
}

// The price box of the truck on display: the coin and its price always (the price of an owned truck
// too), and an "OWNED" badge beside them once it is the player's, so the first truck's 0 does not read
// as a free truck. The coin and price slide left to make room for the badge.
class PriceTag : public engine::Component {
 public:
  const int* index = nullptr;  // the page's truck on display
  engine::GameObject* coin = nullptr;
  engine::GameObject* price = nullptr;
  engine::GameObject* owned = nullptr;

  void LateUpdate() override {
    // Does nothing until MakeUi has filled in all four pointers.
    if (!index || !owned || !coin || !price) return;
    // Asked anew each frame, so a purchase shows without anyone having to notify the tag.
    bool mine = game::TruckOwned(game::GameEnums::VehiclesUnlocked(), *index);
    if (owned->activeSelf() != mine) owned->SetActive(mine);
    // Owned, the price moves from 40 to -70. Being 300 wide, its right edge goes from 190 to 80,
    // just where the 220 wide badge centred on 190 begins.
    const float shift = mine ? -110.f : 0.f;
    coin->SetLocalPosition({-140 + shift, 0, 0});
    price->SetLocalPosition({40 + shift, 0, 0});
  }
};

// Plain pointers into the scene, which the two pages copy into their own handlers' fields; nothing
// here is to be freed.
struct GarageUi {
  engine::GameObject* canvas;
  engine::Text* price;
  engine::Text* coins;
  engine::GameObject* priceBox;
  engine::GameObject* title;
};

// The part both pages share. Each page adds its own buttons, since those call different handlers.
// The index is kept by PriceTag and must outlive the canvas.
GarageUi MakeUi(engine::Engine& e, const int* index) {
  GarageUi ui{};
  ui.canvas = MakeCanvas(e);
  ui.title = MakeText(ui.canvas, "Title", "Garage", {0, 440}, 80, {800, 120}, kAccent)->gameObject();
  ui.coins = MakeCoinLabel(ui.canvas, {760, 440});
  AddFreeCoinsButton(ui.canvas, {800, 190});  // under the coins, clear of the purchase prompt
  // Between the back and select buttons, under the turntable's truck rather than over its wheels.
  auto* box = MakeImage(ui.canvas, "PriceBox", {0, -420}, {640, 100}, kPanel, "price_box");
  ui.priceBox = box->gameObject();
  auto* tag = ui.priceBox->AddComponent<PriceTag>();
  tag->index = index;
  auto* coin = MakeImage(ui.priceBox, "CoinIcon", {-140, 0}, {60, 60}, kAccent, "coin");
  coin->raycastTarget = false;
  ui.price = MakeText(ui.priceBox, "PriceText", "0", {40, 0}, 52, {300, 90}, kAccent);
  tag->coin = coin->gameObject();
  tag->price = ui.price->gameObject();
  tag->owned = MakeText(ui.priceBox, "Owned", "OWNED", {190, 0}, 44, {220, 90}, engine::style::kGood)->gameObject();
  // Hidden at the start; PriceTag shows it once the truck on display is owned.
  tag->owned->SetActive(false);
  return ui;
}

// Has the same place and size as the Select button of both pages, so the two must not be shown
// together. Each handler is given both objects.
engine::Button* MakeBuy(engine::GameObject* canvas, const std::string& handler, std::function<void()> fn) {
  auto* buy = MakeButton(canvas, "BuyBtn", "Buy", {560, -420}, {380, 130}, kAccent, handler, std::move(fn));
  buy->gameObject()->AddComponent<game::ButtonHighLightScript>();
  return buy;
}

// Builds the turntable page. The handler is created before the buttons because their callbacks
// capture it, and its UI fields are filled last, when the objects exist.
void BuildShowroom(engine::Engine& e) {
  MakeHall(e, 40);
  MakeCamera(e, {0, 4.2f, -11}, {0, 1.2f, 0});
  auto* table = e.CreateObject("Turntable");
  table->SetPosition({0, 0.1f, 0});  // the disk's top stands just above the floor
  table->AddComponent<game::Turntable>();
  auto* disk = e.CreateObject("Disk", table);
  // The tyres end at the table's origin, 1 m below local y = 1, so at world height 0.1. Lowering
  // the 0.2 thick disk by 0.1 brings its top to that height.
  disk->SetLocalPosition({0, -0.1f, 0});
  auto* r = disk->AddComponent<engine::MeshRenderer>();
  r->mesh = engine::Mesh::Cylinder(5.5f, 0.2f, 48, false);
  r->material = engine::MakeMaterial("TurntableDisk", {0.55f, 0.56f, 0.6f, 1});

  auto* page = e.CreateObject("CarSelection")->AddComponent<game::CarSelectionHandler>();
  // All trucks share one spot, so only one may be visible at a time. Position i must be the same
  // truck here, in the price list and in the spec data.
  for (int i = 0; i < kTrucks; ++i) page->carArray.push_back(MakeShowroomTruck(table, i, {0, 1, 0}));
  page->carCostAry = game::DefaultTruckPrices();

  // carIndex is static, so its address stays valid, and the price tag and truck card follow the
  // page through it.
  auto ui = MakeUi(e, &game::CarSelectionHandler::carIndex);
  // The callbacks hold a raw pointer to the page, so the buttons must not outlive it; both belong
  // to this scene.
  auto* prev = MakeButton(ui.canvas, "PrevBtn", "<", {-820, 0}, {160, 220}, kBlue, "CarSelectionHandler.PrevBtnClicked",
                          [page] { page->PrevBtnClicked(); });
  auto* next = MakeButton(ui.canvas, "NextBtn", ">", {820, 0}, {160, 220}, kBlue, "CarSelectionHandler.NextBtnClicked",
                          [page] { page->NextBtnClicked(); });
  auto* select = MakeButton(ui.canvas, "SelectBtn", "Select", {560, -420}, {380, 130}, kGreen,
                            "CarSelectionHandler.SelectBtnClicked", [page] { page->SelectBtnClicked(); });
  auto* buy = MakeBuy(ui.canvas, "CarSelectionHandler.BuyBtnClick", [page] { page->BuyBtnClick(0); });
  auto* back = MakeButton(ui.canvas, "BackBtn", "Back", {-760, -420}, {300, 110}, kRed,
                          "CarSelectionHandler.BackBtnClicked", [page] { page->BackBtnClicked(); });
  auto* prompt = MakeImage(ui.canvas, "ForcePurchase", {200, 250}, {900, 150}, {0.55f, 0.1f, 0.1f, 0.95f}, "banner");
  prompt->raycastTarget = false;
  // Right of the truck's name and figures, which stand top left.
  page->forcePurchaseText = MakeText(prompt->gameObject(), "Text", "", {0, 0}, 44, {860, 120});
  prompt->gameObject()->SetActive(false);

  // Set after AddComponent has returned, so code that runs during that call cannot use these
  // fields yet.
  page->carCostText = ui.price;
  page->totalCoinsText = ui.coins;
  page->prevBtn = prev->gameObject();
  page->selectBtn = select->gameObject();
  page->buyBtn = buy->gameObject();
  page->forcePurchaseObj = prompt->gameObject();
  // Select and Buy are not in this list; the page gets them through fields of their own.
  page->scalingObjs = {ui.title, ui.priceBox, prev->gameObject(), next->gameObject(), back->gameObject()};
  page->tweenDelay = 0.2f;
  page->sceneToLoad = kPlaySceneName;
  MakeTruckCard(ui.canvas, &game::CarSelectionHandler::carIndex);
  page->loadingPage = MakeLoadingPanel(ui.canvas);
}

// Builds the tour page: every truck is visible at once, and each has a camera point. The points,
// trucks and prices go by the same index.
void BuildCameraTour(engine::Engine& e) {
  constexpr float kGap = 8;
  MakeHall(e, kTrucks * kGap + 20);
  auto* cam = MakeCamera(e, {0, 3.5f, -9}, {0, 1.2f, 0});
  auto* page = e.CreateObject("Upgrade")->AddComponent<game::UpgradeHandler>();
  auto* row = e.CreateObject("ParkedTrucks");
  for (int i = 0; i < kTrucks; ++i) {
    // Truck 3 stands at x = 24; its camera point is (20, 3.8, -8) and looks at (24, 1.4, 0).
    // Trucks get a local position and points a world one, which agree only while the row stays at
    // the origin.
    Vec3 spot(i * kGap, 1, 0);
    page->myTrucksAry.push_back(MakeShowroomTruck(row, i, spot));
    auto* point = e.CreateObject("CameraPos" + std::to_string(i), row);
    point->SetPosition(spot + Vec3(-4, 2.8f, -8));
    point->LookAt(spot + Vec3(0, 0.4f, 0));
    page->cameraPos.push_back(point);
  }
  page->myCamera = cam;
  page->truckPrice = game::DefaultTruckPrices();
  // Must match the lengths of myTrucksAry and cameraPos, both filled by the loop above.
  page->totalTrucks = kTrucks;

  auto ui = MakeUi(e, &game::UpgradeHandler::truckIndex);
  auto* prev = MakeButton(ui.canvas, "PrevBtn", "<", {-820, 0}, {160, 220}, kBlue, "UpgradeHandler.PrevbtnClicked",
                          [page] { page->PrevbtnClicked(); });
  auto* next = MakeButton(ui.canvas, "NextBtn", ">", {820, 0}, {160, 220}, kBlue, "UpgradeHandler.nextBtnClicked",
                          [page] { page->nextBtnClicked(); });
  auto* select = MakeButton(ui.canvas, "SelectBtn", "Select", {560, -420}, {380, 130}, kGreen,
                            "UpgradeHandler.SelectBtnClicked", [page] { page->SelectBtnClicked(); });
  auto* buy = MakeBuy(ui.canvas, "UpgradeHandler.BuyBtnClick", [page] { page->BuyBtnClick(0); });
  // Hidden from the start because Select lies on the same spot.
  buy->gameObject()->SetActive(false);
  auto* back = MakeButton(ui.canvas, "BackBtn", "Back", {-760, -420}, {300, 110}, kRed,
                          "UpgradeHandler.Upgrade_BackBtnClicked", [page] { page->Upgrade_BackBtnClicked(); });
  page->truckPriceText = ui.price;
  page->totalCoinstext = ui.coins;
  page->selectBtn = select->gameObject();
  page->buyBtn = buy->gameObject();
  // Lists the parent of the coin text, not the text itself, so that what surrounds the number
  // moves with it.
  page->ObjToTween = {ui.title,           ui.priceBox,         prev->gameObject(),
                      next->gameObject(), back->gameObject(),  ui.coins->gameObject()->parent()};
  page->sceneToLoad = kPlaySceneName;
  MakeTruckCard(ui.canvas, &game::UpgradeHandler::truckIndex);
  page->loadingPage = MakeLoadingPanel(ui.canvas);
}

}  // namespace

// The flag is read only while the scene is being built, so a change takes effect at the next load.
void BuildUpgradeScene(engine::Engine& e) {
  if (UpgradeSceneSettings::cameraTour)
    BuildCameraTour(e);
  else
    BuildShowroom(e);
}

}  // namespace scenes
