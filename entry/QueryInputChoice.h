#pragma once

namespace jianjie::data {
class DataModule;
}

namespace jianjie::entry {

// 使用查询输入 follows the user from one login to the next: it is the 查询输入 field of the
// user's account row, written to the server as soon as it is switched.
class QueryInputChoice
{
public:
    static bool isOn(const data::DataModule &module);
    // False when the server did not take it; the choice then holds for this login only and
    // goes again with the next switch.
    static bool store(data::DataModule &module, bool on);
};

} // namespace jianjie::entry
