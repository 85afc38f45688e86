/*
 * Pins the start values, checklist texts and enumeration numbers of the static Config state. The
 * fields are static and so shared by every test in the process, which is why the tests that read
 * defaults call ResetForTests first. The last test checks that reset itself by changing fields and
 * looking for the start values again.
 */
#include <gtest/gtest.h>

#include "game/core/Config.h"

namespace {

using kv::Config;

// Liveness without the target's class (those classes live elsewhere).
template <class T>
bool Alive(const ke::Ref<T>& r) {
  // The record may itself be null, so it is tested before its pointer is read.
  return r.lifeRecord() && r.lifeRecord()->ptr;
}

TEST(ConfigTest, ProcessStartDefaults) {
  Config::ResetForTests();
  EXPECT_EQ(Config::Step, 0);
  EXPECT_EQ(Config::MissionStep, 0);
  EXPECT_EQ(Config::PlayerControl, Config::PlayerControlEnum::None);
  EXPECT_EQ(Config::Quality, 0);
  EXPECT_EQ(Config::PadMode, 1);
  EXPECT_EQ(Config::PubHz, 2);
  EXPECT_EQ(Config::constLowFps, 24);
  EXPECT_EQ(Config::NbMission, 20);
  EXPECT_EQ(Config::NbStars, 150);
  EXPECT_FLOAT_EQ(Config::TwoPi, 6.2831855f);
  EXPECT_FLOAT_EQ(Config::ActiveWaitCoroutineHz, 0.5f);
  EXPECT_FLOAT_EQ(Config::WidthRatio, 1.0f);
  EXPECT_FLOAT_EQ(Config::slowMotionSpeed, 0.2f);
  EXPECT_TRUE(Config::checkLowFps);
  EXPECT_FALSE(Config::isInitailzed);
  EXPECT_FALSE(Config::DEBUG);
  EXPECT_FALSE(Config::leftHand);
  EXPECT_EQ(Config::SCENE, Config::SceneEnum::Game);
  EXPECT_EQ(Config::BundleID, "com.vornik.KestovanSimulator");
  EXPECT_FALSE(Alive(Config::MyCamera));
  EXPECT_FALSE(Alive(Config::MyAirplaneMaps));
  EXPECT_FALSE(Alive(Config::MyAudioClic));
}

TEST(ConfigTest, ChecklistTexts) {
  Config::ResetForTests();
  // The size is asserted, not just expected, so a shorter list ends the test before the indexing
  // below runs past its end.
  ASSERT_EQ(Config::AllChecklist.size(), 4u);
  EXPECT_EQ(Config::AllChecklist[0], "Close <color=orange>Doors</color>");
  EXPECT_EQ(Config::AllChecklist[1], "Fasten <color=orange>Seatbelt</color>");
  EXPECT_EQ(Config::AllChecklist[2], "Turn on <color=orange>Lights</color>");
  EXPECT_EQ(Config::AllChecklist[3], "<color=orange>Landing Gears</color> Off");
  ASSERT_EQ(Config::AllChecklistHeli.size(), 1u);
  EXPECT_EQ(Config::AllChecklistHeli[0], "Turn on <color=orange>Lights</color>");
}

TEST(ConfigTest, EnumerationValuesAreFixed) {
  EXPECT_EQ(int(Config::PlayerControlEnum::Car), 0);
  EXPECT_EQ(int(Config::PlayerControlEnum::None), 5);
  // Aircraft, car, helicopter and boat numbers lie in separate ranges, the last three starting at
  // 100, 200 and 300. Checking a late member as well as the first catches an insertion between
  // them: one more car before Dodge would push it from 113 to 114 if the members are numbered in
  // sequence.
  EXPECT_EQ(int(Config::AircraftEnum::F14), 18);
  EXPECT_EQ(int(Config::CarEnum::Default), 100);
  EXPECT_EQ(int(Config::CarEnum::Dodge), 113);
  EXPECT_EQ(int(Config::HeliEnum::Default), 200);
  EXPECT_EQ(int(Config::HeliEnum::V22Osprey), 215);
  EXPECT_EQ(int(Config::BoatEnum::Default), 300);
  EXPECT_EQ(int(Config::BoatEnum::OffshorePro), 310);
  EXPECT_EQ(int(Config::MissionTypeEnum::ReschSpeed), 16);
  EXPECT_EQ(int(Config::AirportEnum::Track), 10);
  EXPECT_EQ(int(Config::WeatherEnum::PartlyCloudy2), 7);
  EXPECT_EQ(int(Config::UnlockTypeEnum::AdsReward), 4);
  EXPECT_EQ(int(Config::SceneEnum::Garage), 1);
  EXPECT_EQ(int(Config::ArrestStatusType::Run), 2);
  EXPECT_EQ(int(Config::PoliceMissionType::GoA), 1);
  EXPECT_EQ(int(Config::GroundEnum::Water), 2);
  EXPECT_EQ(int(Config::VehicleTypeEnum::Boat), 3);
}

TEST(ConfigTest, ResetRestoresEveryChangedField) {
  // Every value written here differs from its start value, so a field the reset missed would show.
  // The set covers numbers, an enumeration, a string inside a list, and flags that start out false
  // and true.
  Config::STARS = 12;
  Config::Step = 9;
  Config::PlayerControl = Config::PlayerControlEnum::Boat;
  Config::AllChecklist[0] = "changed";
  Config::isInitailzed = true;
  Config::checkLowFps = false;
  Config::ResetForTests();
  EXPECT_EQ(Config::STARS, 0);
  EXPECT_EQ(Config::Step, 0);
  EXPECT_EQ(Config::PlayerControl, Config::PlayerControlEnum::None);
  EXPECT_EQ(Config::AllChecklist[0], "Close <color=orange>Doors</color>");
  EXPECT_FALSE(Config::isInitailzed);
  EXPECT_TRUE(Config::checkLowFps);
}

}  // namespace
