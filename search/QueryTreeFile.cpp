/*
 * Reads and writes a table's query-tree file. Its first line holds the level fields after the "\L"
 * mark, and each following line holds one node. Node texts and level names are escaped on writing
 * and unescaped on reading. Because of this, tabs, line breaks and characters GBK cannot encode
 * never reach the tab-and-line layout of `ListFile` and `TreeFile`.
 */
#include "QueryTreeFile.h"

#include "ListFile.h"
#include "ProgramDir.h"

#include <QStringEncoder>

namespace jianjie::search {

namespace {

// The first line of a file written here; an escaped node never begins with "\L".
const QString levelsMark = QStringLiteral("\\L");

bool gbkHolds(const QString &text)
{
    // The encoder is stateless, so each call checks its text alone.
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    // The encoding runs when its result becomes bytes.
    const QByteArray bytes = encoder.encode(text);
    Q_UNUSED(bytes)
    return !encoder.hasError();
}

} // namespace

QString QueryTreeFile::path(const QString &table)
{
    return settings::ProgramDir::path(QStringLiteral("set"), table + QStringLiteral(".tree"));
}

QString QueryTreeFile::levelListPath(const QString &table)
{
    return settings::ProgramDir::path(QStringLiteral("set"), table + QStringLiteral(".List"));
}

QString QueryTreeFile::escape(const QString &text)
{
    // When the whole text encodes, no character needs a GBK check. Otherwise each character is
    // tested on its own, as below.
    const bool whole = gbkHolds(text);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Backslashes are doubled. An escaped text therefore never starts with a lone backslash
        // followed by L, so it cannot be read as the levels mark.
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u' ' && i == 0)
            out += QStringLiteral("\\s");
        else if (!whole) {
            // A surrogate pair is checked and written as one character, and the extra step below
            // skips its second half.
            const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            const QString character = text.mid(i, pair ? 2 : 1);
            if (gbkHolds(character))
                out += character;
            else
                out += QStringLiteral("\\u{%1}").arg(character.toUcs4().value(0), 0, 16);
            i += pair ? 1 : 0;
        } else {
            out += c;
        }
    }
    return out;
}

QString QueryTreeFile::unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash as the last character is kept as it is.
        if (c != u'\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar code = text.at(++i);
        if (code == u't')
            out += u'\t';
        else if (code == u'r')
            out += u'\r';
        else if (code == u'n')
            out += u'\n';
        else if (code == u's')
            out += u' ';
        else if (code == u'u' && i + 1 < text.size() && text.at(i + 1) == u'{') {
            const qsizetype close = text.indexOf(u'}', i + 2);
            bool ok = false;
            // With no closing brace, or no valid hex inside, `ok` stays false. Only the "u" is
            // then output, and the brace and what follows are copied as plain text.
            const uint point = close < 0 ? 0 : text.mid(i + 2, close - i - 2).toUInt(&ok, 16);
            if (ok) {
                const char32_t character = point;
                out += QString::fromUcs4(&character, 1);
                i = close;
            } else {
                out += code;
            }
        } else {
            // Any other escaped character stands for itself, so "\\\\" gives a single backslash.
            out += code;
        }
    }
    return out;
}

std::optional<QueryTreeData> QueryTreeFile::read(const QString &table, QString *error)
{
    std::optional<QStringList> lines = settings::ListFile::read(path(table), error);
    if (!lines)
        return std::nullopt;
    QueryTreeData tree;
    // A file without the mark still reads. Its levels are left empty and every line is taken as a
    // node.
    if (!lines->isEmpty() && lines->constFirst().startsWith(levelsMark)) {
        // Escaping keeps tabs out of level names, so splitting on tabs is exact. Skipping empty
        // parts drops the leading tab that follows the mark.
        const QStringList levels = lines->takeFirst().mid(levelsMark.size()).split(u'\t', Qt::SkipEmptyParts);
        for (const QString &level : levels)
            tree.levels << unescape(level);
    }
    // Unescaping comes after parsing, so a decoded tab or line break cannot change the node
    // structure.
    tree.nodes = settings::TreeFile::parse(*lines);
    for (settings::TreeLine &node : tree.nodes)
        node.text = unescape(node.text);
    return tree;
}

bool QueryTreeFile::write(const QString &table, const QueryTreeData &tree, QString *error)
{
    // The mark is written even with no levels. Reading it back then gives an empty level list.
    QString header = levelsMark;
    for (const QString &level : tree.levels)
        header += u'\t' + escape(level);
    QList<settings::TreeLine> nodes = tree.nodes;
    for (settings::TreeLine &node : nodes)
        node.text = escape(node.text);
    // The folder is created before writing. If that fails, the file is left untouched.
    if (!settings::ProgramDir::ensureFolder(QStringLiteral("set"), error))
        return false;
    return settings::ListFile::write(path(table), QStringList{header} + settings::TreeFile::format(nodes), error);
}

} // namespace jianjie::search
