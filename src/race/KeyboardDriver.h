#pragma once
// Rides the player's bike with nothing but what a keyboard offers: steer left, none or right,
// throttle on or off, brake on or off. It looks along the route ahead as a rider at the screen
// would: aims at a point further ahead the faster it goes, lets off for bends it comes into too
// fast and brakes for sharp ones.
class MotocrossController;
class MotocrossWaypointTracker;
class MotocrossWaypoint;
class MotocrossRaceManager;

struct KeyboardPresses {
    int steer = 0;  // -1 left, 0 none, 1 right
    bool throttle = false;
    bool brake = false;
};

class KeyboardDriver {
public:
    /// What to press this frame for the given bike; nothing while the bike has not started.
    KeyboardPresses Decide(const MotocrossController& bike, const MotocrossWaypointTracker& tracker,
                           const MotocrossWaypoint& route);
    /// Holds the presses on the keyboard's keys (arrow keys).
    static void Press(const KeyboardPresses& p);
    /// Decides and holds this frame's presses for the race's player (none without a race).
    void DrivePlayer(MotocrossRaceManager* race);

private:
    int steer_ = 0;
};
