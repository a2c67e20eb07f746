#pragma once

#include "Value.h"
#include "jianjie.pb.h"

namespace jianjie::server {

// Conversions between the wire's typed cells and the backend's values.
void toProto(const Value &value, rpc::Cell *cell);
Value fromProto(const rpc::Cell &cell);
void toProto(const ValueRow &row, rpc::Row *out);
ValueRow fromProto(const rpc::Row &row);
rpc::FieldType toProto(FieldType type);

} // namespace jianjie::server
