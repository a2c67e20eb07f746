/*
 * Serializes RowChange records into a single CellPacketWriter buffer for each save. Each row is
 * written as a kind code, then the before values for modifies and deletes, then the after values
 * for inserts and modifies. Every value is written as the cell kind its field's type calls for, so
 * the receiving side reads it as that type. A modify writes a "same" marker for each field that
 * did not change. takeBytes hands over the buffer and resets the count, ready for the next batch.
 */
#include "PackedChangeLog.h"

#include "CellPacket.h"

namespace jianjie::data {

namespace {

// Passes the value's text to `write`: text cells in place, other values converted.
template<typename Write>
void withText(const QVariant &value, Write write)
{
    // A text cell is viewed in place; otherwise the temporary from toString lives until the end of
    // the full expression, which covers the write call.
    if (value.typeId() == QMetaType::QString)
        write(QStringView(*static_cast<const QString *>(value.constData())));
    else
        write(QStringView(value.toString()));
}

// Whether a changed row's field holds what it held; text, the most of them, is compared
// as text without going through QVariant's general comparison.
bool unchanged(const QVariant &before, const QVariant &after)
{
    if (before.typeId() == QMetaType::QString && after.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(before.constData()) == *static_cast<const QString *>(after.constData());
    // The isNull comparison keeps a null apart from a non-null value that QVariant compares as
    // equal to it, so clearing a field still counts as a change.
    return before == after && before.isNull() == after.isNull();
}

// The field's type decides how a QVariant travels, so "12" in a text field stays text.
void writeCell(rpc::CellPacketWriter &cells, const QVariant &value, FieldType type)
{
    if (value.isNull() || !value.isValid()) {
        cells.null();
        return;
    }
    auto text = [&cells](QStringView s) { cells.text(s); };
    auto blob = [&cells](const QByteArray &bytes) { cells.blob(bytes.constData(), size_t(bytes.size())); };
    switch (type) {
    case FieldType::Integer: {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        // A value that cannot be read as an integer is sent as text rather than dropped.
        ok ? cells.integer(n) : withText(value, text);
        return;
    }
    case FieldType::Real: {
        bool ok = false;
        const double n = value.toDouble(&ok);
        ok ? cells.real(n) : withText(value, text);
        return;
    }
    case FieldType::Boolean:
        cells.boolean(value.toBool());
        return;
    case FieldType::DateTime:
        withText(value, [&cells](QStringView s) { cells.dateTime(s); });
        return;
    case FieldType::Blob:
        blob(value.toByteArray());
        return;
    case FieldType::Text:
    case FieldType::Unknown:
        break;
    }
    // Text and unknown fields send byte arrays as a blob and everything else as text.
    if (value.typeId() == QMetaType::QByteArray)
        blob(value.toByteArray());
    else
        withText(value, text);
}

} // namespace

struct PackedChangeLog::Private {
    rpc::CellPacketWriter cells;
};

PackedChangeLog::PackedChangeLog(QList<FieldDef> fields) : m_fields(std::move(fields)), d(std::make_unique<Private>()) {}

PackedChangeLog::~PackedChangeLog() = default;
PackedChangeLog::PackedChangeLog(PackedChangeLog &&other) noexcept = default;
PackedChangeLog &PackedChangeLog::operator=(PackedChangeLog &&other) noexcept = default;

void PackedChangeLog::add(const RowChange &change)
{
    // Values past the known fields are written as Unknown, which means by their own QVariant type.
    auto typeOf = [&](qsizetype i) { return i < m_fields.size() ? m_fields.at(i).type : FieldType::Unknown; };
    rpc::CellPacketWriter &cells = d->cells;
    // The kind codes are 0 for insert, 1 for modify and 2 for delete.
    cells.integer(change.kind == RowChange::Kind::Insert ? 0 : change.kind == RowChange::Kind::Modify ? 1 : 2);
    if (change.kind != RowChange::Kind::Insert) {
        // Each value list is preceded by its length, so rows of different widths can be read back.
        cells.integer(change.before.size());
        for (qsizetype i = 0; i < change.before.size(); ++i)
            writeCell(cells, change.before.at(i), typeOf(i));
    }
    // Each row is counted once, and a delete ends here, with only its before values written.
    ++m_count;
    if (change.kind == RowChange::Kind::Delete)
        return;
    cells.integer(change.after.size());
    for (qsizetype i = 0; i < change.after.size(); ++i) {
        // A field counts as kept only in a modify and only where a before value exists, so an
        // insert always sends every value.
        const bool kept =
            change.kind == RowChange::Kind::Modify && i < change.before.size() && unchanged(change.before.at(i), change.after.at(i));
        kept ? cells.same() : writeCell(cells, change.after.at(i), typeOf(i));
    }
}

void PackedChangeLog::addInsert(const RowValues &after) { add(RowChange{RowChange::Kind::Insert, {}, after}); }

std::string PackedChangeLog::takeBytes()
{
    m_count = 0;
    // std::exchange leaves an empty buffer behind, so the same log can take the next save's rows.
    return std::exchange(*d->cells.buffer(), std::string());
}

} // namespace jianjie::data
