/*
 * Converts between declared SQL types, typed cells and row sinks. columnFromDeclaredType turns a
 * declared type text into a FieldType and text size. writeValue pushes one Value into a RowSink
 * through the matching call. Cursor::fetch runs the other way: it lets the cursor write cells into
 * a private collector that regroups them into rows of the cursor's column count.
 */
#include "Value.h"

#include "Backend.h"

#include <QRegularExpression>

namespace jianjie::server {

Column columnFromDeclaredType(const QString &name, const QString &declaredType)
{
    Column column{name, FieldType::Unknown, 0};
    const QString type = declaredType.trimmed().toLower();
    // The pattern takes the letters and spaces before a parenthesis plus the first number. For
    // example, "decimal(10,2)" gives base "decimal" and size 10, and the scale is matched but
    // dropped.
    static const QRegularExpression sized(QStringLiteral(R"(^\s*([a-z ]+?)\s*\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))"));
    QString base = type;
    int size = 0;
    if (const auto m = sized.match(type); m.hasMatch()) {
        base = m.captured(1);
        size = m.captured(2).toInt();
    } else {
        // Without a size only the first word counts, so "double precision" reads as "double" and
        // "character varying" as "character".
        base = type.section(QLatin1Char(' '), 0, 0);
    }
    // The first matching branch wins, and any unmatched non-empty type is taken as Text.
    if (base.isEmpty()) {
        column.type = FieldType::Unknown;
    } else if (base == u"bit" || base == u"bool" || base == u"boolean") {
        column.type = FieldType::Boolean;
    } else if (base.contains(u"int")) {
        column.type = FieldType::Integer;
    } else if (base.contains(u"char") || base == u"text" || base == u"ntext" || base.contains(u"clob")) {
        column.type = FieldType::Text;
        column.size = size;
    } else if (base.contains(u"date") || base.contains(u"time")) {
        column.type = FieldType::DateTime;
    } else if (base == u"float" || base == u"real" || base == u"double" || base.contains(u"money")
               || base == u"decimal" || base == u"numeric") {
        column.type = FieldType::Real;
    } else if (base == u"image" || base.contains(u"binary") || base == u"blob") {
        column.type = FieldType::Blob;
    } else {
        column.type = FieldType::Text;
    }
    return column;
}

void writeValue(RowSink &sink, const Value &value)
{
    std::visit(
        [&sink](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                sink.null();
            } else if constexpr (std::is_same_v<T, qint64>) {
                sink.integer(v);
            } else if constexpr (std::is_same_v<T, double>) {
                sink.real(v);
            } else if constexpr (std::is_same_v<T, QString>) {
                // The UTF-8 bytes live only until this call returns, so a sink must copy them if
                // it keeps them.
                const QByteArray bytes = v.toUtf8();
                sink.text(bytes.constData(), size_t(bytes.size()));
            } else if constexpr (std::is_same_v<T, bool>) {
                sink.boolean(v);
            } else if constexpr (std::is_same_v<T, DateTimeText>) {
                const QByteArray bytes = v.text.toUtf8();
                sink.dateTime(bytes.constData(), size_t(bytes.size()));
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                sink.blob(v.constData(), size_t(v.size()));
            }
        },
        value);
}

namespace {

// Collects cells back into rows of values.
class ValueRowCollector : public RowSink {
public:
    ValueRowCollector(QList<ValueRow> &rows, qsizetype columnCount) : m_rows(rows), m_columnCount(columnCount) {}

    void null() override { add(std::monostate{}); }
    void integer(qint64 value) override { add(value); }
    void real(double value) override { add(value); }
    void boolean(bool value) override { add(value); }
    void text(const char *utf8, size_t size) override { add(QString::fromUtf8(utf8, qsizetype(size))); }
    void dateTime(const char *utf8, size_t size) override { add(DateTimeText{QString::fromUtf8(utf8, qsizetype(size))}); }
    void blob(const char *data, size_t size) override { add(QByteArray(data, qsizetype(size))); }

private:
    // Cells arrive in row-major order; a new row starts when there is none yet or the last one
    // already holds m_columnCount cells. For example, with 3 columns, 6 cells make two rows.
    void add(Value value)
    {
        if (m_rows.isEmpty() || m_rows.constLast().size() == m_columnCount) {
            m_rows.append(ValueRow());
            m_rows.last().reserve(m_columnCount);
        }
        m_rows.last().append(std::move(value));
    }

    QList<ValueRow> &m_rows;
    qsizetype m_columnCount;
};

} // namespace

bool Cursor::fetch(int maxRows, QList<ValueRow> &rows)
{
    // Collects into a fresh list and then appends, so rows already in `rows` are kept ahead of the
    // new ones.
    QList<ValueRow> fetched;
    ValueRowCollector collector(fetched, columns().size());
    int taken = 0;
    const bool atEnd = fetchInto(maxRows, collector, &taken);
    rows.append(std::move(fetched));
    return atEnd;
}

} // namespace jianjie::server
