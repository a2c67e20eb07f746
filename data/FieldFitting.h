#pragma once

#include "ServiceConnection.h"

namespace jianjie::data {

// Brings a value to the form its field holds and travels in: text of a number becomes the
// number, empty text of a non-text field becomes null, a date becomes "yyyy-MM-dd[ hh:mm:ss]".
// Throws DatasetException (InvalidValue) for a value the field cannot hold. Any thread.
QVariant fittedValue(const FieldDef &field, const QVariant &value);

} // namespace jianjie::data
