#include "platform/Screen.h"

int Screen::sleepTimeout = SleepTimeout::SystemSetting;
