/*
 * Passes registration on to each animation component's own Reflect, which lists its fields and
 * methods.
 */
#include "engine/anim/AnimRegistration.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace ke {

void RegisterAnimComponents() {
  Animator::Reflect();
  Animation::Reflect();
}

}  // namespace ke
