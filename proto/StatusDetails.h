#pragma once

namespace jianjie::rpc {

// The details of a login refused with RESOURCE_EXHAUSTED because the server holds as many
// sessions as it may; without them the same code means failed logins are being slowed.
inline constexpr char sessionLimitDetail[] = "session-limit";

} // namespace jianjie::rpc
