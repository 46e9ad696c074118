#pragma once
#include "platform/Component.h"

/// Banner, interstitial and rewarded ads; the ads work fills it in.
class AdManager : public Component {};
