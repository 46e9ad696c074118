#pragma once
// Named virtual axes published by on-screen controls. Each control owns a VirtualAxis and
// registers it while it is live; every registered axis feeds the engine's named axis of the same
// name as a source of its own, so keyboard, game controller and several on-screen controls can
// feed one axis at once (the engine reads the strongest). An unregistered axis contributes 0.
#include <string>

class VirtualAxis {
public:
    explicit VirtualAxis(std::string name);
    ~VirtualAxis();
    VirtualAxis(const VirtualAxis&) = delete;
    VirtualAxis& operator=(const VirtualAxis&) = delete;

    const std::string& name() const { return name_; }
    float value() const { return value_; }
    bool registered() const { return registered_; }
    /// Sets the value; the engine's axis sees it while the axis is registered.
    void Update(float value);

private:
    friend struct VirtualAxes;
    void Publish() const;
    std::string name_;
    std::string source_;  // this axis's own source name on the engine's axis
    float value_ = 0;
    bool registered_ = false;
};

struct VirtualAxes {
    /// Makes the axis live: its value feeds the engine's axis from now on.
    static void Register(VirtualAxis& axis);
    /// Takes the axis out: its contribution drops to 0.
    static void Unregister(VirtualAxis& axis);
    /// Whether any live control publishes the named axis.
    static bool IsRegistered(const std::string& name);
    /// The strongest value the live controls publish on the named axis (0 when none).
    static float Value(const std::string& name);
};
