#pragma once
// Short messages that show for a few seconds (Config::myToast). Toasts do
// not queue: several may be up together.
#include <string>

#include "engine/scene/Component.h"

namespace kv {

class ToastManager : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;
  void OnDestroy() override;

  // A new toast, created from ToastPrefab as a root object.
  void showToast(const std::string& msg);

  // Template of one toast (carries a Toast).
  std::string ToastPrefab = "ui/Toast";
};

}  // namespace kv
