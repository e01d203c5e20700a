#pragma once
#include <map>
#include <string>

#include "framework/D2Table.h"
#include "framework/ParseValue.h"

/// A typed row of a static data table: names its key column and reads its fields from the
/// row map. A missing or unreadable cell leaves the field at its default.
class RefBase {
public:
    virtual ~RefBase() = default;
    /// The column holding the row key.
    virtual std::string GetFirstKeyName() const = 0;
    /// Reads this row's fields from `row`.
    virtual void Parse(const D2TableRow& row) = 0;

protected:
    template <typename T>
    static T GetValue(const D2TableRow& row, const std::string& column, T fallback = T{}) {
        auto it = row.find(column);
        if (it == row.end()) return fallback;
        auto value = ParseValue<T>(it->second);
        return value ? *value : fallback;
    }
    static int GetInt(const D2TableRow& row, const std::string& column) { return GetValue<int>(row, column); }
    static std::string GetString(const D2TableRow& row, const std::string& column) {
        return GetValue<std::string>(row, column);
    }
};

/// Row classes keep their loaded rows in a static table, key -> row.
template <typename T>
class RefTable : public RefBase {
public:
    /// Loaded rows by integer key.
    static inline std::map<int, T> cacheMap;
};
