#pragma once

#include <QString>

namespace jianjie::exchange {

// Why a file could not be read or a mapping not accepted. Core code returns it; a window
// shows message().
struct ImportError {
    enum class Kind {
        None,
        CannotOpen,         // text: the system's reason
        ReadFailed,         // text: the system's reason
        UnknownEncoding,    // line: the line by which the file is neither UTF-8 nor GBK
        UnclosedQuote,      // line: where the row with the open quote began
        NoHeader,           // the file holds no row at all
        Cancelled,
        NotANumber,         // column (1-based), columnName, text: what was typed
        NumberOutOfRange,   // column (1-based), columnName, text, targetCount
    };

    ImportError() = default;
    explicit ImportError(Kind kind, int line = 0)
        : kind(kind)
        , line(line)
    {
    }
    static ImportError withText(Kind kind, const QString &text, int line = 0);
    static ImportError inBox(Kind kind, int column, const QString &columnName, const QString &typed, int targetCount);

    Kind kind = Kind::None;
    int line = 0;
    int column = 0;
    QString columnName;
    QString text;
    int targetCount = 0;

    explicit operator bool() const { return kind != Kind::None; }
    QString message() const;
};

} // namespace jianjie::exchange
