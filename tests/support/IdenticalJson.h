#pragma once
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace testing_support {

/// Whether two documents are the same down to each value's type and each double's bits:
/// nlohmann's own == calls 5, 5u and 5.0 equal, and a discarded value unequal to itself.
inline bool IdenticalJson(const nlohmann::json& a, const nlohmann::json& b) {
    using nlohmann::json;
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case json::value_t::object: {
            if (a.size() != b.size()) return false;
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
                if (i.key() != j.key() || !IdenticalJson(*i, *j)) return false;
            return true;
        }
        case json::value_t::array: {
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (!IdenticalJson(a[i], b[i])) return false;
            return true;
        }
        case json::value_t::number_float: {
            const double x = a.get<double>(), y = b.get<double>();
            return std::memcmp(&x, &y, sizeof(double)) == 0;
        }
        case json::value_t::discarded:
            return true;
        default:
            return a == b;
    }
}

/// How deeply arrays and objects nest in `doc`: 0 for a scalar, 1 for [] or {}.
inline size_t JsonDepth(const nlohmann::json& doc) {
    if (!doc.is_structured()) return 0;
    size_t deepest = 0;
    for (const auto& item : doc) deepest = std::max(deepest, JsonDepth(item));
    return deepest + 1;
}

}  // namespace testing_support
