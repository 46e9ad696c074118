#pragma once
// An on/off control: a tap (or Enter while it holds the selection) flips isOn and raises
// onValueChanged; the check graphic shows while on.
#include "platform/ui/Selectable.h"
#include "platform/ui/ValueEvent.h"

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    bool isOn = false;
    Ref<Graphic> graphic;  // the check mark
    ValueEvent<bool> onValueChanged;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
    void Awake() override;

    static constexpr auto fields() {
        return std::tuple_cat(Selectable::fields(),
                              std::tuple{field("isOn", &Toggle::isOn), field("graphic", &Toggle::graphic),
                                         field("onValueChanged", &Toggle::onValueChanged)});
    }
    static constexpr auto methods() { return std::tuple{method("SetIsOn", &Toggle::SetIsOn)}; }

private:
    void Flip();
    void ShowGraphic() const;
};
