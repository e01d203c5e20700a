#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "framework/D2TableMgr.h"
#include "framework/LocalAssetMgr.h"
#include "framework/ParseValue.h"
#include "framework/Singleton.h"
#include "framework/StringUtil.h"

/// Loads the static data tables into their row classes' caches.
class RefDataMgr : public Singleton<RefDataMgr> {
public:
    /// Tables asked for and tables parsed and stored.
    int loadingCount = 0;
    int loadedCount = 0;

    ~RefDataMgr() override;

    /// Loads the shop table (the only one this game reads).
    void InitBasic();

    /// Loads the table of row class T from "refdata/" + T's name without "Ref", lower case.
    template <typename T>
    void LoadRef() {
        const std::string name = StringUtil::ToLower(engine::TypeNameOf<T>().substr(3));
        engine::Log::Infof("LoadTable:<{0}> start ...", name);
        ++loadingCount;
        ForgetOnReset<T>();
        LocalAssetMgr::Instance().Load_RefData(name, [this, name](const std::string* text) {
            StoreRows<T>(text ? D2TableMgr::LoadTable(*text, name) : D2Table{});
            ++loadedCount;
        });
    }

    /// Replaces T's cache with the rows of `table`; rows whose key does not read are skipped.
    template <typename T>
    static void StoreRows(const D2Table& table) {
        T::cacheMap.clear();
        for (const auto& [key, row] : table) {
            T ref;
            auto id = ParseValue<int>(row.count(ref.GetFirstKeyName()) ? row.at(ref.GetFirstKeyName()) : key);
            if (!id) continue;
            ref.Parse(row);
            T::cacheMap.emplace(*id, std::move(ref));
        }
    }

private:
    template <typename T>
    void ForgetOnReset() {
        clearers_.push_back([] { T::cacheMap.clear(); });
    }
    std::vector<std::function<void()>> clearers_;
};
