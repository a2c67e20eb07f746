#pragma once

#include <QStringList>

#include <cstdio>

namespace jianjie::server {

// `jianjie-server --db … --set-password USER`: sets an account's password from the shell of
// the server's machine and ends, for an administrator who forgot theirs. The password comes
// from standard input, asked twice without echo on a terminal. Main thread only.
class SetPasswordCommand {
public:
    // Whether the arguments ask for this command.
    static bool isWanted(const QStringList &arguments);
    // Returns the process exit code; tells what happened on `out` and `err`.
    static int run(const QStringList &arguments, std::FILE *in, std::FILE *out, std::FILE *err);
};

} // namespace jianjie::server
