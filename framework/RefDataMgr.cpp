/*
 * Starts the shop table load, and on destruction empties the row cache of each table asked for.
 */
#include "framework/RefDataMgr.h"

#include "framework/RefShop.h"

RefDataMgr::~RefDataMgr() {
    for (auto& clear : clearers_) clear();
}

void RefDataMgr::InitBasic() {
    LoadRef<RefShop>();
}
