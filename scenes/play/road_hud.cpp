// The driving screen's road and cockpit pieces: cruise control panel, D/R gear icon, blinking
// indicator icons, keyboard shortcuts, the minimap's icon registry and the stop zones' icons.
#include <string>

#include "engine/engine.h"
#include "game/core/sound_manager.h"
#include "game/level/game_manager.h"
#include "game/road/auto_acceleration.h"
#include "game/road/blink_indicators.h"
#include "game/road/cockpit_keys.h"
#include "game/road/gear_image.h"
#include "game/road/mini_map_controller.h"
#include "game/road/minimap_icon.h"
#include "kit/dashboard_button.h"
#include "kit/gear_lever.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/play_parts.h"

namespace scenes::play {
namespace {

// The controller sits on the host and the buttons on a child panel, so hiding the panel does not
// switch off the object that carries the controller. The dashboard button must not be null; its
// DashboardButton component may be missing, and then nothing is hooked to it.
void CruisePanel(GameObject* canvas, engine::Button* dashboardBtn) {
  auto* host = Obj("CruiseControl", canvas);
  auto* ac = host->AddComponent<game::AutoAcceleration>();
  // Disabled until the dashboard's cruise button opens the panel (see AutoAcceleration).
  ac->SetEnabled(false);
  // The speed text below starts as a literal "60", so change the two together.
  ac->minimumSpeed = 60;
  ac->autoPilot = false;
  auto* panel = Panel("CruisePanel", host, Vec2(-630, 20), Vec2(300, 330), engine::style::kHudPlate);
  panel->GetComponent<engine::Image>()->cornerRadius = engine::style::kRadiusHud;
  ac->autoPilotBtnsObj = panel;
  ac->speedtext = TextEl("SpeedText", panel, Vec2(0, 100), Vec2(260, 100), "60\n KM/H", 36);
  // The toggle is tinted white (off) or green (on): its caption is dark on both.
  ac->AutoPilotBtn = ButtonEl("AutoPilotBtn", panel, Vec2(0, -10), Vec2(240, 90), "CRUISE ON/OFF", Color{1, 1, 1, 1});
  // Relies on ButtonEl giving the button a child named "Label" that carries a Text; the lookup is
  // not checked for null.
  ac->stateText = ac->AutoPilotBtn->gameObject()->Find("Label")->GetComponent<engine::Text>();
  ac->stateText->color = engine::style::kTextDark;
  // Capturing the raw controller pointer works because the button lives below the controller's own
  // host.
  ac->AutoPilotBtn->Bind("AutoAcceleration.AutoPilotBtnClicked", [ac] {
    game::PlayButtonSound();
    ac->AutoPilotBtnClicked();
  });
  // The captions are plain text: the step itself is decided in DecreaseSpeed and IncreaseSpeed, so
  // a new step size means changing both places.
  ButtonEl("MinusBtn", panel, Vec2(-70, -115), Vec2(110, 80), "-5")
      ->Bind("AutoAcceleration.DecreaseSpeed", [ac] {
        game::PlayButtonSound();
        ac->DecreaseSpeed();
      });
  ButtonEl("PlusBtn", panel, Vec2(70, -115), Vec2(110, 80), "+5")
      ->Bind("AutoAcceleration.IncreaseSpeed", [ac] {
        game::PlayButtonSound();
        ac->IncreaseSpeed();
      });
  panel->SetActive(false);
  if (auto* db = dashboardBtn->GetComponent<kit::DashboardButton>())
    db->onAutoAcceleration = [] {
      // This button belongs to the dashboard, not to the cruise host, so the controller is looked
      // up at each press and a press without one does nothing.
      if (game::AutoAcceleration::instance) game::AutoAcceleration::instance->SetAutoPilotBtnsActive();
    };
}

// Both icons share one spot and size, so only one should show at a time; the lever's callback
// picks which. The lever must not be null.
void GearIcons(GameObject* controls, GameObject* lever) {
  auto* holder = Obj("GearImage", controls, Vec3(480, -265, 0));
  auto* gi = holder->AddComponent<game::GearImage>();
  gi->gearD = ImageEl("GearD", holder, Vec2(0), Vec2(70, 60), engine::style::kGood, "gear_d");
  gi->gearR = ImageEl("GearR", holder, Vec2(0), Vec2(70, 60), engine::style::kBad, "gear_r", false);
  TextEl("D", gi->gearD->gameObject(), Vec2(0), Vec2(70, 60), "D", 40);
  TextEl("R", gi->gearR->gameObject(), Vec2(0), Vec2(70, 60), "R", 40);
  if (auto* gl = lever->GetComponent<kit::GearLever>())
    gl->onPositionChanged = [](int p) {
      if (!game::GearImage::instance) return;
      // Position 2 shows R and position 1 shows D; at other positions the icon stays as it was.
      if (p == 2) game::GearImage::instance->Gear_R();
      if (p == 1) game::GearImage::instance->Gear_D();
    };
}

GameObject* IndicatorIcon(GameObject* parent, const char* name, Vec2 pos, const char* sprite) {
  auto* img = ImageEl(name, parent, pos, Vec2(90, 70), Color{0.2f, 0.95f, 0.3f, 1}, sprite, false);
  // Keeps the icon from catching pointer hits meant for the controls around it.
  img->raycastTarget = false;
  img->gameObject()->AddComponent<game::BlinkIndicators>();
  return img->gameObject();
}

// Zone tags and the look of their minimap icon.
struct IconKind {
  const char* tag;
  const char* sprite;
  Color color;
};
// ZoneIcons pairs entry i here with icons[i], and the tags are distinct, so an object gets at most
// one icon. A new kind of stop needs just a new row.
const IconKind kIcons[] = {
    {"PetrolPumptrigger", "icon_fuel", {0.1f, 0.7f, 0.3f, 1}},
    {"RestaurantTrigger", "icon_food", {1.0f, 0.55f, 0.1f, 1}},
    {"HotelTrigger", "icon_hotel", {0.2f, 0.45f, 0.95f, 1}},
    {"PoliceCheckingTrigger", "icon_police", {0.15f, 0.2f, 0.6f, 1}},
    {"FinishTrigger", "icon_finish", {1, 1, 1, 1}},
};

// Gives each tagged object in the levels a MinimapIcon that points at the shared template of its
// kind. The levels must already be in gm->myLevels with their zones built, because objects added
// later are not visited.
void ZoneIcons(game::GameManager* gm, GameObject* canvas) {
  auto* templates = Obj("MinimapIconTemplates", canvas);
  std::vector<engine::Image*> icons;
  for (auto& k : kIcons) icons.push_back(ImageEl(std::string("Icon_") + k.tag, templates, Vec2(0), Vec2(34, 34), k.color, k.sprite));
  // The templates stay under an inactive holder so that they do not show on the canvas themselves.
  templates->SetActive(false);
  // Walks the trees with an explicit stack instead of recursion. Visiting order does not matter,
  // since each object is judged by its own tag.
  std::vector<GameObject*> stack(gm->myLevels.begin(), gm->myLevels.end());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < std::size(kIcons); ++i)
      if (o->tag == kIcons[i].tag) o->AddComponent<game::MinimapIcon>()->iconTemplate = icons[i];
    for (auto* c : o->children()) stack.push_back(c);
  }
}

}  // namespace

// Call this once the minimap field of gm is set and the minimap camera exists: both are looked up
// here a single time.
void BuildRoadHud(game::GameManager* gm, engine::GameObject* canvas, engine::GameObject* controls,
                  engine::Button* cruiseBtn, engine::GameObject* gearLever) {
  CruisePanel(canvas, cruiseBtn);
  GearIcons(controls, gearLever);
  auto* keys = Obj("CockpitKeys", canvas)->AddComponent<game::CockpitKeys>();
  keys->leftIndicatorIcon = IndicatorIcon(controls, "LeftIndicatorIcon", Vec2(-300, -250), "arrow_left");
  keys->rightIndicatorIcon = IndicatorIcon(controls, "RightIndicatorIcon", Vec2(300, -250), "arrow_right");
  // The same lever whose position callback GearIcons has just set.
  keys->gearLever = gearLever;

  auto* mm = Obj("MiniMapController", canvas)->AddComponent<game::MiniMapController>();
  if (auto* cam = engine::Engine::Current().FindObject("MinimapCamera")) mm->mapCamera = cam->GetComponent<engine::Camera>();
  mm->minimapRect = gm->normalMinimap ? gm->normalMinimap->GetComponent<engine::Image>() : nullptr;
  // The pointer is taken by position, not by name, so it has to remain the minimap's first child.
  if (gm->normalMinimap && gm->normalMinimap->childCount() > 0) mm->playerPointer = gm->normalMinimap->GetChild(0);
  // Every stop of the map shows; one beyond the picture's edge waits on the edge in its direction.
  mm->showDistance = 600;
  ZoneIcons(gm, canvas);
}

}  // namespace scenes::play
