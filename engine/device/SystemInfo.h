#pragma once
// What the game asks about the device. Tests set the tier to exercise the
// quality rules.
#include <string>

namespace ke {

enum class GraphicsTier { Tier1 = 0, Tier2 = 1, Tier3 = 2 };

class SystemInfo {
 public:
  static inline GraphicsTier graphicsTier = GraphicsTier::Tier3;
  static inline std::string deviceModel = "PC";
  // Stable per machine and user, never the raw machine id: a hash of it (or
  // of a random id kept in the data folder when the machine has none).
  static std::string deviceUniqueIdentifier();
  static void SetDeviceUniqueIdentifierForTests(const std::string& id);

  static void ResetForTests();
};

}  // namespace ke
