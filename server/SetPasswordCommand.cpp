/*
 * Runs the one-off command that sets an account's password and then ends. It takes the account
 * name that follows the option and hands the remaining arguments to the server's option parser. It
 * reads the password, reading it a second time when input is a terminal, and checks it against
 * AccountPasswords::refusal. It then opens the database, prepares and upgrades the password table,
 * and writes the password. The exit code is 2 when the account name is missing, 1 for every other
 * failure and 0 on success.
 */
#include "SetPasswordCommand.h"

#include "AccountPasswords.h"
#include "DataServer.h"
#include "Seed.h"

#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace jianjie::server {

namespace {

// The option must match an argument exactly; isWanted and run both look for it.
const QString option = QStringLiteral("--set-password");

// One line of the input, without its line end; nullopt at the end of the input.
std::optional<QString> readLine(std::FILE *in)
{
    QByteArray line;
    int c = 0;
    // Reads byte by byte up to the newline or end of input, so the line is decoded from UTF-8 only
    // once it is whole.
    while ((c = std::fgetc(in)) != EOF && c != '\n')
        line.append(char(c));
    // A last line without a newline still counts; only an end of input with nothing read gives
    // nullopt, so an empty line yields an empty string.
    if (c == EOF && line.isEmpty())
        return std::nullopt;
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

// Asks on the terminal with echo off, so the password does not stay on the screen.
std::optional<QString> askHidden(std::FILE *in, std::FILE *err, const char *prompt)
{
    const int fd = fileno(in);
    termios saved{};
    // Echo is switched off and the prompt shown only when the input is a terminal whose settings
    // can be read; piped input is read silently as one line.
    const bool terminal = isatty(fd) && tcgetattr(fd, &saved) == 0;
    if (terminal) {
        std::fputs(prompt, err);
        std::fflush(err);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also drops anything typed before the prompt appeared.
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    std::optional<QString> line = readLine(in);
    if (terminal) {
        // The saved settings are put back even when readLine reached the end of input, so the
        // shell never stays without echo.
        tcsetattr(fd, TCSAFLUSH, &saved);
        std::fputs("\n", err);
    }
    return line;
}

} // namespace

bool SetPasswordCommand::isWanted(const QStringList &arguments) { return arguments.contains(option); }

int SetPasswordCommand::run(const QStringList &arguments, std::FILE *in, std::FILE *out, std::FILE *err)
{
    QStringList rest = arguments;
    const qsizetype at = rest.indexOf(option);
    // A missing name or an option in its place is a usage error: for example, "--set-password --db
    // x" gives exit code 2.
    if (at + 1 >= rest.size() || rest.at(at + 1).startsWith(u"--")) {
        std::fprintf(err, "jianjie-server: --set-password needs the account's name\n");
        return 2;
    }
    const QString user = rest.at(at + 1);
    // Removes the option and the name, so the parser sees only server options.
    rest.remove(at, 2);
    try {
        const ServerOptions options = parseServerArguments(rest);
        const std::optional<QString> password = askHidden(in, err, "新密码: ");
        if (!password) {
            std::fprintf(err, "jianjie-server: no password on standard input\n");
            return 1;
        }
        // The second reading happens only on a terminal; an end of input there gives nullopt,
        // which differs from the first password and so refuses.
        if (isatty(fileno(in)) && askHidden(in, err, "再输入一次: ") != password) {
            std::fprintf(err, "jianjie-server: the two passwords differ; nothing was changed\n");
            return 1;
        }
        if (const QString refusal = AccountPasswords::refusal(*password); !refusal.isEmpty()) {
            std::fprintf(err, "jianjie-server: %s\n", refusal.toUtf8().constData());
            return 1;
        }
        auto backend = openBackend(options.database);
        auto connection = backend->connect();
        // The table may be older than the hashes or not there yet.
        seed::prepareDatabase(*connection);
        AccountPasswords passwords(*connection);
        passwords.upgrade();
        // set returns false when no row for the user exists, and nothing is written.
        if (!passwords.set(user, *password)) {
            std::fprintf(err, "jianjie-server: no account named %s\n", user.toUtf8().constData());
            return 1;
        }
        std::fprintf(out, "jianjie-server: the password of %s is set\n", user.toUtf8().constData());
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(err, "jianjie-server: %s\n", e.what());
        return 1;
    }
}

} // namespace jianjie::server
