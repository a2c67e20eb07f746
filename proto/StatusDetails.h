#pragma once

namespace jianjie::rpc {

// The details of a login refused with RESOURCE_EXHAUSTED because the server holds as many
// sessions as it may; without them the same code means failed logins are being slowed.
inline constexpr char sessionLimitDetail[] = "session-limit";

// The details of a call refused with PERMISSION_DENIED because its session is unknown (ended,
// timed out, or never opened); without them the same code refuses what the session's rights forbid.
inline constexpr char noSessionDetail[] = "no-session";

} // namespace jianjie::rpc
