/*
 * Builds the exception and keeps the message as UTF-8 bytes for what().
 */
#include "DatasetException.h"

namespace jianjie::data {

DatasetException::DatasetException(DatasetErrorKind kind, const QString &message)
    : m_kind(kind), m_what(message.toStdString())
{
}

} // namespace jianjie::data
