#pragma once

/// What the flying reward reads of the market, in one place: the open shelves, the two cashier
/// counters' price rates and the customer spawn clock; and the one call it makes into it, the
/// reward bus.
struct FlyRewardMarket {
    int openShelves = 0;            ///< shelves open over the whole market
    float priceRate0 = 1.0f;        ///< cashier counter 0's payment multiplier
    float priceRate1 = 1.0f;        ///< cashier counter 1's payment multiplier
    float customerMaxTime = 10.0f;  ///< customer spawn threshold
    float customerSpeed = 0.5f;     ///< current customer spawn clock speed

    /// The market as it stands now.
    static FlyRewardMarket Read();
    /// Sends the reward bus of customers (pool folder "AD", asset "Bus"); false, logged, when
    /// there is none.
    static bool StartBus();
};
