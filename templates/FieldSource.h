#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace jianjie::templates {

// The current row of a record or sender dataset, as filling reads it.
class FieldSource
{
public:
    virtual ~FieldSource();

    // Closed: nothing is filled from it.
    virtual bool isOpen() const = 0;
    virtual QStringList fieldNames() const = 0;
    // Null for a missing field or when there is no current row.
    virtual QVariant value(const QString &name) const = 0;
    // A long-text field with no declared size.
    virtual bool isMemo(const QString &name) const = 0;

    // Names match without regard to letter case.
    bool hasField(const QString &name) const;
    // The value as a form shows it: null is empty, a number has no trailing zeros.
    QString text(const QString &name) const;
};

// The records a print run moves through: a field source whose current row can be chosen.
class RecordSource : public FieldSource
{
public:
    // Rows count from 0. False when there is no such row.
    virtual bool moveTo(int row) = 0;
    // The row moveTo() last reached or the source started on; -1 when none.
    virtual int currentRow() const = 0;
};

// Records held in memory, one map of field values per row; every row has the fields given.
class RecordList : public RecordSource
{
public:
    explicit RecordList(const QStringList &fields, const QList<QVariantMap> &rows = {});

    void append(const QVariantMap &row);
    void setMemoFields(const QStringList &fields);

    bool isOpen() const override { return true; }
    QStringList fieldNames() const override { return m_fields; }
    QVariant value(const QString &name) const override;
    bool isMemo(const QString &name) const override;
    bool moveTo(int row) override;
    int currentRow() const override { return m_current; }

private:
    QStringList m_fields;
    QStringList m_memoFields;
    QList<QVariantMap> m_rows;
    int m_current = -1;
};

} // namespace jianjie::templates
