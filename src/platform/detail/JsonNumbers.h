#pragma once
// Reading a JSON number into a field of a narrower type. A number the field cannot hold (1e20
// into an int, 1e300 into a float) is refused rather than cast: the cast is undefined, and in
// practice turns a saved amount negative.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

template <class T, class JsonT>
bool NumberFits(const JsonT& j, T& out) {
    if (!j.is_number()) return false;
    using Limits = std::numeric_limits<T>;
    if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            const auto u = j.template get<uint64_t>();
            if (u > uint64_t(Limits::max())) return false;
            out = T(u);
            return true;
        }
        if (j.is_number_integer()) {
            const auto v = j.template get<int64_t>();
            if (v < int64_t(Limits::min()) || (v > 0 && uint64_t(v) > uint64_t(Limits::max()))) return false;
            out = T(v);
            return true;
        }
        // A fraction in the file ("lap": 3.7) keeps its whole part, as the game always read it.
        const double d = j.template get<double>();
        if (!(d >= double(Limits::min()) && d < double(Limits::max()) + 1.0)) return false;
        out = T(d);
        return true;
    } else {
        const double d = j.template get<double>();
        if (!std::isfinite(d) || std::fabs(d) > double(Limits::max())) return false;
        out = T(d);
        return true;
    }
}
