#pragma once

#include "SeedRows.h"

namespace jianjie::seed {

// Made-up orders of the shop for a fresh database: the same rows on every run, dated
// 2026, stamped with the system fields as if `user` of `group` had typed them in.
class DemoOrders {
public:
    static SeedRows rows(int count, const QString &user, const QString &group);
};

} // namespace jianjie::seed
