#pragma once

#include "Backend.h"
#include "CellPacket.h"
#include "Value.h"
#include "jianjie.pb.h"

namespace jianjie::server {

// Conversions between the wire's typed cells and the backend's values.
void toProto(const Value &value, rpc::Cell *cell);
Value fromProto(const rpc::Cell &cell);
void toProto(const ValueRow &row, rpc::Row *out);
ValueRow fromProto(const rpc::Row &row);
rpc::FieldType toProto(FieldType type);

// Packs result rows into a RowPacket as they come from the cursor.
class PacketSink : public RowSink {
public:
    void null() override { m_writer.null(); }
    void integer(qint64 value) override { m_writer.integer(value); }
    void real(double value) override { m_writer.real(value); }
    void boolean(bool value) override { m_writer.boolean(value); }
    void text(const char *utf8, size_t size) override { m_writer.text(utf8, size); }
    void dateTime(const char *utf8, size_t size) override { m_writer.dateTime(utf8, size); }
    void blob(const char *data, size_t size) override { m_writer.blob(data, size); }

    // Reads up to maxRows rows of the cursor into the packet; returns true at the end.
    bool fill(Cursor &cursor, int maxRows, rpc::RowPacket *packet);

private:
    rpc::CellPacketWriter m_writer;
};

} // namespace jianjie::server
