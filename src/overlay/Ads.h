#pragma once

#include "platform/object/Component.h"

/// The glue to the ad network's rewarded videos. Its listeners come with the in-level screen's
/// ad issue; for now it holds its state only.
class Ads : public platform::Component {
 public:
  /// A rewarded video was watched to the end and its hint is not revealed yet.
  bool videoFinished = false;
};
