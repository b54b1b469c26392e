#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

class PelmoraInputs;

/// The bridge from the on-screen controls to the input state. Its operations and level rules come
/// with the on-screen controls issue; for now it holds the fields.
class UICanvasControllerInput : public platform::Component {
 public:
  /// One-shot request: feed a zero move at the start of the next frame.
  bool sprintCheck = false;
  platform::Ref<PelmoraInputs> pelmoraInputs;
};
