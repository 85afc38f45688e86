#include "game/player/Character.h"

#include "engine/reflect/Registry.h"
#include "game/core/Config.h"
#include "game/player/ControlSettings.h"

namespace kv {

void Character::Reflect() {
  ke::Registry::Class<Character, ke::Component>("Character")
      .Field("inputAxeX", &Character::inputAxeX)
      .Field("inputAxeY", &Character::inputAxeY)
      .Method("InputChangeControl", &Character::InputChangeControl)
      .Method("InputReset", &Character::InputReset)
      .Method("InputJump", &Character::InputJump);
}

void Character::Awake() { Config::MyCharacter = this; }

void Character::OnDestroy() {
  if (Config::MyCharacter.get() == this) Config::MyCharacter = nullptr;
}

void Character::InputChangeControl(bool isActive) {
  if (!isActive) InputReset();
  if (gameObject) gameObject->SetActive(isActive);
}

void Character::InputReset() {
  inputAxeX = 0.0f;
  inputAxeY = 0.0f;
}

void Character::InputPadX(float x) {
  ControlSettings* settings = Config::MyControlSetting.get();
  inputAxeX = settings ? ControlSettings::Signed(settings->TURN_ATTENUATION, x) : x;
}

}  // namespace kv
