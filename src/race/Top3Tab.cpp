/*
 * Fills in a standings row and then keeps it moving. SetName stores the rider, slot and sibling
 * index; Update pushes that index to the placeholder, eases the row toward it and rewrites the
 * label. Without a target, Update does nothing.
 */
#include "race/Top3Tab.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/HudText.h"

namespace {
const bool registered = RegisterComponent<Top3Tab>("Top3Tab");
}

std::string Top3Tab::Label(int order) const {
    std::string label;
    WriteLabel(label, order);
    return label;
}

void Top3Tab::WriteLabel(std::string& out, int order) const {
    // The racing number is handed over too, though the label does not show it.
    AssignFormatted(out, key, order, riderName, no);
}

void Top3Tab::SetName(int id, int order, int sibling, int no_, const std::string& riderName_,
                      Transform* targ) {
    const size_t background = id == 0 ? 0 : 1;
    if (auto* image = GetComponent<Image>(); image && background < backgrounds.size())
        image->sprite = backgrounds[background];
    target = targ;
    indexSibling_ = sibling;
    id_ = id;
    no = no_;
    riderName = riderName_;
    if (!text) text = GetComponentInChildren<Text>();
    // Once a target is set, Update writes the place as indexSibling_ + 1, so order lasts only when
    // it equals sibling + 1.
    if (text) WriteLabel(text->text, order);
}

void Top3Tab::Update() {
    if (!target) return;
    if (target->GetSiblingIndex() != indexSibling_) target->SetSiblingIndex(indexSibling_);
    // A 0.02 s frame gives 0.1, a tenth of the remaining gap, so the row slows as it nears its
    // slot.
    const float t = kFollowRate * Time::deltaTime();
    transform()->SetPosition(Vec3::Lerp(transform()->position(), target->position(), t));
    if (text) WriteLabel(text->text, indexSibling_ + 1);
}
