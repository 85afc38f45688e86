/*
 * Exposes the fields of a police call by name so that scene data can fill them.
 * PoliceMissionManager reads Type to pick the controller, AllSpawn and MissionPrefab to place the
 * call's objects, and Id for the analytics screen name.
 */
#include "game/missions/OnePoliceMission.h"

#include "engine/reflect/Registry.h"

namespace kv {

void OnePoliceMission::Reflect() {
  ke::Registry::Class<OnePoliceMission, ke::Component>("OnePoliceMission")
      .Field("Id", &OnePoliceMission::Id)
      .Field("Type", &OnePoliceMission::Type)
      .Field("Titre911", &OnePoliceMission::Titre911)
      .Field("Message911", &OnePoliceMission::Message911)
      .Field("DefaultObjectif", &OnePoliceMission::DefaultObjectif)
      .Field("SecondObjectif", &OnePoliceMission::SecondObjectif)
      .Field("CashPrice", &OnePoliceMission::CashPrice)
      .Field("RankPrice", &OnePoliceMission::RankPrice)
      .Field("MissionPrefab", &OnePoliceMission::MissionPrefab)
      .Field("AllSpawn", &OnePoliceMission::AllSpawn);
}

}  // namespace kv
