#pragma once

#include <QHashFunctions>

namespace jianjie::templates::ui {

enum class ItemGroup { Sxr, Fxr };

// One movable element of the designer: recipient or sender item k (slot number from 1), or the
// group's postal-code digit row (k = 0).
struct ItemRef
{
    ItemGroup group = ItemGroup::Sxr;
    int k = 0;

    static ItemRef post(ItemGroup group) { return {group, 0}; }
    bool isPost() const { return k == 0; }
    bool operator==(const ItemRef &) const = default;
};

inline size_t qHash(const ItemRef &ref, size_t seed = 0)
{
    return qHashMulti(seed, int(ref.group), ref.k);
}

} // namespace jianjie::templates::ui
