#pragma once

#include <QString>

#include <exception>
#include <string>

namespace jianjie::data {

enum class DatasetErrorKind {
    Closed,          // the operation needs an open dataset
    Open,            // the operation needs a closed dataset
    Editing,         // the operation needs the browse state; post or cancel first
    NotEditing,      // values change only in the edit or insert state
    Empty,           // there is no current row
    RowOutOfRange,
    UnknownField,
    ReadOnlyField,
    InvalidValue,    // the value does not fit the field's type or declared size
    ChangesPending,  // the change log holds rows not yet applied (or refused by the server)
};

// Thrown by ClientDataset when an operation cannot be carried out. Failures of the
// service itself arrive as ServiceException; both derive from std::exception.
class DatasetException : public std::exception {
public:
    DatasetException(DatasetErrorKind kind, const QString &message);
    DatasetErrorKind kind() const { return m_kind; }
    QString message() const { return QString::fromStdString(m_what); }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    DatasetErrorKind m_kind;
    std::string m_what;
};

} // namespace jianjie::data
