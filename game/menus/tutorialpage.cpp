/*
 * Steps through the tutorial pictures, with count as the current page across visits. The first
 * visit shows page 0 with the continue button, which hides the page and moves count to 1; the
 * second starts at page 1 and goes on with the next button to page 5. Continuing there stores the
 * completion that makes OnEnable do nothing from then on.
 */
#include "game/menus/tutorialpage.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "game/core/sound_manager.h"

namespace game {

Tutorialpage* Tutorialpage::instance = nullptr;
const std::string Tutorialpage::Help = "help";

namespace {
void SetActive(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void Tutorialpage::Start() { instance = this; }

void Tutorialpage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Gives nullptr for a page outside the list, so a scene with fewer pictures still pages through.
engine::Image* Tutorialpage::Picture(int i) const {
  if (i < 0 || i >= int(tutorialimage.size())) return nullptr;
  return tutorialimage[i];
}

void Tutorialpage::ShowPicture(int i, bool on) const {
  if (auto* p = Picture(i)) p->gameObject()->SetActive(on);
}

void Tutorialpage::OnEnable() {
  if (engine::Prefs::GetInt(Help, 0) != 0) return;
  if (count > 0) {
    // Continuing hides the whole page but not its picture, so the earlier one has to be switched
    // off here.
    ShowPicture(count - 1, false);
    SetActive(contnubtn, false);
    SetActive(nextbtn, true);
  } else {
    SetActive(contnubtn, true);
    SetActive(nextbtn, false);
  }
  ShowPicture(count, true);
}

void Tutorialpage::Update() {
  if (count > 4) return;
  auto* p = Picture(count);
  // Fills the picture by a tenth per update, about ten updates from empty; page 5 is left at the
  // fill it has.
  if (p && p->fillAmount < 1) p->SetFillAmount(p->fillAmount + 0.1f);
}

void Tutorialpage::Nextbtn() {
  PlayButtonSound();
  if (count >= 5) return;  // the next button is hidden on the last page; a stray press stays there
  ShowPicture(count, false);
  ++count;
  ShowPicture(count, true);
  bool last = count == 5;
  if (last && cameratutorial) cameratutorial->gameObject()->SetActive(true);
  SetActive(contnubtn, last);
  SetActive(nextbtn, !last);
}

void Tutorialpage::continuebtn() {
  PlayButtonSound();
  gameObject()->SetActive(false);
  if (count <= 4) {
    count = 1;
  } else {
    if (cameratutorial) cameratutorial->gameObject()->SetActive(false);
    engine::Prefs::SetInt(Help, 1);
    engine::Log("Tutorial completed");
  }
}

}  // namespace game
