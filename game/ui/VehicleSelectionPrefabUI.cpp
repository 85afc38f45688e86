/*
 * Fills one row of the vehicle chooser and passes a tap on it back to the chooser. Setup binds the
 * row to a vehicle and must come before RefreshUI, which works out the lock overlay from the bound
 * vehicle and can be run again when the unlock state changes.
 */
#include "game/ui/VehicleSelectionPrefabUI.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/reflect/Registry.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/Utils.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/SelectionUI.h"
#include "game/vehicles/VehicleOne.h"

namespace kv {

using UT = Config::UnlockTypeEnum;

namespace {

// %g drops trailing zeros, so 3.0 prints as "3" and 2.5 as "2.5".
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}

}  // namespace

void VehicleSelectionPrefabUI::Setup(int id, VehicleOne* vehicle, SelectionUI* selectui, double timefirstlaunch) {
  ID = id;
  CurrentVehicle = vehicle;
  mySelectUI = selectui;
  TimeFirstLaunch = timefirstlaunch;
  if (ke::Text* t = Name.get()) t->text = vehicle ? vehicle->Name : std::string();
  if (ke::Image* img = ImageVehicle.get()) img->sprite = vehicle ? vehicle->Screenshot : std::string();
}

void VehicleSelectionPrefabUI::RefreshUI() {
  VehicleOne* v = CurrentVehicle.get();
  // The overlay goes on first and comes off only for an unlocked vehicle, so a row without a
  // vehicle stays covered.
  if (UnlockCanvas) UnlockCanvas->SetActive(true);
  // Row 0 carries the mark whatever its vehicle says.
  if (RecommendedObj) RecommendedObj->SetActive(ID == 0 || (v && v->IsRecommended));
  if (!v) return;
  const bool unlocked = SelectionUI::IsUnlocked(v, ID);
  if (unlocked) {
    if (UnlockCanvas) UnlockCanvas->SetActive(false);
    return;
  }
  SelectionUI* chooser = mySelectUI.get();
  std::string icon, text;
  switch (v->UnlockType) {
    case UT::Star:
      icon = chooser ? chooser->imgStar : "", text = Number(v->UnlockValue);
      break;
    case UT::Cash:
      icon = chooser ? chooser->imgCash : "", text = Utils::FormatSpaceNumber(int64_t(std::floor(v->UnlockValue)));
      break;
    case UT::Time:
      // UnlockValue is in days here: 0.5 shows as "12h". This is the full requirement, not the
      // time left.
      icon = chooser ? chooser->imgTime : "", text = Number(v->UnlockValue * 24.0f) + "h";
      break;
    default:
      icon = chooser ? chooser->imgAds : "";
      // Adverts watched out of adverts needed, such as "2/5". The counter is keyed by the
      // vehicle's own id, not by the row's ID.
      text = std::to_string(ke::Prefs::GetInt("ads-vehicle-" + std::to_string(v->GetID()), 0)) + "/" +
             Number(v->UnlockValue);
      break;
  }
  if (ke::Image* img = UnlockImg.get()) img->sprite = icon;
  if (ke::Text* t = UnlockText.get()) t->text = text;
}

void VehicleSelectionPrefabUI::OnClickSelect() {
  // The chooser is looked up through the dialog manager, not mySelectUI; with either one absent
  // the tap does nothing.
  ManageDialog* dialogs = Config::MyManageDialog.get();
  if (SelectionUI* chooser = dialogs ? dialogs->mySelection.get() : nullptr) chooser->SetCurrentSelecton(ID, true);
}

void VehicleSelectionPrefabUI::Reflect() {
  ke::Registry::Class<VehicleSelectionPrefabUI, ke::Component>("VehicleSelectionPrefabUI")
      .Field("ID", &VehicleSelectionPrefabUI::ID)
      .Field("Name", &VehicleSelectionPrefabUI::Name)
      .Field("ImageVehicle", &VehicleSelectionPrefabUI::ImageVehicle)
      .Field("UnlockImg", &VehicleSelectionPrefabUI::UnlockImg)
      .Field("UnlockText", &VehicleSelectionPrefabUI::UnlockText)
      .Field("RecommendedObj", &VehicleSelectionPrefabUI::RecommendedObj)
      .Field("UnlockCanvas", &VehicleSelectionPrefabUI::UnlockCanvas)
      .Method("OnClickSelect", &VehicleSelectionPrefabUI::OnClickSelect);
}

}  // namespace kv
