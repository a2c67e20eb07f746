#pragma once

#include "ServiceConnection.h"

#include <memory>
#include <string>

namespace jianjie::data {

// A save's changes as they travel: one buffer for the whole save rather than a message per
// cell; a modified row sends only the fields it changed besides the row it was. Packing
// needs no connection, so rows may be packed on one thread while another sends.
class PackedChangeLog {
public:
    // The field types decide how each value travels (see the cell kinds of RowValues).
    explicit PackedChangeLog(QList<FieldDef> fields);
    ~PackedChangeLog();
    PackedChangeLog(PackedChangeLog &&other) noexcept;
    PackedChangeLog &operator=(PackedChangeLog &&other) noexcept;

    void add(const RowChange &change);
    void addInsert(const RowValues &after);

    const QList<FieldDef> &fields() const { return m_fields; }
    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // The packed bytes; the changes are left empty.
    std::string takeBytes();

private:
    struct Private;
    QList<FieldDef> m_fields;
    std::unique_ptr<Private> d;
    int m_count = 0;
};

} // namespace jianjie::data
