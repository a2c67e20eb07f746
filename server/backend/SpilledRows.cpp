#include "SpilledRows.h"

#include <QDir>

namespace jianjie::server {

namespace {

enum Tag : quint8 { NullTag, IntegerTag, RealTag, TextTag, BooleanTag, DateTimeTag, BytesTag };

void writeOne(QDataStream &out, const Value &value)
{
    std::visit(
        [&out](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                out << quint8(NullTag);
            else if constexpr (std::is_same_v<T, qint64>)
                out << quint8(IntegerTag) << v;
            else if constexpr (std::is_same_v<T, double>)
                out << quint8(RealTag) << v;
            else if constexpr (std::is_same_v<T, QString>)
                out << quint8(TextTag) << v.toUtf8();
            else if constexpr (std::is_same_v<T, bool>)
                out << quint8(BooleanTag) << v;
            else if constexpr (std::is_same_v<T, DateTimeText>)
                out << quint8(DateTimeTag) << v.text.toUtf8();
            else
                out << quint8(BytesTag) << v;
        },
        value);
}

void readOne(QDataStream &in, RowSink &sink)
{
    quint8 tag = NullTag;
    in >> tag;
    switch (tag) {
    case IntegerTag: {
        qint64 v = 0;
        in >> v;
        sink.integer(v);
        return;
    }
    case RealTag: {
        double v = 0;
        in >> v;
        sink.real(v);
        return;
    }
    case BooleanTag: {
        bool v = false;
        in >> v;
        sink.boolean(v);
        return;
    }
    case TextTag:
    case DateTimeTag:
    case BytesTag: {
        QByteArray bytes;
        in >> bytes;
        if (tag == TextTag)
            sink.text(bytes.constData(), size_t(bytes.size()));
        else if (tag == DateTimeTag)
            sink.dateTime(bytes.constData(), size_t(bytes.size()));
        else
            sink.blob(bytes.constData(), size_t(bytes.size()));
        return;
    }
    default:
        sink.null();
    }
}

} // namespace

void SpilledRows::openFile()
{
    m_file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("jianjie-rows-XXXXXX")));
    if (!m_file->open())
        throw DatabaseError(QStringLiteral("cannot keep the unread rows of a query: %1").arg(m_file->errorString()));
    m_stream.setDevice(m_file.get());
}

void SpilledRows::append(const ValueRow &row)
{
    if (m_reading)
        throw DatabaseError(QStringLiteral("rows are kept aside only once per query"));
    if (!m_file)
        openFile();
    m_stream << quint32(row.size());
    for (const Value &value : row)
        writeOne(m_stream, value);
    if (m_stream.status() != QDataStream::Ok)
        throw DatabaseError(QStringLiteral("cannot keep the unread rows of a query: %1").arg(m_file->errorString()));
    ++m_written;
}

int SpilledRows::readInto(int maxRows, RowSink &sink)
{
    if (!hasUnread())
        return 0;
    if (!m_reading) {
        m_reading = true;
        if (!m_file->seek(0))
            throw DatabaseError(QStringLiteral("cannot read back the rows of a query: %1").arg(m_file->errorString()));
        m_stream.resetStatus();
    }
    int taken = 0;
    while (hasUnread() && (maxRows <= 0 || taken < maxRows)) {
        quint32 cells = 0;
        m_stream >> cells;
        for (quint32 i = 0; i < cells; ++i)
            readOne(m_stream, sink);
        if (m_stream.status() != QDataStream::Ok)
            throw DatabaseError(QStringLiteral("cannot read back the rows of a query: %1").arg(m_file->errorString()));
        sink.endRow();
        ++m_read;
        ++taken;
    }
    if (!hasUnread())
        m_file.reset();
    return taken;
}

} // namespace jianjie::server
