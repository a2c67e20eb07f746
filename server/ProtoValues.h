#pragma once

#include "Backend.h"
#include "CellPacket.h"
#include "Value.h"
#include "jianjie.pb.h"

#include <string>
#include <vector>

namespace jianjie::server {

// Conversions between the wire's typed cells and the backend's values.
void toProto(const Value &value, rpc::Cell *cell);
Value fromProto(const rpc::Cell &cell);
void toProto(const ValueRow &row, rpc::Row *out);
ValueRow fromProto(const rpc::Row &row);
rpc::FieldType toProto(FieldType type);

// Packs result rows as a RowPacket's cells as they come from the cursor.
class PacketSink : public RowSink {
public:
    // Appends to `cells`, noting in `rowEnds` where each row ends.
    PacketSink(std::string *cells, std::vector<size_t> *rowEnds);
    ~PacketSink() override;

    void null() override { m_writer.null(); }
    void integer(qint64 value) override { m_writer.integer(value); }
    void real(double value) override { m_writer.real(value); }
    void boolean(bool value) override { m_writer.boolean(value); }
    void text(const char *utf8, size_t size) override { m_writer.text(utf8, size); }
    void dateTime(const char *utf8, size_t size) override { m_writer.dateTime(utf8, size); }
    void blob(const char *data, size_t size) override { m_writer.blob(data, size); }
    void expect(size_t bytes) override { m_writer.reserve(m_writer.buffer()->size() + bytes); }
    void endRow() override { m_rowEnds->push_back(m_writer.buffer()->size()); }

private:
    rpc::CellPacketWriter m_writer;
    std::string *m_cells;
    std::vector<size_t> *m_rowEnds;
};

// Rows of a cursor packed and waiting to be sent, in packets of any size.
class PackedRows {
public:
    int count() const { return int(m_rowEnds.size()); }
    // The cursor had no rows left after these.
    bool atEnd() const { return m_atEnd; }
    // Below gRPC's default limit of 4 MB a message, so that any client can take a packet.
    static constexpr size_t maxPacketBytes = 3 * 1024 * 1024;

    // Packs up to maxRows more rows of the cursor (all when maxRows <= 0), stopping early
    // once the packed rows pass maxPacketBytes.
    void read(Cursor &cursor, int maxRows);
    // Moves the first maxRows rows (all when maxRows <= 0) into the packet.
    void moveTo(rpc::RowPacket *packet, int maxRows);

private:
    static constexpr int rowsPerStep = 500;

    std::string m_cells;
    std::vector<size_t> m_rowEnds;
    bool m_atEnd = false;
};

} // namespace jianjie::server
