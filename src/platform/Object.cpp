#include "platform/Object.h"

namespace {
struct SlotTable {
    std::vector<Object*> objects{nullptr};
    std::vector<uint32_t> generations{0};
    std::vector<uint32_t> freeSlots;
    uint32_t nextGeneration = 1;
};
// Never destroyed: objects held by other statics may outlive any destruction order.
SlotTable& Slots() {
    static SlotTable* table = new SlotTable;
    return *table;
}
}  // namespace

Object::Object() {
    SlotTable& t = Slots();
    if (!t.freeSlots.empty()) {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = uint32_t(t.objects.size());
        t.objects.push_back(nullptr);
        t.generations.push_back(0);
    }
    generation_ = t.nextGeneration++;
    if (t.nextGeneration == 0) t.nextGeneration = 1;
    t.objects[slot_] = this;
    t.generations[slot_] = generation_;
}

Object::~Object() {
    SlotTable& t = Slots();
    t.objects[slot_] = nullptr;
    t.generations[slot_] = 0;
    t.freeSlots.push_back(slot_);
}

Object* Object::FromHandle(uint32_t slot, uint32_t generation) {
    const SlotTable& t = Slots();
    if (slot >= t.objects.size() || t.generations[slot] != generation) return nullptr;
    return t.objects[slot];
}
