#pragma once
// dynamic_cast for component lookups, answered from a table per target class. The standard cast
// walks the class tree comparing type names, and GetComponent runs it for every component it
// passes, many thousand times a frame. The answer (null, or the offset of the T part) depends
// only on the object's dynamic type, so each dynamic type is cast once and remembered.
// Components live on the game's thread only, so the tables are not locked.
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace component_detail {

class CastTable {
public:
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    /// The remembered offset for `type`, or false when it was never cast.
    bool Find(const std::type_info* type, std::ptrdiff_t& offset) const {
        if (slots_.empty()) return false;
        for (size_t i = Hash(type) & mask_;; i = (i + 1) & mask_) {
            if (slots_[i].type == type) {
                offset = slots_[i].offset;
                return true;
            }
            if (!slots_[i].type) return false;
        }
    }
    void Remember(const std::type_info* type, std::ptrdiff_t offset) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        Insert(type, offset);
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    static size_t Hash(const std::type_info* type) {
        return size_t((reinterpret_cast<uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >> 32);
    }
    void Insert(const std::type_info* type, std::ptrdiff_t offset) {
        size_t i = Hash(type) & mask_;
        while (slots_[i].type) i = (i + 1) & mask_;
        slots_[i] = {type, offset};
        ++count_;
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (const Slot& s : old)
            if (s.type) Insert(s.type, s.offset);
    }
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

/// dynamic_cast<T*>(object) for a non-null polymorphic `object`.
template <class T, class Base>
T* Cast(Base* object) {
    static CastTable table;
    const std::type_info* type = &typeid(*object);
    std::ptrdiff_t offset;
    if (!table.Find(type, offset)) {
        T* t = dynamic_cast<T*>(object);
        offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(object) : CastTable::kNotA;
        table.Remember(type, offset);
    }
    return offset == CastTable::kNotA ? nullptr
                                      : reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}

}  // namespace component_detail
