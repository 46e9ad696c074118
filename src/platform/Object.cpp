/*
 * Gives each object a slot and a generation number, the pair that handles are checked against. The
 * constructor reuses a freed slot or grows the table; the destructor frees the slot.
 */
#include "platform/Object.h"

namespace {
struct SlotTable {
    // Slot 0 is a dummy, so real objects start at 1.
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
        // Growing may move the vectors, so the raw pointers used by FromHandle must be renewed.
        slots_ = ObjectSlotView{t.objects.data(), t.generations.data(), uint32_t(t.objects.size())};
    }
    generation_ = t.nextGeneration++;
    // Generation 0 means no object, so wrap-around skips it.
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
