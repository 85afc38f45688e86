#pragma once
// The game's one global state record: saved progress and settings (loaded once
// per run by StartUp), the game step and mission step, the controlled entity,
// a handle on each singleton of the current scene, the culling distances of the
// quality level, and the fixed constants and texts. Static fields only; main
// thread only.
//
// Every field's default lives once, in Config::State below; the public names
// are references into that one record, so ResetForTests() can put the whole
// record back with a single assignment.
//
// Scene singletons are Ref<> handles: once their scene is unloaded they read
// as absent, never as a dangling pointer.
#include <array>
#include <cstdint>
#include <string>

#include "engine/scene/Object.h"

namespace ke {
class AudioSource;
class GameObject;
}  // namespace ke

namespace kv {

class AirplaneMaps;
class BloodController;
class CameraMove;
class Character;
class ControlManager;
class ControlSettings;
class ManageDialog;
class ManageMission;
class ManageQuality;
class PoliceMissionManager;
class RankManager;
class TerrainTexture;
class ToastManager;
class VehicleManager;

class Config {
 public:
  Config() = delete;

  // Values are fixed: they are stored in preferences and scene data.
  enum class PlayerControlEnum : int32_t { Car = 0, Character = 1, Airplane = 2, Helicopter = 3, Boat = 4, None = 5 };
  enum class GroundEnum : int32_t { None = 0, Ground = 1, Water = 2 };
  enum class VehicleTypeEnum : int32_t { Airplane = 0, Car = 1, Heli = 2, Boat = 3 };
  // Vehicle ids: the four ranges never overlap (0..99 airplane, 100..199 car,
  // 200..299 helicopter, 300..399 boat); each Default names no real model.
  enum class AircraftEnum : int32_t {
    Default = 0,
    Cesna = 1,
    B600 = 2,
    B777 = 3,
    CanadairWater = 4,
    Pipper = 5,
    Aero = 6,
    P180 = 7,
    PLZ104 = 8,
    CL415 = 9,
    CesnaWater = 10,
    A6M2Water = 11,
    PipperWater = 12,
    A380 = 13,
    B747 = 14,
    KingB200 = 15,
    G100 = 16,
    Hawk = 17,
    F14 = 18
  };
  enum class CarEnum : int32_t {
    Default = 100,
    AudiA8 = 101,
    Cabriolet = 102,
    DSegment = 103,
    FerrariSF90 = 104,
    FordCrown = 105,
    Hummer = 106,
    Lamborghini = 107,
    Rock = 108,
    Pickup = 109,
    Sky = 110,
    Van = 111,
    Zubra = 112,
    Dodge = 113
  };
  enum class HeliEnum : int32_t {
    Default = 200,
    Ecureuil = 201,
    Eurocopter = 202,
    Bell412 = 203,
    Hughes = 204,
    Dolphin = 205,
    Apache = 206,
    Mi8 = 207,
    SuperCobra = 208,
    Bell206 = 209,
    SeaKing = 210,
    Police1 = 211,
    R22 = 212,
    DolphinPolice = 213,
    BellUH1 = 214,
    V22Osprey = 215
  };
  enum class BoatEnum : int32_t {
    Default = 300,
    JetskiSeadoo = 301,
    JetskiRXT230 = 302,
    ZodiacOpen7 = 303,
    ZodiacPro6 = 304,
    ZodiacMedline = 305,
    VedetteD34 = 306,
    VedetteLeader = 307,
    YachtPrestige = 308,
    OffshoreX12 = 309,
    OffshorePro = 310
  };
  enum class AirportEnum : int32_t {
    City = 0,
    Nuclear = 1,
    Campaign = 2,
    Desert = 3,
    Port = 4,
    Island = 5,
    Church = 6,
    Lake = 7,
    Japan = 8,
    Middle = 9,
    Track = 10
  };
  enum class MissionTypeEnum : int32_t {
    Timeleft = 0,
    Stars = 1,
    ChecklistStar = 2,
    ChecklistSatisfaction = 3,
    BucketStar = 4,
    ChecklistFollow = 5,
    ChecklistRings = 6,
    RazmotteStar = 7,
    DockerStar = 8,
    TimeleftStar = 9,
    Race = 10,
    Rockets = 11,
    CheckpointCar = 12,
    Gangster = 13,
    CarFollow = 14,
    AirplaneFollow = 15,
    ReschSpeed = 16
  };
  enum class UnlockTypeEnum : int32_t { PreUnlocked = 0, Star = 1, Cash = 2, Time = 3, AdsReward = 4 };
  enum class WeatherEnum : int32_t {
    Foggy = 0,
    LightRain = 1,
    LightSnow = 2,
    PartlyCloudy = 3,
    MostlyCloudy = 4,
    Sunny = 5,
    MostlyClear = 6,
    PartlyCloudy2 = 7
  };
  enum class SceneEnum : int32_t { Game = 0, Garage = 1 };
  enum class PoliceMissionType : int32_t { Arrest = 0, GoA = 1 };
  enum class ArrestStatusType : int32_t { None = 0, Wait = 1, Run = 2 };

 private:
  // Declared order and defaults of every field.
  struct State {
    bool DEBUG = false;
    std::string BundleID = "com.vornik.KestovanSimulator";
    int32_t NbMission = 20;
    int32_t NbStars = 150;
    int32_t STARS = 0;
    int32_t COINS = 0;
    int32_t RANK = 0;
    int32_t HIGHESTRANK = 0;
    int32_t CHARACTER = 0;
    float StatDistance = 0.0f;
    float StatTimeflight = 0.0f;
    bool UNLOCKALL = false;
    bool LostDirectShow = false;
    bool AdPersonalised = false;
    bool MenuOnce = false;
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    ke::Ref<Character> MyCharacter;
    ke::Ref<ke::GameObject> MyCharacterGO;
    bool isRestarting = false;
    ke::Ref<BloodController> MyBlood;
    ke::Ref<ManageDialog> MyManageDialog;
    ke::Ref<ControlManager> MyControl;
    ke::Ref<ManageQuality> MyQuality;
    ke::Ref<ControlSettings> MyControlSetting;
    bool PauseBecauseInterstitial = false;
    ke::Ref<ke::AudioSource> MyAudioClic;
    ke::Ref<AirplaneMaps> MyAirplaneMaps;
    ke::Ref<RankManager> MyRankManager;
    ke::Ref<PoliceMissionManager> MyMissionPolice;
    ke::Ref<TerrainTexture> MyTerrain;
    float ObjectDistance = 0.0f;
    float LargeDistance = 0.0f;
    float ExtraDistance = 0.0f;
    float MediumDistance = 0.0f;
    bool refreshObjectQuality = false;
    float refreshObjectQualityCount = 0.0f;
    ke::Ref<CameraMove> MyCamera;
    ke::Ref<VehicleManager> MyVehicleManager;
    bool NOADS = false;
    int32_t constLowFps = 24;
    bool checkLowFps = true;
    bool isInitailzed = false;
    int32_t nbMissionMenu = 0;
    int32_t nbMissionJouer = 0;
    ke::Ref<ManageMission> myMissionManager;
    ke::Ref<ToastManager> myToast;
    int32_t Quality = 0;
    float TwoPi = 6.2831855f;
    float WidthRatio = 1.0f;
    bool leftHand = false;
    bool greenBlood = false;
    int32_t PadMode = 1;
    float AudioTime = 0.0f;
    int32_t Step = 0;
    int32_t LastStep = 0;
    int32_t MissionStep = 0;
    float slowMotionSpeed = 0.2f;
    bool muteAll = false;
    int32_t PubHz = 2;
    PlayerControlEnum PlayerControl = PlayerControlEnum::None;
    SceneEnum SCENE = SceneEnum::Game;
    float ActiveWaitCoroutineHz = 0.5f;
    std::array<std::string, 4> AllChecklist = {
        "Close <color=orange>Doors</color>", "Fasten <color=orange>Seatbelt</color>",
        "Turn on <color=orange>Lights</color>", "<color=orange>Landing Gears</color> Off"};
    std::array<std::string, 1> AllChecklistHeli = {"Turn on <color=orange>Lights</color>"};
  };
  // Defined in Config.cpp; the public names below only bind to its members.
  static State s_state;

 public:
  // Puts every field back to its process-start default (tests only).
  static void ResetForTests();

  static inline bool& DEBUG = s_state.DEBUG;
  static inline std::string& BundleID = s_state.BundleID;
  static inline int32_t& NbMission = s_state.NbMission;
  static inline int32_t& NbStars = s_state.NbStars;
  static inline int32_t& STARS = s_state.STARS;
  static inline int32_t& COINS = s_state.COINS;
  static inline int32_t& RANK = s_state.RANK;
  static inline int32_t& HIGHESTRANK = s_state.HIGHESTRANK;
  static inline int32_t& CHARACTER = s_state.CHARACTER;
  static inline float& StatDistance = s_state.StatDistance;
  static inline float& StatTimeflight = s_state.StatTimeflight;
  static inline bool& UNLOCKALL = s_state.UNLOCKALL;
  static inline bool& LostDirectShow = s_state.LostDirectShow;
  static inline bool& AdPersonalised = s_state.AdPersonalised;
  static inline bool& MenuOnce = s_state.MenuOnce;
  static inline int32_t& ScreenWidth = s_state.ScreenWidth;
  static inline int32_t& ScreenHeight = s_state.ScreenHeight;
  static inline ke::Ref<Character>& MyCharacter = s_state.MyCharacter;
  static inline ke::Ref<ke::GameObject>& MyCharacterGO = s_state.MyCharacterGO;
  static inline bool& isRestarting = s_state.isRestarting;
  static inline ke::Ref<BloodController>& MyBlood = s_state.MyBlood;
  static inline ke::Ref<ManageDialog>& MyManageDialog = s_state.MyManageDialog;
  static inline ke::Ref<ControlManager>& MyControl = s_state.MyControl;
  static inline ke::Ref<ManageQuality>& MyQuality = s_state.MyQuality;
  static inline ke::Ref<ControlSettings>& MyControlSetting = s_state.MyControlSetting;
  static inline bool& PauseBecauseInterstitial = s_state.PauseBecauseInterstitial;
  static inline ke::Ref<ke::AudioSource>& MyAudioClic = s_state.MyAudioClic;
  static inline ke::Ref<AirplaneMaps>& MyAirplaneMaps = s_state.MyAirplaneMaps;
  static inline ke::Ref<RankManager>& MyRankManager = s_state.MyRankManager;
  static inline ke::Ref<PoliceMissionManager>& MyMissionPolice = s_state.MyMissionPolice;
  static inline ke::Ref<TerrainTexture>& MyTerrain = s_state.MyTerrain;
  static inline float& ObjectDistance = s_state.ObjectDistance;
  static inline float& LargeDistance = s_state.LargeDistance;
  static inline float& ExtraDistance = s_state.ExtraDistance;
  static inline float& MediumDistance = s_state.MediumDistance;
  // True for exactly one frame every 2 seconds (distance culling re-tests).
  static inline bool& refreshObjectQuality = s_state.refreshObjectQuality;
  static inline float& refreshObjectQualityCount = s_state.refreshObjectQualityCount;
  static inline ke::Ref<CameraMove>& MyCamera = s_state.MyCamera;
  static inline ke::Ref<VehicleManager>& MyVehicleManager = s_state.MyVehicleManager;
  static inline bool& NOADS = s_state.NOADS;
  static inline int32_t& constLowFps = s_state.constLowFps;
  static inline bool& checkLowFps = s_state.checkLowFps;
  // The once-per-run start-up is done; never cleared.
  static inline bool& isInitailzed = s_state.isInitailzed;
  static inline int32_t& nbMissionMenu = s_state.nbMissionMenu;
  static inline int32_t& nbMissionJouer = s_state.nbMissionJouer;
  static inline ke::Ref<ManageMission>& myMissionManager = s_state.myMissionManager;
  static inline ke::Ref<ToastManager>& myToast = s_state.myToast;
  // -1 low, 0 medium, 1 high.
  static inline int32_t& Quality = s_state.Quality;
  static inline float& TwoPi = s_state.TwoPi;
  static inline float& WidthRatio = s_state.WidthRatio;
  static inline bool& leftHand = s_state.leftHand;
  static inline bool& greenBlood = s_state.greenBlood;
  // Steering input: 0 device tilt, 1 on-screen buttons, 2 on-screen wheel.
  static inline int32_t& PadMode = s_state.PadMode;
  static inline float& AudioTime = s_state.AudioTime;
  // Game step: only 0, 1, 3, 4, 5, 6, 8, 9, 12, 33 and 44 are ever stored.
  static inline int32_t& Step = s_state.Step;
  static inline int32_t& LastStep = s_state.LastStep;
  // 0 free roam, 1 mission running, 2 result shown, 3 mission loading.
  static inline int32_t& MissionStep = s_state.MissionStep;
  static inline float& slowMotionSpeed = s_state.slowMotionSpeed;
  static inline bool& muteAll = s_state.muteAll;
  // Interstitial pacing period (0: only at counter 0; -1: every time).
  static inline int32_t& PubHz = s_state.PubHz;
  // Written only by ControlManager.ChangeControl.
  static inline PlayerControlEnum& PlayerControl = s_state.PlayerControl;
  static inline SceneEnum& SCENE = s_state.SCENE;
  static inline float& ActiveWaitCoroutineHz = s_state.ActiveWaitCoroutineHz;
  static inline std::array<std::string, 4>& AllChecklist = s_state.AllChecklist;
  static inline std::array<std::string, 1>& AllChecklistHeli = s_state.AllChecklistHeli;
};

}  // namespace kv
