#pragma once

namespace kv {

// Registers the cross-promotion classes.
void RegisterCrossPromoComponents();

}  // namespace kv
