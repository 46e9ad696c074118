/*
 * Keeps a list of events and the position of the current one, both published by name through
 * fields(). ChangeAction only stores a position and raises nothing; it and CallAction are
 * published through methods().
 */
#pragma once
// A button whose click raises one of several events; ChangeAction picks which.
#include <vector>

#include "platform/Component.h"
#include "platform/UIEvent.h"

class ActionChanger : public Component {
public:
    std::vector<UIEvent> nextActions;
    int index = 0;

    void CallAction();
    void ChangeAction(int idx) { index = idx; }
    void Start() override;

    static constexpr auto fields() {
        return std::tuple{field("nextActions", &ActionChanger::nextActions),
                          field("index", &ActionChanger::index)};
    }
    static constexpr auto methods() {
        return std::tuple{method("CallAction", &ActionChanger::CallAction),
                          method("ChangeAction", &ActionChanger::ChangeAction)};
    }
};
